#pragma once

#include <memory>

namespace oudiro {

// Tells whether a watched object still exists, without keeping it alive.
class LivenessWatch {
public:
    LivenessWatch() = default;
    bool IsAlive() const { return !token.expired(); }

private:
    friend class Liveness;
    explicit LivenessWatch(std::weak_ptr<const void> t) : token(std::move(t)) {}
    std::weak_ptr<const void> token;
};

// Held by an object whose end others need to notice: Kill() (or destruction) makes every watch
// report it gone.
class Liveness {
public:
    Liveness() : token(std::make_shared<char>(0)) {}
    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;

    void Kill() { token.reset(); }
    // Alive again with a fresh token; watches taken before stay ended.
    void Renew() {
        if (!token) token = std::make_shared<char>(0);
    }
    bool IsAlive() const { return token != nullptr; }
    LivenessWatch Watch() const { return LivenessWatch(token); }

private:
    std::shared_ptr<const char> token;
};

// A non-owning pointer that reads as null once its target's liveness has ended.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p, LivenessWatch w) : ptr(p), watch(std::move(w)) {}

    T* Get() const { return watch.IsAlive() ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* ptr = nullptr;
    LivenessWatch watch;
};

}  // namespace oudiro
