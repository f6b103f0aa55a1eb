#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

// An event with ordered listeners. Lower orders are called first, equal orders in the order they
// were added. A listener is an object and one of its methods; adding the same pair again first
// drops the earlier registration, so nothing is ever called twice for one notification.
template <typename Args> class ofEvent {
  public:
    template <class Listener> void add(Listener* object, void (Listener::*method)(Args&), int order) {
        Entry entry{object, methodKey(method), order, [object, method](Args& args) { (object->*method)(args); }};
        drop(entry.object, entry.method);
        auto at = listeners.begin();
        while (at != listeners.end() && at->order <= order) ++at;
        listeners.insert(at, std::move(entry));
    }

    template <class Listener> void remove(Listener* object, void (Listener::*method)(Args&)) {
        drop(object, methodKey(method));
    }

    // Calls every listener in order. Listeners may add or remove listeners while it runs: a
    // removed one is not called any more, an added one only from the next notification on.
    void notify(Args& args) {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& entry : snapshot) {
            if (isRegistered(entry)) entry.call(args);
        }
    }

    size_t size() const { return listeners.size(); }

  private:
    // A member-function pointer identifies the method; its bytes are compared, since such
    // pointers have no ordering and differ in size between class kinds.
    using MethodKey = std::array<unsigned char, 32>;

    template <typename Method> static MethodKey methodKey(Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodKey), "member pointer too large");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(Method));
        return key;
    }

    struct Entry {
        const void* object;
        MethodKey method;
        int order;
        std::function<void(Args&)> call;
    };

    void drop(const void* object, const MethodKey& method) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->object == object && it->method == method) {
                listeners.erase(it);
                return;
            }
        }
    }

    bool isRegistered(const Entry& entry) const {
        for (const Entry& e : listeners) {
            if (e.object == entry.object && e.method == entry.method) return true;
        }
        return false;
    }

    std::vector<Entry> listeners;
};

template <typename Args, class Listener>
void ofAddListener(ofEvent<Args>& event, Listener* object, void (Listener::*method)(Args&), int order) {
    event.add(object, method, order);
}

template <typename Args, class Listener>
void ofRemoveListener(ofEvent<Args>& event, Listener* object, void (Listener::*method)(Args&)) {
    event.remove(object, method);
}
