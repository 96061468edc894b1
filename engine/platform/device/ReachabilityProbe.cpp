/*
 * Tests over TCP whether a host can be reached and keeps the latest answer where it can be read at
 * once. One worker thread runs the loop in run(); it shares a State block with the object, and all
 * but the two atomics in it is read and written under the mutex. The worker copies the target,
 * probes it with the mutex released, then locks again and stores the answer. The other methods
 * change State under the mutex and then notify wake, which cuts short the pause between probes.
 */
#include "engine/platform/device/ReachabilityProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

bool connects(const addrinfo& address, std::chrono::milliseconds timeout) {
    int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return false;
    bool ok = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
    if (!ok && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // A refused connection makes the socket ready as well, so poll() returning 1 only says
        // that the attempt has ended; SO_ERROR tells how, with 0 for connected.
        ok = ::poll(&p, 1, int(timeout.count())) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
             error == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

ReachabilityProbe::ReachabilityProbe(std::chrono::milliseconds interval, std::chrono::milliseconds timeout)
    : state_(std::make_shared<State>()), interval_(interval), timeout_(timeout) {}

ReachabilityProbe::~ReachabilityProbe() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    if (worker_.joinable()) worker_.detach();
}

bool ReachabilityProbe::probe(const std::string& host, int port, std::chrono::milliseconds timeout) {
    if (host.empty() || port <= 0 || port > 65535) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool ok = false;
    // Stops at the first address that accepts. Each address gets the full timeout: three silent
    // ones at 2 s take about 6 s.
    for (addrinfo* a = found; a && !ok; a = a->ai_next) ok = connects(*a, timeout);
    ::freeaddrinfo(found);
    return ok;
}

void ReachabilityProbe::setTarget(const std::string& host, int port) {
    {
        std::lock_guard lock(state_->mutex);
        state_->host = host;
        state_->port = port;
        ++state_->generation;
        state_->reachable = false;
    }
    state_->wake.notify_all();
    // One thread serves every later target, since run() reads the target afresh on each round.
    if (!worker_.joinable() && !host.empty()) worker_ = std::thread(run, state_, interval_, timeout_);
}

bool ReachabilityProbe::reachable() const { return state_->reachable; }

void ReachabilityProbe::refresh() {
    {
        std::lock_guard lock(state_->mutex);
        state_->refreshRequested = true;
    }
    state_->wake.notify_all();
}

std::uint64_t ReachabilityProbe::probesDone() const { return state_->probesDone; }

void ReachabilityProbe::run(std::shared_ptr<State> state, std::chrono::milliseconds interval,
                            std::chrono::milliseconds timeout) {
    std::unique_lock lock(state->mutex);
    while (!state->stopping) {
        std::string host = state->host;
        int port = state->port;
        std::uint64_t generation = state->generation;
        // Cleared before the probe, so that a refresh() arriving during it stays set and leads to
        // another round.
        state->refreshRequested = false;
        lock.unlock();
        bool ok = probe(host, port, timeout);
        lock.lock();
        if (generation == state->generation) {
            state->reachable = ok;
            ++state->probesDone;
        }
        // The condition is tested before sleeping, so a notification sent while the probe was
        // running is not lost.
        state->wake.wait_for(lock, interval, [&] {
            return state->stopping || state->refreshRequested || state->generation != generation;
        });
    }
}

}  // namespace engine
