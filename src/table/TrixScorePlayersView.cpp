/*
 * Fills the header columns with faces and names and moves two shared markers, the crown and the
 * local player's indicator, between the columns. Each marker is a single object that changes
 * parent, so calling again with another column order moves it and makes no copy. Team pictures are
 * set by a separate call.
 */
#include "table/TrixScorePlayersView.h"

#include "ai/assets/TrixSharedConfig.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "table/FindTrixGameAssets.h"
#include "translation/TextExtensions.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

// The container a marker moves into: the avatar's parent, or the column's name label's.
EngineObject* ColumnContainer(const TrixScorePlayersView::ScorePlayerView& view) {
    // An avatar without a parent serves as the container itself. A name label without a parent
    // gives null, and MoveInto then leaves the marker where it is.
    if (Image* a = view.avatar.Get()) return a->Object().Parent() ? a->Object().Parent() : &a->Object();
    if (Text* n = view.nameLabel.Get()) return n->Object().Parent();
    return nullptr;
}

void MoveInto(EngineObject& marker, EngineObject* container) {
    if (!container || marker.Parent() == container) return;
    // The offset is saved and put back, so the marker sits at the same spot in whichever column it
    // enters.
    const Vector2 position = marker.Transform().anchoredPosition;
    marker.SetParent(container, false);
    marker.Transform().anchoredPosition = position;
}

// The still face of the player's character; the catalogue's first character for an unknown one.
const Sprite* FaceOf(int avatarID) {
    // Each missing piece leads to null, and the caller then keeps the sprite the avatar already
    // has.
    auto catalog = TrixSharedConfig::SharedCharacterCatalog();
    if (!catalog || catalog->NumberOfCharacters() == 0) return nullptr;
    auto character = catalog->GetCharacter(avatarID);
    Engine* engine = Engine::TryCurrent();
    if (!character || !engine || character->avatarReference.faceSprite.empty()) return nullptr;
    return engine->Resources().GetSprite(character->avatarReference.faceSprite);
}

}  // namespace

void TrixScorePlayersView::InitializePlayers(const std::vector<TrixPlayer*>& players, TrixGameStyle gameStyle,
                                             int currentKingIndex) {
    for (std::size_t i = 0; i < playerViews.size() && i < players.size(); ++i) {
        const TrixPlayer& p = *players[i];
        if (Image* avatar = playerViews[i].avatar.Get())
            if (const Sprite* face = FaceOf(p.avatarID)) avatar->sprite = face;
        if (Text* n = playerViews[i].nameLabel.Get())
            TextExtensions::SetMultilingualText(*n, p.name, AlignmentType::DontChange);
        if (p.isLocal())
            if (EngineObject* marker = localPlayerIndicator.Get())
                MoveInto(*marker, ColumnContainer(playerViews[i]));
    }
    EngineObject* crown = kingCrown.Get();
    if (!crown) return;
    // The test for a negative index comes before the cast, which would turn -1 into a huge number.
    // Super games show no crown, whatever the index.
    const bool show = gameStyle != TrixGameStyle::Super && currentKingIndex >= 0 &&
                      static_cast<std::size_t>(currentKingIndex) < playerViews.size();
    crown->SetActive(show);
    if (show) MoveInto(*crown, ColumnContainer(playerViews[static_cast<std::size_t>(currentKingIndex)]));
}

void TrixScorePlayersView::SetTeamPlaceholders(const std::vector<TrixPlayer*>& players) {
    const TrixGameAssets* assets = FindTrixGameAssets(gameAssets);
    if (!assets) return;
    const std::vector<const Sprite*>& teamPlayerPlaceholders = assets->teamPlayerPlaceholders;
    for (std::size_t i = 0; i < playerViews.size() && i < players.size(); ++i) {
        // A negative team index becomes a huge number here, fails the range test below and leaves
        // the picture unchanged.
        auto team = static_cast<std::size_t>(players[i]->teamIndex());
        if (Image* ph = playerViews[i].avatarPlaceholder.Get())
            if (team < teamPlayerPlaceholders.size()) ph->sprite = teamPlayerPlaceholders[team];
    }
}

}  // namespace oudiro
