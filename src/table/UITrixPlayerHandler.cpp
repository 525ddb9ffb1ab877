/*
 * Puts the players into the seats of the Trix table and marks on them whose turn it is, who is
 * king and which team they play for. Initialize builds the uiplayers list, and the methods that
 * touch all seats loop over it. A single particle system serves the whole table and is moved to
 * the seat whose turn begins. Team colours and pictures come from the game assets; without them
 * the current ones stay.
 */
#include "table/UITrixPlayerHandler.h"

#include <string>

#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "runtime/StringFormattingExtensions.h"
#include "table/FindTrixGameAssets.h"
#include "table/UITrixPlayerConfig.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

void UITrixPlayerHandler::Initialize(const std::vector<Player*>& players, bool isTeamMode,
                                     const UITrixPlayerConfig& playerConfig,
                                     IPileTouchHandler* pileTouchHandler,
                                     UIPlayerBase::ShowProfileAction onShowProfile) {
    _isTeamMode = isTeamMode;
    // A slot whose seat object is gone is skipped below, so this list can be shorter than
    // trixUIPlayers and a place in it need not equal the slot number.
    uiplayers.clear();
    for (std::size_t i = 0; i < players.size() && i < trixUIPlayers.size(); ++i) {
        UITrixPlayer* seat = trixUIPlayers[i].Get();
        if (!seat) continue;
        seat->avatarSize = i == 0 ? 1.05f : 0.85f;
        if (isTeamMode)
            if (Image* spinner = seat->readySpinner.Get()) spinner->color = Color{0, 0, 0, 1};
        // A position the configuration does not cover gets default settings instead of reading
        // past the end.
        const UICardLayoutSettings settings =
            i < playerConfig.cardLayouts.size() ? playerConfig.cardLayouts[i] : UICardLayoutSettings{};
        seat->Initialize(players[i], std::nullopt, settings, pileTouchHandler, onShowProfile);
        uiplayers.push_back(seat);
    }
    // Comes last because it works on the seats collected above.
    FixNameLabelDrawCalls();
}

void UITrixPlayerHandler::UpdatePlayer(Player* player) {
    UIPlayerHandler<UITrixPlayer>::UpdatePlayer(player);
    // Only an update of the local player triggers this, but it then repaints the placeholder of
    // every seated player.
    if (_isTeamMode && player && player->isLocal()) SetTeamPlaceholders();
}

void UITrixPlayerHandler::EnablePlayerTurn(TrixPlayer* player, bool enabled,
                                           std::optional<float> timeoutAfterDuration, bool isTeamMode) {
    if (!player) return;
    UITrixPlayer* seat = (*this)[*player];
    if (!seat) return;
    if (ParticleSystem* particles = playerTurnParticle.Get()) {
        if (enabled) {
            particles->rateOverTime = 20;
            if (EngineObject* rect = seat->playerViewRect()) {
                particles->Object().SetParent(rect, false);
                particles->Transform().anchoredPosition = {0, 0};
            }
            if (isTeamMode)
                if (TrixGameAssets* assets = FindTrixGameAssets(gameAssets)) {
                    // A negative team turns into a huge unsigned number (-1 becomes the largest
                    // std::size_t), so the one bounds check below rejects it as well as a team
                    // that is too high.
                    auto team = static_cast<std::size_t>(player->teamIndex());
                    if (team < assets->teamParticleColors.size())
                        particles->SetStartColor(assets->teamParticleColors[team]);
                }
        } else {
            // The emitter is shared, so this silences it for whichever seat it is on. At a change
            // of turn the old seat has to be disabled before the new one is enabled.
            particles->rateOverTime = 0;
        }
    }
    UIPlayerHandler<UITrixPlayer>::EnablePlayerTurn(
        seat, enableAutoplayTimers ? timeoutAfterDuration : std::nullopt);
}

void UITrixPlayerHandler::ShowRoundScoreLabels() {
    for (UITrixPlayer* seat : uiplayers) seat->ShowRoundScoreLabels();
}

void UITrixPlayerHandler::ResetRoundScoreLabels() {
    for (UITrixPlayer* seat : uiplayers) seat->ResetRoundScoreLabel();
}

void UITrixPlayerHandler::ShowKingIndicator(const TrixPlayer* king) {
    // Seats are matched by seating index, not by pointer. A null king switches the marker off
    // everywhere.
    for (UITrixPlayer* seat : uiplayers)
        seat->SetKingIndicatorEnabled(king && seat->player &&
                                      seat->player->seatingIndex == king->seatingIndex);
}

void UITrixPlayerHandler::SetTeamPlaceholders() {
    TrixGameAssets* assets = FindTrixGameAssets(gameAssets);
    if (!assets) return;
    const std::vector<const Sprite*>& teamPlayerPlaceholders = assets->teamPlayerPlaceholders;
    for (UITrixPlayer* seat : uiplayers) {
        if (!seat->player) continue;
        auto team = static_cast<std::size_t>(seat->player->teamIndex());
        if (Image* ph = seat->avatarPlaceholder.Get())
            if (team < teamPlayerPlaceholders.size()) ph->sprite = teamPlayerPlaceholders[team];
    }
}

void UITrixPlayerHandler::FixNameLabelDrawCalls() {
    if (uiplayers.empty()) return;
    EngineObject& first = uiplayers.front()->Object();
    // The holders go under the first seat's parent. The anchors copied below mean the same there
    // only if the other seats share that parent.
    EngineObject* parent = first.Parent();
    const int firstIndex = first.GetSiblingIndex();
    for (std::size_t i = 0; i < uiplayers.size(); ++i) {
        UITrixPlayer* seat = uiplayers[i];
        Text* label = seat->nameLabel.Get();
        if (!label) continue;
        EngineObject& holder = first.GetScene().CreateObject(
            StringFormattingExtensions::Format("Player{0}_Name", static_cast<int>(i)), parent);
        // The holders line up right after the first seat: if it is child 2, the names of seats 0
        // to 3 go to 3, 4, 5 and 6, so the texts are neighbours in the sibling order.
        holder.SetSiblingIndex(firstIndex + static_cast<int>(i) + 1);
        const RectTransform& from = seat->Transform();
        RectTransform& to = holder.Transform();
        to.anchorMin = from.anchorMin;
        to.anchorMax = from.anchorMax;
        to.anchoredPosition = from.anchoredPosition;
        to.sizeDelta = from.sizeDelta;
        label->Object().SetParent(&holder, true);
    }
}

}  // namespace oudiro
