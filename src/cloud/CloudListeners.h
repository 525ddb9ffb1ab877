#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/EngineLog.h"

namespace oudiro {

// A callback with an identity: a std::function cannot be compared, so the one object made from
// a function is what is added and later removed. Copies share the identity.
//
//   CloudCallback<int> onValue([](int v) { ... });
//   listeners.Add(onValue);  ...  listeners.Remove(onValue);
template <class... Args>
class CloudCallback {
public:
    using Function = std::function<void(Args...)>;

    CloudCallback() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, CloudCallback>>>
    CloudCallback(F&& f)
        : fn(std::make_shared<Function>(std::forward<F>(f))) {}  // NOLINT: implicit by design

    explicit operator bool() const { return fn && *fn; }
    template <class... A>
    void operator()(A&&... args) const {
        if (fn && *fn) (*fn)(std::forward<A>(args)...);
    }
    friend bool operator==(const CloudCallback& a, const CloudCallback& b) { return a.fn == b.fn; }

private:
    std::shared_ptr<Function> fn;
};

// Runs one listener; a listener that throws is logged and the caller goes on.
template <class F, class... A>
void CallListenerSafely(std::string_view where, const F& listener, A&&... args) {
    try {
        listener(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("A listener of ") + std::string(where) + " failed: " + e.what());
    } catch (...) {
        EngineLog::Error(std::string("A listener of ") + std::string(where) + " failed.");
    }
}

// An ordered list of identified listeners. Raise works on a copy of the list taken first, so a
// listener may add or remove listeners (a change counts from the next Raise); each listener is
// contained: one that throws is logged and the others still run.
template <class... Args>
class CloudListeners {
public:
    using Callback = CloudCallback<Args...>;

    void Add(Callback callback) { list.push_back(std::move(callback)); }
    // Removes the first occurrence; nothing when absent.
    void Remove(const Callback& callback) {
        auto it = std::find(list.begin(), list.end(), callback);
        if (it != list.end()) list.erase(it);
    }
    void Clear() { list.clear(); }
    bool Empty() const { return list.empty(); }
    std::size_t Count() const { return list.size(); }
    bool Contains(const Callback& callback) const {
        return std::find(list.begin(), list.end(), callback) != list.end();
    }
    // Takes the whole list off (it is empty afterwards).
    std::vector<Callback> TakeAll() { return std::exchange(list, {}); }

    template <class... A>
    void Raise(std::string_view where, A&&... args) const {
        std::vector<Callback> snapshot = list;
        for (const auto& callback : snapshot) CallListenerSafely(where, callback, args...);
    }

    std::vector<Callback> list;
};

}  // namespace oudiro
