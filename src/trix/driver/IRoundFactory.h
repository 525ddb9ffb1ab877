#pragma once

#include <memory>

namespace oudiro {

class Round;
class TrixGameCore;

// Makes the trick tracker that a game's rule-based computer players share. A controller factory
// (IControllerFactory) that also implements this interface is asked once per game driver, before
// the seats are made, so the round can subscribe to the driver's events ahead of every seat; the
// driver owns the round for its life. A factory without it (the stub players) gives the seats no
// round (nullptr).
//
//   class AiControllerFactory : public IControllerFactory, public IRoundFactory { ... };
class IRoundFactory {
public:
    virtual ~IRoundFactory() = default;
    virtual std::shared_ptr<Round> CreateRound(TrixGameCore& core) = 0;
};

}  // namespace oudiro
