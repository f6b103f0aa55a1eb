#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// An event with ordered listeners. Lower orders are called first, equal orders in the order they
// were added. A listener is an object and one of its methods; adding the same pair again moves it
// to its new place, so nothing is ever called twice for one notification.
template <typename Args> class ofEvent {
  public:
    template <class Listener> void add(Listener* object, void (Listener::*method)(Args&), int order) {
        Entry entry{object, methodKey(method), order, 0, [object, method](Args& args) { (object->*method)(args); }};
        entry.registration = drop(entry.object, entry.method);
        if (entry.registration == 0) entry.registration = ++registrations;
        auto at = listeners.begin();
        while (at != listeners.end() && at->order <= order) ++at;
        listeners.insert(at, std::move(entry));
    }

    template <class Listener> void remove(Listener* object, void (Listener::*method)(Args&)) {
        drop(object, methodKey(method));
    }

    // Calls every listener in order. Listeners may add or remove listeners while it runs: a
    // removed one is not called any more, an added one only from the next notification on, and
    // so is one removed and added back; one only added again is called in this one as before.
    void notify(Args& args) {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& entry : snapshot) {
            if (isRegistered(entry.registration)) entry.call(args);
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
        uint64_t registration; // from the add that made it: one removed and added back is another
        std::function<void(Args&)> call;
    };

    // The dropped listener's registration, or 0 where there was none.
    uint64_t drop(const void* object, const MethodKey& method) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->object == object && it->method == method) {
                const uint64_t registration = it->registration;
                listeners.erase(it);
                return registration;
            }
        }
        return 0;
    }

    bool isRegistered(uint64_t registration) const {
        for (const Entry& e : listeners) {
            if (e.registration == registration) return true;
        }
        return false;
    }

    std::vector<Entry> listeners;
    uint64_t registrations = 0; // listeners added so far; 0 names none
};

template <typename Args, class Listener>
void ofAddListener(ofEvent<Args>& event, Listener* object, void (Listener::*method)(Args&), int order) {
    event.add(object, method, order);
}

template <typename Args, class Listener>
void ofRemoveListener(ofEvent<Args>& event, Listener* object, void (Listener::*method)(Args&)) {
    event.remove(object, method);
}
