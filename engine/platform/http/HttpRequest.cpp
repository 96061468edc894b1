/*
 * Drives HTTP transfers in small steps on the caller's thread and turns each outcome into a state
 * and an error text. get and postForm build a request and call start(), which checks the address
 * and sets up the libcurl handles; poll() then moves data, and libcurl hands it to onHeader and
 * onBody during that call. When the transfer ends, poll() calls finish(), which settles the
 * request or lets followRedirect() call start() again for the next address. Ending a request by
 * any route releases the handles. Requests without an owner wait in a static list that
 * Http::update polls.
 */
#include "engine/platform/http/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine {
namespace {

// Called from each entry point that may be the first to use libcurl, so callers need no set-up
// order.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The bracketed form is needed because libcurl's URL parser returns IPv6 hosts with their
// brackets.
bool isLoopbackHost(const std::string& host) {
    std::string h = lower(host);
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (h.rfind("127.", 0) != 0) return false;
    int parts = 1;
    for (char c : h) {
        if (c == '.') ++parts;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return parts == 4;
}

// "HTTP/1.1 500 Internal Server Error" without the line end.
std::string trimmedLine(const char* data, std::size_t n) {
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

// Rounds down through the shift: 1536 bytes read as "1 KiB", 256 << 20 as "256 MiB".
std::string sizeText(std::uint64_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes >> 10) + " KiB";
}

}  // namespace

std::string encodeForm(const HttpForm& form) {
    initialiseCurl();
    std::string out;
    auto escape = [](const std::string& s) {
        // A length of 0 makes libcurl measure the string itself, which still gives an empty
        // result, so an empty value is sent as "name=".
        char* e = curl_easy_escape(nullptr, s.data(), int(s.size()));
        std::string r = e ? e : "";
        curl_free(e);
        return r;
    };
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        out += escape(name) + "=" + escape(value);
    }
    return out;
}

// Uses libcurl's own parser, so that the host checked here is read the way libcurl reads it.
// followRedirect() puts each new address through the same test.
bool isAllowedAddress(const std::string& url, std::string& error) {
    initialiseCurl();
    CURLU* u = curl_url();
    bool ok = false;
    char* scheme = nullptr;
    char* host = nullptr;
    // With no flags set the parser does not guess a scheme, so "example.com/x" is refused here.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        error = "\"" + url + "\" is not an absolute web address";
    } else if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
               curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
        error = "\"" + url + "\" names no host";
    } else if (lower(scheme) == "https") {
        ok = true;
    } else if (lower(scheme) == "http") {
        ok = isLoopbackHost(host);
        if (!ok) error = "plain http is only allowed to this computer; \"" + url + "\" needs https";
    } else {
        error = "\"" + url + "\" is neither https nor http";
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return ok;
}

// A failed start is recorded in the request, so the caller gets an object to query rather than a
// null pointer.
std::shared_ptr<HttpRequest> HttpRequest::get(const std::string& url, const HttpLimits& limits) {
    std::shared_ptr<HttpRequest> r(new HttpRequest(url, "GET", "", limits));
    std::string error;
    if (!r->start(error)) r->fail(error);
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::postForm(const std::string& url, const HttpForm& form,
                                                   const HttpLimits& limits) {
    std::shared_ptr<HttpRequest> r(new HttpRequest(url, "POST", encodeForm(form), limits));
    std::string error;
    if (!r->start(error)) r->fail(error);
    return r;
}

HttpRequest::HttpRequest(std::string url, std::string method, std::string body, const HttpLimits& limits)
    : url_(std::move(url)), method_(std::move(method)), requestBody_(std::move(body)), limits_(limits) {
    initialiseCurl();
}

HttpRequest::~HttpRequest() { release(); }

// Serves the first address and each redirect, so it drops the old handles and clears what the
// previous answer left. redirects_ is kept, because its limit covers the whole chain. On false the
// caller must call fail(), which also frees a handle created before the error.
bool HttpRequest::start(std::string& error) {
    if (!isAllowedAddress(url_, error)) return false;
    release();
    body_.clear();
    statusLine_.clear();
    received_ = expected_ = 0;
    heard_ = false;
    status_ = 0;
    // finish() takes a non-empty buffer for libcurl's detail text, so text from an earlier
    // transfer must not remain.
    curlError_[0] = 0;
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    if (!multi_ || !easy_) {
        error = "cannot start a web request (libcurl)";
        return false;
    }
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are checked and followed here, one address at a time (followRedirect).
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Railcab/1");
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, curlError_);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, long(limits_.connectSeconds * 1000));
    // Acts on the length the server declares; onBody() counts the bytes for answers that declare
    // none.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBodyBytes));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpRequest::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpRequest::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    if (method_ == "POST") {
        headers_ = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requestBody_.size()));
        // libcurl keeps this pointer without copying, so requestBody_ must not change while the
        // transfer runs.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, requestBody_.c_str());
    }
    curl_multi_add_handle(multi_, easy_);
    // The stall clock starts here, so time spent resolving and connecting counts as silence too.
    lastHeard_ = std::chrono::steady_clock::now();
    return true;
}

// The test comes before the append, so body_ cannot grow past the limit: with a limit of 100 and
// 90 received, a block of 20 is refused whole. The handles cannot be released inside a callback,
// so this only sets tooLarge_ and leaves the rest to finish().
std::size_t HttpRequest::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    std::size_t n = size * count;
    if (r->received_ + n > r->limits_.maxBodyBytes) {
        r->tooLarge_ = true;
        return 0;  // ends the transfer with a write error
    }
    r->body_.append(data, n);
    r->received_ += n;
    r->lastHeard_ = std::chrono::steady_clock::now();
    return n;
}

