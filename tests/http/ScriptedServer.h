/*
 * Accepts connections on one thread and gives each a worker thread, which reads a single request,
 * records it and calls the handler with a Connection to write through. Connection owns the client
 * socket and closes it when the worker returns, so the end of the handler ends the answer. The
 * workers and the test share requests_ under mutex_. stop() wakes stalled handlers, unblocks
 * accept() and joins the acceptor before the workers, so the worker list no longer grows while it
 * is walked.
 */
#pragma once
// A small HTTP server on 127.0.0.1 whose answers the test writes byte by byte: a good answer, half a body,
// a stall, a reset connection. Each connection is served on its own thread by the test's handler; a handler
// that stalls waits on stalled() and is released when the server stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

struct Request {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  // names in lower case
};

class ScriptedServer;

class Connection {
public:
    Connection(int fd, ScriptedServer& server) : fd_(fd), server_(server) {}
    void send(const std::string& bytes) {
        std::size_t done = 0;
        // send() may take fewer bytes than offered, so the loop goes on from done. MSG_NOSIGNAL
        // turns a client that has gone away into an error return instead of a SIGPIPE that would
        // kill the test process; the rest of the bytes are then dropped.
        while (done < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += std::size_t(n);
        }
    }
    // A whole answer with a Content-Length.
    void answer(int status, const std::string& body, const std::string& type = "application/octet-stream",
                const std::string& extraHeaders = "") {
        // extraHeaders goes in just before the blank line, so each header in it must end with
        // \r\n, as in "Location: /b\r\n".
        send("HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\nContent-Type: " + type +
             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders +
             "\r\n" + body);
    }
    // Closes with a reset (RST) instead of an orderly end.
    void reset() {
        // Linger on with a time of 0 makes close() drop unsent data and send RST.
        linger l{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(fd_);
        // Marks the socket as closed, so the destructor does not close the same number again after
        // another connection may have got it.
        fd_ = -1;
    }
    // Holds the connection open, sending nothing, until the server stops.
    void stall();
    int fd() const { return fd_; }
    ~Connection() {
        if (fd_ >= 0) ::close(fd_);
    }

    static std::string reason(int status) {
        switch (status) {
            case 200: return "OK";
            case 302: return "Found";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default: return "Status";
        }
    }

private:
    int fd_;
    ScriptedServer& server_;
};

class ScriptedServer {
public:
    using Handler = std::function<void(const Request&, Connection&)>;

    explicit ScriptedServer(Handler handler) : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // sin_port was left at 0, so the kernel picks a free port, and getsockname() reads it back
        // for url().
        socklen_t length = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 16);
        // Started last: the socket is already listening, so a client may connect as soon as the
        // constructor returns.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~ScriptedServer() { stop(); }

    void stop() {
        // exchange() lets one caller through, so an explicit stop() followed by the destructor
        // closes and joins once.
        if (stopping_.exchange(true)) return;
        {
            // Taking the lock makes sure a handler that has just seen stopping_ as false is
            // already waiting, so it can't miss the wake-up.
            std::lock_guard<std::mutex> lock(mutex_);
            released_.notify_all();
        }
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        acceptor_.join();
        for (std::thread& t : workers_) t.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::vector<Request> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    void waitUntilStopped() {
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait(lock, [this] { return stopping_.load(); });
    }

private:
    void acceptLoop() {
        for (;;) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            if (stopping_) {
                ::close(c);
                return;
            }
            workers_.emplace_back([this, c] { serve(c); });
        }
    }

    void serve(int c) {
        // Built before reading, so the socket is closed on the early return too.
        Connection connection(c, *this);
        Request r;
        if (!readRequest(c, r)) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the handler runs, so a test that has its answer finds the request in
            // requests().
            requests_.push_back(r);
        }
        // Runs without the lock, and handlers of several connections may run at the same time.
        handler_(r, connection);
    }

    static bool readRequest(int c, Request& r) {
        std::string data;
        char buf[4096];
        std::size_t end;
        while ((end = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, std::size_t(n));
        }
        std::string head = data.substr(0, end);
        std::size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        r.method = first.substr(0, first.find(' '));
        // Takes what lies between the first and the last space: "GET /a HTTP/1.1" has them at 3
        // and 6, giving 2 characters from 4, "/a".
        r.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
        // at points to the \r\n in front of a header line. The last line has none behind it, so
        // next becomes npos and ends the loop; a repeated name keeps its last value.
        for (std::size_t at = lineEnd; at != std::string::npos && at < head.size();) {
            std::size_t next = head.find("\r\n", at + 2);
            std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                r.headers[name] = value;
            }
            at = next;
        }
        // Part of the body may have arrived with the head; the loop below fetches the rest up to
        // Content-Length.
        r.body = data.substr(end + 4);
        std::size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
        while (r.body.size() < length) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return false;
            r.body.append(buf, std::size_t(n));
        }
        return true;
    }

    friend class Connection;
    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<Request> requests_;
};

inline void Connection::stall() { server_.waitUntilStopped(); }

// Polls `request`-like work until `done` holds or `limit` passes; returns its last value.
inline bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testing_http
