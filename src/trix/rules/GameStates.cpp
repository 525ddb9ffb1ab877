/*
 * Names a game stage for use in texts, the negative Idle included. The switch has no default, so a
 * number that is no stage, such as 7, falls through to nullptr.
 */
#include "trix/rules/GameStates.h"

namespace oudiro {

const char* ToString(GameStates state) {
    switch (state) {
        case GameStates::Idle:
            return "Idle";
        case GameStates::New:
            return "New";
        case GameStates::Dealing:
            return "Dealing";
        case GameStates::DomainSelection:
            return "DomainSelection";
        case GameStates::Declaring:
            return "Declaring";
        case GameStates::Playing:
            return "Playing";
        case GameStates::FirstPlay:
            return "FirstPlay";
        case GameStates::Working:
            return "Working";
    }
    return nullptr;
}

}  // namespace oudiro
