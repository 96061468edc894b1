#pragma once
// engine::ReachabilityProbe — answers "can the content server be reached?" without ever blocking the caller.
// A worker thread resolves the host and tries a TCP connection with a short timeout, again every `interval`
// and whenever the target changes or refresh() is called; reachable() returns the latest answer at once.
// No thread runs until a target is set.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class ReachabilityProbe {
public:
    explicit ReachabilityProbe(std::chrono::milliseconds interval = std::chrono::seconds(5),
                               std::chrono::milliseconds timeout = std::chrono::seconds(2));
    ~ReachabilityProbe();
    ReachabilityProbe(const ReachabilityProbe&) = delete;
    ReachabilityProbe& operator=(const ReachabilityProbe&) = delete;

    // `port` 1..65535. An empty host stops probing and reads as not reachable.
    void setTarget(const std::string& host, int port);
    // False until the first probe of the current target has answered.
    bool reachable() const;
    void refresh();
    // Probes answered for the target current at their end, since construction (tests wait on it).
    std::uint64_t probesDone() const;

    // One blocking probe: resolves `host` and connects to `port` on any of its addresses within `timeout`.
    static bool probe(const std::string& host, int port, std::chrono::milliseconds timeout);

private:
    // Shared with the worker, which is detached on destruction: a probe stuck in name resolution must not
    // hold up the caller, and it finds the state still alive when it returns.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::string host;
        int port = 0;
        std::uint64_t generation = 0;  // bumped by every change of target, so a stale answer is dropped
        bool refreshRequested = false;
        bool stopping = false;
        std::atomic<bool> reachable{false};
        std::atomic<std::uint64_t> probesDone{0};
    };
    static void run(std::shared_ptr<State> state, std::chrono::milliseconds interval, std::chrono::milliseconds timeout);

    std::shared_ptr<State> state_;
    std::chrono::milliseconds interval_;
    std::chrono::milliseconds timeout_;
    std::thread worker_;
};

}  // namespace engine
