/*
 * Keeps one player's place in a match view, switching between a filled and an empty display. Both
 * SetAndShowPlayer overloads end in ShowPlayer, and RemovePlayer undoes them.
 */
#include "menu/MatchViewPlayerStruct.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

void MatchViewPlayerStruct::SetAndShowPlayer(std::int32_t id, const std::string& name, std::int32_t avatar,
                                             const RankInfo& rankInfo) {
    if (Text* label = nameLabel.Get()) PlayerPanelSources::SetName(*label, name);
    if (Image* badge = badgeImage.Get())
        badge->overrideSprite = PlayerPanelSources::RankSprite(rankInfo.rankLevel);
    userID = id;
    userName = name;
    avatarID = avatar;
    ShowPlayer(true);
}

void MatchViewPlayerStruct::SetAndShowPlayer(const FeltboxUser& user, bool setOccupied) {
    // False leaves the flag as it was; it does not clear it.
    if (setOccupied) isOccupied = true;
    User = user;
    SetAndShowPlayer(user.userID(), user.userName(), user.avatarID(), user.rankRecord());
}

void MatchViewPlayerStruct::ShowPlayer(bool playerShown) {
    EngineObject* with = playerParent.Get();
    // Without a player parent the empty display is left untouched too.
    if (!with) return;
    with->SetActive(playerShown);
    if (EngineObject* without = noPlayerParent.Get()) without->SetActive(!playerShown);
}

void MatchViewPlayerStruct::SetGhost(bool ghostOn) {
    isGhost = ghostOn;
    if (Image* avatar = avatarImage.Get()) Tweens::Fade(*avatar, ghostOn ? GhostAlpha : 1.0f, FadeSeconds);
    // A ghost cannot be tapped; RemovePlayer restores the button for the next player.
    if (Button* b = button.Get()) b->interactable = !ghostOn;
}

// Clears User and the flags, while userID, userName and avatarID keep their last values.
void MatchViewPlayerStruct::RemovePlayer() {
    User.reset();
    isOccupied = false;
    isGhost = false;
    if (Button* b = button.Get()) b->interactable = true;
    if (Text* label = nameLabel.Get()) label->SetText("");
    ShowPlayer(false);
}

// Switches off only the avatar's parent, so player data and the empty display stay unchanged.
void MatchViewPlayerStruct::HidePlayer() {
    if (Image* avatar = avatarImage.Get())
        if (EngineObject* parent = avatar->Object().Parent()) parent->SetActive(false);
}

}  // namespace oudiro
