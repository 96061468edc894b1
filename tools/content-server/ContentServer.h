#pragma once
// The content server: answers the game's two form posts and serves the bundle files from a catalogue.
//
//   POST /vantra/api/download-bundle            form "category", "bundleName"
//        -> 200 {"bundleUrl": ..., "bundleId": ..., "bundleName": ...}, 404 for a bundle it does not have
//   POST /vantra/api/download-success-callback  form "bundleId" -> 200, and one log line per delivery
//   GET  /bundles/NAME.assetBundles              the file of a catalogue entry that this server serves
//
// Every line it logs goes to `log` (standard output in the tool), one line per request.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "tools/content-server/Catalogue.h"

namespace railcab::server {

class ContentServer {
public:
    using LogLine = std::function<void(const std::string&)>;

    ContentServer(Catalogue catalogue, LogLine log);
    ~ContentServer();

    // Binds to host:port (port 0 takes a free one). False with `error` when the address is taken or wrong.
    bool bind(const std::string& host, int port, std::string& error);
    int port() const { return port_; }
    // "http://127.0.0.1:PORT": the address bundle files are served from unless the catalogue says otherwise.
    std::string address() const;
    // Serves until stop(); call after bind(), on a thread of its own.
    void run();
    // Ends run() from any thread, also one that has not reached its loop yet.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Catalogue catalogue_;
    LogLine log_;
    std::string host_;
    int port_ = 0;
    std::atomic<bool> stopping_{false}, running_{false}, ended_{false};
};

}  // namespace railcab::server
