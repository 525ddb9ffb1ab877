/*
 * Keeps one process-wide stop flag, shared by the signal handler and every caller of Install.
 */
#include "runtime/StopSignals.h"

#include <signal.h>

namespace oudiro {

namespace {
std::atomic<bool> stopAsked{false};
void OnStopSignal(int) {
    stopAsked = true;
}
}  // namespace

std::atomic<bool>& StopSignals::Install() {
    // Zeroed flags leave out SA_RESTART, so a blocking call can be interrupted by the signal.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return stopAsked;
}

}  // namespace oudiro
