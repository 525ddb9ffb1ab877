#pragma once

// A match scope with no signals, for the typed network service where no game's own scope is used.

#include "netclient/FeltboxNetworkService.h"

namespace oudiro::clienttest {

class NoMatchSignals : public IScopeSender {};
class PlainMatchScope : public ClientMatchScope<NoMatchSignals>, public NoMatchSignals {
public:
    using ClientMatchScope::ClientMatchScope;
    NoMatchSignals& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(PlainMatchScope)
    static void BindReceivers(ReceiverBinder<PlainMatchScope>&) {}
};

}  // namespace oudiro::clienttest
