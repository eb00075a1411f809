// Event: a multicast event. Listeners run synchronously in the order they were added; a listener
// tied to an owner (a scene object's life token) is skipped and dropped once that owner is destroyed.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // A listener that lives as long as the event.
    int AddListener(Fn fn) { return Add(std::move(fn), LifeWatch{}, false); }
    // A listener that ends with its owner.
    int AddListener(const LifeWatch& owner, Fn fn) { return Add(std::move(fn), owner, true); }
    void RemoveListener(int token) {
        for (auto& l : listeners_)
            if (l.token == token) l.removed = true;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.removed = true;
        Compact();
    }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (auto& l : listeners_)
            if (Alive(l)) ++n;
        return n;
    }

    // Calls the listeners present when the raise began; ones removed meanwhile are skipped.
    void Invoke(Args... args) {
        // A listener's error may end the raise early; the depth must still come down, or nothing is ever compacted.
        ++depth_;
        struct Raise {
            Event& e;
            ~Raise() {
                --e.depth_;
                e.Compact();
            }
        } scope{*this};
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!Alive(listeners_[i])) continue;
            Fn fn = listeners_[i].fn;  // a copy: the listener may remove itself
            fn(args...);
        }
    }

private:
    struct Listener {
        int token;
        Fn fn;
        LifeWatch owner;
        bool owned;
        bool removed = false;
    };
    static bool Alive(const Listener& l) { return !l.removed && !(l.owned && l.owner.expired()); }
    int Add(Fn fn, LifeWatch owner, bool owned) {
        int token = ++nextToken_;
        listeners_.push_back({token, std::move(fn), std::move(owner), owned});
        return token;
    }
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return !Alive(l); });
    }

    std::vector<Listener> listeners_;
    int nextToken_ = 0;
    int depth_ = 0;
};

}  // namespace platform
