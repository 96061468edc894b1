/*
 * Runs the content server as a child process and turns its output into something a test can query.
 * The child's standard output and error go into a pipe, from which a reader thread collects lines
 * and picks out the address. The constructor waits up to ten seconds for that address; if it does
 * not come, address() stays empty and the test has to check for that. The thread and the callers
 * share the lines and the address under one mutex.
 */
#pragma once
// The real railcab-content-server, started by a test on a free loopback port with the build tree's catalogue,
// and stopped (SIGTERM) when the test ends. Its log lines are collected as they come.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace content_test {

class ServerProcess {
public:
    explicit ServerProcess(const std::string& catalogue = std::string(RAILCAB_ASSETS_DIR) + "/server/catalogue.json") {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(out[0]);
            ::execl(RAILCAB_CONTENT_SERVER, RAILCAB_CONTENT_SERVER, "--port", "0", "--catalogue", catalogue.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        input_ = ::fdopen(out[0], "r");
        reader_ = std::thread([this] { readLines(); });
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (address().empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        // The order matters: the reader ends when the stopped server has closed its end of the
        // pipe, and the stream may be closed only after the thread has finished reading from it.
        if (reader_.joinable()) reader_.join();
        if (input_) std::fclose(input_);
    }

    // "http://127.0.0.1:PORT" once it listens; empty before.
    std::string address() {
        std::lock_guard<std::mutex> lock(mutex_);
        return address_;
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // The log lines that hold `text`.
    std::size_t count(const std::string& text) {
        std::size_t n = 0;
        // lines() returns a copy, so the search does not hold up the reader thread.
        for (const std::string& l : lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

private:
    void readLines() {
        char buf[4096];
        while (input_ && std::fgets(buf, sizeof buf, input_)) {
            std::string line = buf;
            if (!line.empty() && line.back() == '\n') line.pop_back();
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
            const std::string mark = "listening on ";
            if (auto at = line.find(mark); at != std::string::npos) address_ = line.substr(at + mark.size());
        }
    }

    pid_t pid_ = -1;
    FILE* input_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::string address_;
    std::vector<std::string> lines_;
};

}  // namespace content_test
