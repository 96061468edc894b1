/*
 * Answers three HTTP routes from one in-memory catalogue. The constructor registers the handlers,
 * bind() fixes the host and port, and run() then blocks in the library's loop until stop(). The
 * download post turns a category and name into an address and a delivery identifier. The game
 * fetches the file from that address and sends the identifier back in the success callback.
 * Handlers run on the library's worker threads, so log_ must bear calls from several at once.
 */
#include "tools/content-server/ContentServer.h"

#include <httplib.h>

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/content/BundleResponse.h"

namespace railcab::server {

namespace {

constexpr std::size_t kChunk = 64 << 10;  // bytes sent per write of a bundle file

void answerJson(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Form values reach the log as one printable, shortened line.
std::string printable(const std::string& text) {
    std::string out = text.substr(0, 80);
    // The cast matters where char is signed: without it UTF-8 bytes from 0x80 up would count as
    // negative and turn into '?'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text.size() > 80 ? out + "..." : out;
}

}  // namespace

struct ContentServer::Impl {
    httplib::Server http;
};

ContentServer::ContentServer(Catalogue catalogue, LogLine log)
    : impl_(std::make_unique<Impl>()), catalogue_(std::move(catalogue)), log_(std::move(log)) {
    httplib::Server& http = impl_->http;
    // The game makes one request per connection; closing after each answer lets the server stop at once.
    http.set_keep_alive_max_count(1);

    http.Post("/vantra/api/download-bundle", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string category = req.get_param_value("category");
        const std::string name = req.get_param_value("bundleName");
        const CatalogueEntry* e = catalogue_.find(category, name);
        if (!e) {
            log_("bundle request: category " + printable(category) + ", \"" + printable(name) + "\": not in the catalogue");
            answerJson(res, 404, {{"error", "no such bundle"}});
            return;
        }
        std::string base = catalogue_.bundleBase.empty() ? address() + "/bundles" : catalogue_.bundleBase;
        std::string url = e->url.empty() ? base + "/" + e->name + ".assetBundles" : e->url;
        log_("bundle request: category " + category + ", \"" + name + "\" -> delivery " + e->id + " at " + url);
        answerJson(res, 200, {{"bundleUrl", url}, {"bundleId", e->id}, {"bundleName", e->name}});
    });

    http.Post("/vantra/api/download-success-callback", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.get_param_value("bundleId");
        const CatalogueEntry* e = catalogue_.findById(id);
        if (!e) {
            log_("success callback: unknown delivery \"" + printable(id) + "\"");
            answerJson(res, 404, {{"error", "no such delivery"}});
            return;
        }
        log_("success callback: delivery " + e->id + " (\"" + e->name + "\") saved by a player");
        answerJson(res, 200, {{"status", "ok"}});
    });

    http.Get(R"(/bundles/([A-Za-z0-9_-]+\.assetBundles))", [this](const httplib::Request& req, httplib::Response& res) {
        const CatalogueEntry* e = catalogue_.findServedFile(req.matches[1]);
        std::error_code ec;
        // The error_code form does not throw, so a file that vanished since the catalogue was
        // loaded ends as a 404, like an unknown name.
        std::uintmax_t size = e ? std::filesystem::file_size(e->file, ec) : 0;
        if (!e || ec) {
            res.status = 404;
            return;
        }
        log_("bundle file: " + e->file.filename().string() + " (" + std::to_string(size) + " bytes)");
        // The provider runs after this handler has returned, so it shares ownership of the stream.
        auto in = std::make_shared<std::ifstream>(e->file, std::ios::binary);
        res.set_content_provider(size, "application/octet-stream",
                                 [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     // The library calls again with a higher offset until all is
                                     // sent: 150000 bytes go out as 65536, 65536 and 18928.
                                     std::vector<char> buf(std::min(length, kChunk));
                                     in->seekg(std::streamoff(offset));
                                     in->read(buf.data(), std::streamsize(buf.size()));
                                     // Nothing read means the file got shorter or failed; false
                                     // breaks off the transfer.
                                     if (in->gcount() <= 0) return false;
                                     sink.write(buf.data(), std::size_t(in->gcount()));
                                     return true;
                                 });
    });
}

// This does not wait for run() to return; the owner must join that thread before the object goes.
ContentServer::~ContentServer() { stop(); }

bool ContentServer::bind(const std::string& host, int port, std::string& error) {
    host_ = host;
    bool ok = port == 0 ? (port_ = impl_->http.bind_to_any_port(host)) > 0 : impl_->http.bind_to_port(host, port);
    if (ok && port != 0) port_ = port;
    if (!ok) error = "cannot listen on " + host + ":" + std::to_string(port) + " (taken, or not an address of this computer)";
    return ok;
}

std::string ContentServer::address() const {
    // An IPv6 host needs brackets in an address: "::1" becomes "[::1]". The two listen-on-all
    // hosts are no destination, so loopback replaces them.
    std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    if (host_ == "0.0.0.0") host = "127.0.0.1";
    if (host_ == "::") host = "[::1]";
    return "http://" + host + ":" + std::to_string(port_);
}

void ContentServer::run() {
    running_ = true;
    // running_ is set before stopping_ is read, while stop() does the reverse. So either this line
    // sees the stop and skips the loop, or stop() sees running_ and waits for the loop.
    if (!stopping_) impl_->http.listen_after_bind();
    ended_ = true;
}

void ContentServer::stop() {
    stopping_ = true;
    // The library ignores a stop that comes before its loop has started: wait for the loop first.
    while (running_ && !ended_ && !impl_->http.is_running()) std::this_thread::yield();
    impl_->http.stop();
}

}  // namespace railcab::server
