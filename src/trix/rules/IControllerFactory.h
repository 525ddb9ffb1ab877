#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trix/rules/Controller.h"
#include "trix/rules/ILegacyAIController.h"

namespace oudiro {

class Round;
class TrixGameCore;
class TrixPlayer;

// Makes the computer players of a game. The rules know computer players only through this
// interface; the program that composes the game installs one factory at start-up (the
// computer-player library's, or StubControllerFactory for tools and tests), and every seat created
// with a computer player asks it.
//
//   static AiControllerFactory factory;        // owned by the program
//   IControllerFactory::Set(&factory);
class IControllerFactory {
public:
    virtual ~IControllerFactory() = default;

    // The rule-based computer player of one seat, built with the seat, its driver, the smartness
    // level (0 to 100) and the game's shared round.
    virtual std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core,
                                                         int32_t smartLevel, Round* round) = 0;
    // The legacy computer player answering for all of a game's seats.
    virtual std::unique_ptr<ILegacyAIController> CreateLegacyController(
        const std::vector<TrixPlayer*>& players) = 0;

    // The installed factory (not owned; it must outlive every game made while it is installed).
    // nullptr uninstalls.
    static void Set(IControllerFactory* factory);
    // The installed factory; throws std::logic_error when none is installed, so a program that
    // forgot to compose its computer players fails at once instead of seating mute ones.
    static IControllerFactory& Get();
    static bool IsSet();
};

}  // namespace oudiro
