/*
 * Holds what one seat of a match view needs: weak references to its widgets, the state of whoever
 * sits there, and the operations that switch between player, empty seat and ghost. A player
 * arrives either as loose values or as a FeltboxUser. The RecordFields specialization at the end
 * exposes the seven widget references by name and leaves the run-time state out.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cards/profile/RankInfo.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "gameserver/FeltboxUser.h"

namespace oudiro {

// One seat of a view of a match's players: name, rank badge and avatar, shown with or without a
// player, faded as a ghost.
struct MatchViewPlayerStruct {
    static constexpr float GhostAlpha = 0.45f;
    static constexpr float FadeSeconds = 0.3f;

    WeakRef<EngineObject> playerParent;
    WeakRef<EngineObject> noPlayerParent;
    WeakRef<Image> avatarImage;
    WeakRef<Image> countryImage;
    WeakRef<Image> badgeImage;
    WeakRef<Text> nameLabel;
    WeakRef<Button> button;

    // Run-time state, absent from Visit below. Until a player is set, the seat starts unoccupied,
    // not a ghost and without a user.
    bool isOccupied = false;
    bool isGhost = false;
    std::optional<FeltboxUser> User;
    std::int32_t userID = 0;
    std::string userName;
    std::int32_t avatarID = 0;

    void SetAndShowPlayer(std::int32_t id, const std::string& name, std::int32_t avatar,
                          const RankInfo& rankInfo);
    void SetAndShowPlayer(const FeltboxUser& user, bool setOccupied);
    void ShowPlayer(bool playerShown);
    void SetGhost(bool ghostOn);
    void RemovePlayer();
    void HidePlayer();
};

// Hands f each name with its member pointer. A widget reference added to the struct is not visited
// until it also gets a line here.
template <>
struct RecordFields<MatchViewPlayerStruct> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("playerParent", &MatchViewPlayerStruct::playerParent);
        f("noPlayerParent", &MatchViewPlayerStruct::noPlayerParent);
        f("avatarImage", &MatchViewPlayerStruct::avatarImage);
        f("countryImage", &MatchViewPlayerStruct::countryImage);
        f("badgeImage", &MatchViewPlayerStruct::badgeImage);
        f("nameLabel", &MatchViewPlayerStruct::nameLabel);
        f("button", &MatchViewPlayerStruct::button);
    }
};

}  // namespace oudiro
