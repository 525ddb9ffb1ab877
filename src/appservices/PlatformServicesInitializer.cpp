/*
 * Keeps the chosen services, the task of their latest start and the tasks of callers waiting for
 * it in one static State. Initialize attaches a single callback to the start's task, and that
 * callback passes the outcome to each queued waiter. Choose the services before calling
 * Initialize, since SetServices drops the kept start.
 */
#include "appservices/PlatformServicesInitializer.h"

#include <exception>
#include <vector>

#include "appservices/BuiltInRemoteConfigService.h"
#include "engine/EngineLog.h"

namespace oudiro {
namespace {

struct State {
    std::shared_ptr<IRemoteConfigService> services;
    std::shared_ptr<Task<bool>> started;
    std::vector<std::shared_ptr<Task<bool>>> waiters;
};

State& GetState() {
    static State state;
    return state;
}

// Expects a finished task, since it reads the outcome straight away.
void Forward(const Task<bool>& from, Task<bool>& to) {
    if (from.isSuccessful) {
        to.FinishWithSuccess(from.response);
    } else {
        to.FinishWithFail(from.error);
    }
}

}  // namespace

std::shared_ptr<IRemoteConfigService> PlatformServicesInitializer::SharedServices() {
    State& state = GetState();
    // Created on demand, so a null pointer given to SetServices brings the built-in service back
    // on the next use.
    if (!state.services) state.services = std::make_shared<BuiltInRemoteConfigService>();
    return state.services;
}

IRemoteConfigService& PlatformServicesInitializer::Services() {
    return *SharedServices();
}

void PlatformServicesInitializer::SetServices(std::shared_ptr<IRemoteConfigService> services) {
    State& state = GetState();
    state.services = std::move(services);
    state.started.reset();
    state.waiters.clear();
}

void PlatformServicesInitializer::Initialize() {
    State& state = GetState();
    std::shared_ptr<Task<bool>> started;
    try {
        started = Services().InitializeAsync(EnvironmentName);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
        return;
    }
    if (!started) return;
    // Stored before the callback is attached, so the identity check inside it holds even if it
    // runs at once.
    state.started = started;
    started->ContinueWith([](const std::shared_ptr<Task<bool>>& done) {
        State& s = GetState();
        if (done != s.started) return;  // a later start took its place
        // Taken out of the state first, because finishing a waiter can run caller code that queues
        // another or changes the services during the loop.
        auto waiters = std::move(s.waiters);
        s.waiters.clear();
        for (auto& waiter : waiters) Forward(*done, *waiter);
    });
}

std::shared_ptr<Task<bool>> PlatformServicesInitializer::WaitForInitialize() {
    State& state = GetState();
    auto waiter = Task<bool>::Create();
    if (!state.started) {
        waiter->FinishWithFail("The platform services have not been started");
    } else if (state.started->isFinished) {
        Forward(*state.started, *waiter);
    } else {
        state.waiters.push_back(waiter);
    }
    return waiter;
}

}  // namespace oudiro
