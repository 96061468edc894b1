#pragma once
// engine::HttpRequest — one HTTP transfer on libcurl's multi interface. Starting one never waits: name
// resolution, connecting, TLS and the transfer itself advance only inside poll(), which does what the sockets
// allow at that moment and returns at once. The owner polls it once per frame (a routine that resumes each
// frame, or Http::sendAndForget for requests whose answer nobody reads).
//
// Safety rules that every request keeps, whatever the caller asks:
//   - addresses are https, or plain http to a loopback host (127.0.0.0/8, ::1, localhost) only;
//   - TLS peers and host names are always verified;
//   - redirects are followed by hand, only to addresses that pass the same rule, and at most maxRedirects;
//   - a body larger than maxBodyBytes, or no byte for stallSeconds, ends the request with an error.
// Main thread only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace engine {

struct HttpLimits {
    std::uint64_t maxBodyBytes = 256ull << 20;  // bytes
    float stallSeconds = 20;                    // s without a byte received ends the transfer
    float connectSeconds = 15;                  // s to reach the server
    int maxRedirects = 4;
};

// Form fields in the order they are sent (application/x-www-form-urlencoded).
using HttpForm = std::vector<std::pair<std::string, std::string>>;

// "a=1&b=x%20y": the form as a request body, each name and value percent-encoded.
std::string encodeForm(const HttpForm& form);

// True for an address a request may go to (the rule above); otherwise false with `error` saying why.
bool isAllowedAddress(const std::string& url, std::string& error);

class HttpRequest {
public:
    enum class State { Running, Done, Failed, Disposed };

    // Both start at once. A refused address gives a request that has already failed with the reason.
    static std::shared_ptr<HttpRequest> get(const std::string& url, const HttpLimits& limits = {});
    static std::shared_ptr<HttpRequest> postForm(const std::string& url, const HttpForm& form,
                                                 const HttpLimits& limits = {});

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Advances the transfer as far as it can without waiting. Returns isDone(). Cheap once done.
    bool poll();

    State state() const { return state_; }
    // Finished one way or the other (or disposed): nothing more will happen.
    bool isDone() const { return state_ != State::Running; }
    // Finished with a 2xx answer and the whole body.
    bool succeeded() const { return state_ == State::Done; }
    // Why it failed ("HTTP/1.1 500 Internal Server Error", "Couldn't connect to server: ..."); empty otherwise.
    const std::string& error() const { return error_; }
    long status() const { return status_; }  // HTTP status of the last answer, 0 before one arrived

    // Fraction of the body received, 0..1; 0 while the size is unknown, 1 once done.
    float progress() const;
    std::uint64_t bytesReceived() const { return received_; }
    const std::string& body() const { return body_; }
    // The address finally answered, after redirects.
    const std::string& url() const { return url_; }

    // Cancels a running transfer and frees the body. The request then counts as done, without success.
    void dispose();

private:
    HttpRequest(std::string url, std::string method, std::string body, const HttpLimits& limits);
    bool start(std::string& error);
    void finish(int curlCode);
    void fail(std::string error);
    void release();
    bool followRedirect();

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);

    std::string url_, method_, requestBody_;
    HttpLimits limits_;
    State state_ = State::Running;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string body_, error_, statusLine_;
    long status_ = 0;
    std::uint64_t received_ = 0, expected_ = 0;  // bytes; expected 0 = unknown
    int redirects_ = 0;
    bool tooLarge_ = false;
    bool heard_ = false;  // any byte of an answer has arrived
    std::chrono::steady_clock::time_point lastHeard_;  // when the latest byte arrived (or the request started)
    char curlError_[256] = {};
};

// Requests whose answer nobody reads (a delivery report): kept and polled here until they end.
class Http {
public:
    static void sendAndForget(std::shared_ptr<HttpRequest> request);
    // Polls every kept request once and drops the finished ones; the app's HttpService calls it each frame.
    static void update();
    // Requests still running.
    static std::size_t pending();
};

}  // namespace engine
