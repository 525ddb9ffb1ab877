#pragma once

#include <memory>
#include <string>

#include "cards/CardHolder.h"
#include "cards/IPlayer.h"
#include "cards/PlayerType.h"
#include "cards/profile/IUserProfile.h"

namespace oudiro {

class LegacyPlayer;

// Who sits in a seat: a computer character, the person at this device or a person elsewhere.
// The held cards are the seat's hand. A seat object lives as long as its game; seating someone
// else only changes its fields, never replaces the object.
//
//   Player seat(2, 13);
//   seat.SetToComputer("Sami", 4);   // seat.teamIndex() == 0, seat.isAI()
class Player : public CardHolder, public IPlayer {
public:
    Player(int seatingIndex, int expectedNumberOfCards)
        : CardHolder(expectedNumberOfCards), seatingIndex(seatingIndex) {}
    ~Player() override = default;

    PlayerType type = PlayerType::Computer;
    std::string name;
    int avatarID = 0;
    int seatingIndex = 0;
    std::shared_ptr<IUserProfile> userProfile;
    // The next seat in turn order; set (and owned) by the game that owns the seats.
    Player* nextPlayer = nullptr;

    // Seats 0 and 2 form team 0, seats 1 and 3 team 1.
    int teamIndex() const { return seatingIndex % 2; }
    bool isAI() const { return type == PlayerType::Computer; }
    bool isLocal() const { return type == PlayerType::Local; }
    bool isRemote() const { return type == PlayerType::Remote; }

    // The profile is left as it was.
    void SetToComputer(const std::string& playerName, int avatar);
    // Name and avatar come from the profile, which the seat keeps.
    void SetToLocal(std::shared_ptr<IUserProfile> profile);
    // The profile is left as it was.
    void SetToLocal(const std::string& playerName, int avatar);
    void SetToRemote(std::shared_ptr<IUserProfile> profile);

    const std::string& GetName() const override { return name; }
    int GetSeatingIndex() const override { return seatingIndex; }
    int GetTeamIndex() const override { return teamIndex(); }

    // The seat as a LegacyPlayer, none for a plain seat. Turn order asks it for every step, so it
    // is a virtual call rather than a dynamic_cast.
    virtual LegacyPlayer* AsLegacyPlayer() { return nullptr; }

private:
    void TakeProfile(std::shared_ptr<IUserProfile> profile, PlayerType newType);
};

}  // namespace oudiro
