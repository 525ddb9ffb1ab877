#include "engine/HeadlessPlatform.h"

#include <csignal>

#include "engine/Engine.h"

namespace oudiro {

namespace {
volatile std::sig_atomic_t terminationRequested = 0;
extern "C" void OnTerminationSignal(int) {
    terminationRequested = 1;
}
}  // namespace

HeadlessPlatform::HeadlessPlatform(bool quitOnTerminationSignals) : handlesSignals(quitOnTerminationSignals) {
    if (!handlesSignals) return;
    terminationRequested = 0;
    previousInt = std::signal(SIGINT, OnTerminationSignal);
    previousTerm = std::signal(SIGTERM, OnTerminationSignal);
}

HeadlessPlatform::~HeadlessPlatform() {
    if (!handlesSignals) return;
    std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
    std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
}

void HeadlessPlatform::PollEvents(Engine& engine) {
    if (handlesSignals && terminationRequested) {
        terminationRequested = 0;
        engine.Quit();
    }
}

}  // namespace oudiro
