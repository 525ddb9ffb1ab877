#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oudiro {

// The platform's application object, handed to the clients waiting for the platform to be ready.
struct PlatformApplication {
    std::string name;
};

enum class DependencyStatus { Available = 0, UnavailableMissing = 1, UnavailableOther = 2 };

// The platform's check-and-fix of its dependencies; it answers once, possibly on a later frame or
// another thread.
class IPlatformDependencyCheck {
public:
    using Completion = std::function<void(DependencyStatus status, const std::string& exceptionMessage)>;
    virtual ~IPlatformDependencyCheck() = default;
    virtual void CheckAndFixDependenciesAsync(Completion onComplete) = 0;
};

// The desktop has nothing to fix: available on the next frame (at once without an engine).
class DesktopDependencyCheck : public IPlatformDependencyCheck {
public:
    void CheckAndFixDependenciesAsync(Completion onComplete) override;
};

// Holds the answer until the test gives it.
class FakeDependencyCheck : public IPlatformDependencyCheck {
public:
    void CheckAndFixDependenciesAsync(Completion onComplete) override;
    // Answers the checks started so far; false when none is waiting.
    bool Complete(DependencyStatus status, const std::string& exceptionMessage = {});
    int started = 0;

private:
    std::vector<Completion> waiting;
};

// Starts the platform's application services once and tells the waiting clients when they are
// ready. A failed check is logged and leaves every waiting client waiting for the rest of the run.
//
//   PlatformAppService::GetService([](const PlatformApplication& app) { ... });
class PlatformAppService {
public:
    using ReadyCallback = std::function<void(const PlatformApplication&)>;

    static void GetService(ReadyCallback onReady);
    static void Initialize();
    static bool isInitializing();
    static bool isReady();

    // The check in use (the desktop one until set); setting it forgets the state of the run.
    static void SetDependencyCheck(std::shared_ptr<IPlatformDependencyCheck> check);
    // Back to idle with the desktop check; for a new process state in tests.
    static void Reset();
};

}  // namespace oudiro