std::size_t HttpRequest::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    std::size_t n = size * count;
    // Each answer (an interim 100, a redirect, the real one) starts with its status line.
    if (n >= 5 && std::equal(data, data + 5, "HTTP/")) r->statusLine_ = trimmedLine(data, n);
    r->heard_ = true;
    r->lastHeard_ = std::chrono::steady_clock::now();
    return n;
}

// Finished transfers are handled before the stall test, so an answer that has just completed is
// not failed for a late poll.
bool HttpRequest::poll() {
    if (state_ != State::Running) return true;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg == CURLMSG_DONE) {
            finish(m->data.result);
            // Return at once: finish() has released the handle that m belongs to, and after a
            // redirect multi_ is already a new one. The result is then false and polling goes on.
            return isDone();
        }
    }
    // Measured here rather than by libcurl, whose speed check averages over several seconds.
    std::chrono::duration<float> quiet = std::chrono::steady_clock::now() - lastHeard_;
    if (quiet.count() > limits_.stallSeconds) {
        std::string seconds = std::to_string(long(limits_.stallSeconds)) + " s";
        fail(heard_ || received_ ? "the transfer stalled: no data for " + seconds : "no answer from the server for " + seconds);
    }
    return isDone();
}

void HttpRequest::finish(int code) {
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
    // Tested before the general error, since a body stopped by onBody() would otherwise be
    // reported as a mere write error.
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        fail("the answer is larger than the limit of " + sizeText(limits_.maxBodyBytes));
        return;
    }
    if (code != CURLE_OK) {
        std::string detail = curlError_[0] ? std::string(": ") + curlError_ : "";
        fail(std::string(curl_easy_strerror(CURLcode(code))) + detail);
        return;
    }
    // True means the redirect was dealt with, by a restart or by a failure. A 3xx without a
    // Location, such as 304, falls through and fails with its status line.
    if (status_ >= 300 && status_ < 400 && followRedirect()) return;
    if (status_ < 200 || status_ >= 300) {
        fail(statusLine_.empty() ? "HTTP " + std::to_string(status_) : statusLine_);
        return;
    }
    state_ = State::Done;
    release();
}

// Starts the request again at the Location of a 3xx answer, if the rules allow. False when there is none.
bool HttpRequest::followRedirect() {
    char* location = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
    if (!location) return false;
    // The string belongs to easy_, which start() and fail() release, so it is copied first.
    std::string target = location;
    // With the default limit of 4, the fifth redirect raises the count to 5 and fails.
    if (++redirects_ > limits_.maxRedirects) {
        fail("too many redirects (more than " + std::to_string(limits_.maxRedirects) + ")");
        return true;
    }
    std::string error;
    if (!isAllowedAddress(target, error)) {
        fail("redirect refused: " + error);
        return true;
    }
    // As browsers do: 307 and 308 repeat the request, the others fetch the new address.
    if (status_ != 307 && status_ != 308) {
        // start() looks at method_, so this also drops the form's content type and body from the
        // next request.
        method_ = "GET";
        requestBody_.clear();
    }
    url_ = target;
    if (!start(error)) fail(error);
    return true;
}

// Drops the partial body, so that a failed request does not offer a cut-off answer.
void HttpRequest::fail(std::string error) {
    error_ = std::move(error);
    body_.clear();
    state_ = State::Failed;
    release();
}

float HttpRequest::progress() const {
    if (state_ == State::Done) return 1;
    if (state_ != State::Running || !easy_) return 0;
    curl_off_t total = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    // libcurl gives -1 for an unknown length; the test also keeps 0 out of the division.
    if (total <= 0) return 0;
    return std::clamp(float(double(received_) / double(total)), 0.0f, 1.0f);
}

void HttpRequest::dispose() {
    release();
    body_.clear();
    body_.shrink_to_fit();
    // A request that has already ended keeps its state: after Done, succeeded() stays true
    // although the body is gone.
    if (state_ == State::Running) state_ = State::Disposed;
}

// The order matters: the easy handle leaves the multi handle before either is cleaned up, and the
// header list is freed after the handle that points to it. Clearing the pointers makes a repeated
// call harmless, as when the destructor follows fail().
void HttpRequest::release() {
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    if (headers_) curl_slist_free_all(headers_);
    easy_ = nullptr;
    multi_ = nullptr;
    headers_ = nullptr;
}

// ---- requests nobody waits for ----

namespace {
std::vector<std::shared_ptr<HttpRequest>>& forgotten() {
    static std::vector<std::shared_ptr<HttpRequest>> list;
    return list;
}
}  // namespace

void Http::sendAndForget(std::shared_ptr<HttpRequest> request) {
    // The first poll gets the transfer going without waiting for the next frame, and keeps a
    // request that has already failed out of the list.
    if (request && !request->poll()) forgotten().push_back(std::move(request));
}

void Http::update() {
    auto& list = forgotten();
    // Dropping the entry destroys the request unless someone else still holds it.
    std::erase_if(list, [](const std::shared_ptr<HttpRequest>& r) { return r->poll(); });
}

std::size_t Http::pending() { return forgotten().size(); }

}  // namespace engine
