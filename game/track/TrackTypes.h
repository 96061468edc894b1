#pragma once
// Small shared pieces of the track system: the cart events of a piece and the number format of its log lines.
#include <charconv>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Oxbrin::Track {

class TrackCart;

// Handlers raised with a cart. Raising with no handler does nothing; a handler may unsubscribe itself or
// others while it runs (the list is copied before raising).
class CartEvent {
public:
    using Handler = std::function<void(TrackCart&)>;

    // Returns the token to pass to unsubscribe().
    int subscribe(Handler handler) {
        handlers_.emplace_back(++lastToken_, std::move(handler));
        return lastToken_;
    }
    void unsubscribe(int token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    void raise(TrackCart& cart) const {
        auto copy = handlers_;
        for (auto& [token, handler] : copy) handler(cart);
    }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastToken_ = 0;
};

// Shortest decimal form of a number, as the log lines print them ("0.001", "2", "-1.5", "nan").
inline std::string formatNumber(float value) {
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

}  // namespace Oxbrin::Track
