/*
 * Handlers run in subscription order, and token 0 marks a removed one. Removal only marks the
 * entry, since erasing during a raise would shift the indexes the loop is using.
 */
#pragma once
// Multicast event: subscribe, unsubscribe by token, raise.
#include <functional>
#include <utility>
#include <vector>

namespace dravio {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = unsigned;

    Token subscribe(Handler h) {
        handlers_.push_back({++lastToken_, std::move(h)});
        return lastToken_;
    }
    void unsubscribe(Token t) {
        for (auto& e : handlers_)
            if (e.token == t) e.token = 0;
    }
    bool hasSubscribers() const {
        for (auto& e : handlers_)
            if (e.token) return true;
        return false;
    }
    // Handlers added while raising wait for the next raise; removed ones are skipped.
    void raise(Args... args) {
        ++depth_;
        // The count is fixed up front, which keeps handlers subscribed during this raise out of
        // it.
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i)
            if (handlers_[i].token) handlers_[i].fn(args...);
        // Raises can nest, so marked entries are erased only when the outermost one ends.
        if (--depth_ == 0) std::erase_if(handlers_, [](auto& e) { return e.token == 0; });
    }
    void clear() {
        for (auto& e : handlers_) e.token = 0;
        if (depth_ == 0) handlers_.clear();
    }

private:
    struct Entry {
        Token token;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
    int depth_ = 0;
};

}  // namespace dravio
