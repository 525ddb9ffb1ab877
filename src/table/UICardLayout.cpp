/*
 * Turns card reports, pointer state and pile taps into a selection and, through PlaySelectedCard,
 * into one OnCardPlayed call. Selection, drag memory and the current drag are indices into the
 * card list, with -1 for none, so code that changes the list or its order has to reset them.
 * Playing must be enabled anew after each card, and a short time lock after a play blocks new
 * selections and drags.
 */
#include "table/UICardLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "runtime/Routine.h"
#include "table/IPileTouchHandler.h"
#include "table/UICardAnimations.h"
#include "table/UICardWidget.h"
#include "views/LayoutHelpers.h"

namespace oudiro {

namespace {
constexpr float Pi = 3.14159265358979f;
constexpr float FlipStagger = 0.08f;
constexpr float FlipRetry = 0.15f;
constexpr float GrowDuration = 0.55f;
}  // namespace

UICardLayout::UICardLayout(RectTransform& cardsParent, IPileTouchHandler* pile, UICardLayoutSettings settings,
                           Routine* routiner)
    : UICardHolder(cardsParent, routiner), config(settings), _pileTouchHandler(pile) {}

UICardLayout::~UICardLayout() {
    pileTap.Remove();
    // A card may have died with its deck or may report to another layout by now; only live cards
    // still reporting here are released.
    for (auto& [c, watch] : owned)
        if (watch.IsAlive() && c->CardEvents() == this) c->DeregisterCardEvents();
}

double UICardLayout::Now() {
    Engine* engine = Engine::TryCurrent();
    // Without an engine the time stays 0, which leaves the initial selection lock of 0 open.
    return engine ? engine->GameTime() : 0;
}

int UICardLayout::IndexOf(const UICardWidget& card) const {
    auto it = std::find(cards.begin(), cards.end(), &card);
    return it == cards.end() ? -1 : static_cast<int>(it - cards.begin());
}

void UICardLayout::SetPlayingEnabled(bool value) {
    // Returning on an unchanged value keeps a repeated enable from subscribing to the pile twice.
    if (value == _isPlayingEnabled) return;
    _isPlayingEnabled = value;
    if (!_pileTouchHandler) return;
    if (value)
        pileTap = _pileTouchHandler->onPileTouched().Add([this] { PlaySelectedCard(); });
    else
        pileTap.Remove();
}

bool UICardLayout::HasCardSelected() const {
    return selectedCardIndex != -1 && selectedCardIndex >= 0 &&
           selectedCardIndex < static_cast<int>(cards.size());
}

UICardWidget& UICardLayout::SelectedCard() const {
    if (selectedCardIndex < 0 || selectedCardIndex >= static_cast<int>(cards.size()))
        throw std::out_of_range(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    return *cards[static_cast<size_t>(selectedCardIndex)];
}

void UICardLayout::AddCard(UICardWidget& card, bool facingUp, bool isAnimated) {
    UICardHolder::AddCard(card, facingUp, isAnimated);
    if (card.card) {
        // Cards that arrive after SetEnabledCards still follow its list; with no list stored,
        // every card is enabled.
        const bool enabled =
            !tempEnabledCards || std::find(tempEnabledCards->begin(), tempEnabledCards->end(), *card.card) !=
                                     tempEnabledCards->end();
        card.SetEnabledForPlaying(enabled);
    }
    if (isAnimated) {
        card.Transform().sizeDelta = {0, 0};
        UICardAnimations::DoScale(card, config.cardSize(), GrowDuration).SetEase(Ease::OutQuad);
    } else {
        card.Transform().sizeDelta = config.cardSize();
    }
    if (enableCardInteraction) {
        card.RegisterForCardEvents(this);
        // A card added again keeps its single watch entry.
        if (std::none_of(owned.begin(), owned.end(), [&](const auto& o) { return o.first == &card; }))
            owned.emplace_back(&card, card.Object().Watch());
    }
}

void UICardLayout::RemoveCard(UICardWidget& card) {
    // Looked up before the base class erases the card, after which its index could not be found.
    const int index = IndexOf(card);
    if (index != -1 && index == draggedCardIndex) draggedCardIndex = -1;
    UICardHolder::RemoveCard(card);
    if (enableCardInteraction) {
        card.DeregisterCardEvents();
        std::erase_if(owned, [&](const auto& o) { return o.first == &card; });
        if (card.isSelected) {
            selectedCardIndex = -1;
            card.isSelected = false;
        }
    }
    if (autoSortCards) {
        std::weak_ptr<bool> token = AliveToken();
        // The re-sort comes 0.8 s later, and the token skips it if the holder has died or its
        // cards were popped.
        Routine::GlobalDelay(resortDelay, [this, token] {
            if (!token.expired()) SortCards();
        });
    }
}

void UICardLayout::SortCards(std::optional<CardSuit> trump) {
    // The selected index would point at another card once the order changes.
    DeselectSelectedCard();
    UICardHolder::SortCards(trump);
}

void UICardLayout::SetEnabledCards(const std::vector<Card>& enabled) {
    tempEnabledCards = enabled;
    for (UICardWidget* c : cards)
        c->SetEnabledForPlaying(c->card &&
                                std::find(enabled.begin(), enabled.end(), *c->card) != enabled.end());
    // A single playable card is preselected, so a pile tap can play it at once: if only the third
    // card is enabled, the index becomes 2. The card's isSelected flag is not set.
    if (enabled.size() == 1) {
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i]->card == enabled.front()) selectedCardIndex = static_cast<int>(i);
    }
}

// Leaves tempEnabledCards alone, so cards added later still follow the stored list.
void UICardLayout::EnableAllCards(bool enabled) {
    for (UICardWidget* c : cards) c->SetEnabledForPlaying(enabled);
}

UICardWidget* UICardLayout::PlayCard(const Card& card) {
    for (UICardWidget* c : cards) {
        if (c->card == card) {
            // Removal erases from the list being looped over, so the loop must end here. The
            // returned widget is hidden and no longer in the hand.
            RemoveCard(*c);
            return c;
        }
    }
    return nullptr;
}

void UICardLayout::SelectFirstCard() {
    // Not checked against the list; with an empty hand HasCardSelected still answers false.
    selectedCardIndex = 0;
    lastSelectedDragCardIndex = -1;
    draggedCardIndex = -1;
}

// Sets the index only, not the card's isSelected flag, so GetSelectedCards doesn't report a card
// chosen this way.
void UICardLayout::SelectCard(const Card& card) {
    selectedCardIndex = -1;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i]->card == card) {
            selectedCardIndex = static_cast<int>(i);
            break;
        }
    }
    lastSelectedDragCardIndex = -1;
    draggedCardIndex = -1;
}

void UICardLayout::DeselectSelectedCard() {
    if (HasCardSelected()) {
        UICardWidget& c = SelectedCard();
        c.isSelected = false;
        OnDeselectCard(c);
        // Has to follow OnDeselectCard, which stores the card for a renewed drag; a deliberate
        // deselect must not leave that memory behind.
        lastSelectedDragCardIndex = -1;
    }
    selectedCardIndex = -1;
}

void UICardLayout::PlaySelectedCard() {
    if (!_isPlayingEnabled || !HasCardSelected() || !SelectedCard().isEnabledForPlaying() || !OnCardPlayed)
        return;
    disableSelectionUntil = Now() + playSelectionLock;
    // Copied: the handler may replace or clear the callback.
    std::function<void()> played = OnCardPlayed;
    // Called while the selection still stands, since the handler reads SelectedCard. Playing and
    // the indices are reset afterwards.
    played();
    SetPlayingEnabled(false);
    selectedCardIndex = -1;
    lastSelectedDragCardIndex = -1;
    draggedCardIndex = -1;
}

// Lets a press on a selected card turn into a drag. With card 3 selected, the press remembers 3;
// if the card then reports a deselect while the pointer is held, 3 is selected again and dragged.
// Release forgets it and ends the drag.
void UICardLayout::DragUpdate() {
    if (!isSelectionEnabled) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    const Input& input = engine->GetInput();
    if (input.GetPointerDown()) {
        if (HasCardSelected()) lastSelectedDragCardIndex = selectedCardIndex;
    } else if (input.GetPointerUp()) {
        if (lastSelectedDragCardIndex != -1) {
            lastSelectedDragCardIndex = -1;
            StopDraggingCard();
        }
    } else if (input.GetPointer()) {
        if (lastSelectedDragCardIndex != -1 && Now() >= disableSelectionUntil && !HasCardSelected() &&
            lastSelectedDragCardIndex < static_cast<int>(cards.size())) {
            selectedCardIndex = lastSelectedDragCardIndex;
            cards[static_cast<size_t>(selectedCardIndex)]->isSelected = true;
            DragSelectedCard();
        }
    }
}

// Does not clear draggedCardIndex; OnDropCard does that, and until then OnWillSelectCard refuses
// new selections.
void UICardLayout::StopDraggingCard() {
    if (draggedCardIndex >= 0 && draggedCardIndex < static_cast<int>(cards.size()))
        cards[static_cast<size_t>(draggedCardIndex)]->EndDragging();
    lastSelectedDragCardIndex = -1;
}

void UICardLayout::DragSelectedCard() {
    draggedCardIndex = selectedCardIndex;
    if (HasCardSelected()) SelectedCard().StartDragging();
}

void UICardLayout::GetSelectedCards(std::vector<Card>& out) const {
    out.clear();
    for (const UICardWidget* c : cards)
        if (c->isSelected && c->card) out.push_back(*c->card);
}

void UICardLayout::FlipAllCards(bool faceUp) {
    for (UICardWidget* c : cards) c->FlipImmediately(faceUp);
}

void UICardLayout::FlipAllCardsAnimated(bool faceUp) {
    for (size_t i = 0; i < cards.size(); ++i)
        cards[i]->FlipAnimated(faceUp, static_cast<float>(i) * FlipStagger, true);
    // Cards still arriving would miss this flip, so it repeats every 0.15 s until the animated add
    // is over.
    if (_isAddingCardsAnimated) {
        std::weak_ptr<bool> token = AliveToken();
        Routine::GlobalDelay(FlipRetry, [this, token, faceUp] {
            if (!token.expired()) FlipAllCardsAnimated(faceUp);
        });
    }
}

void UICardLayout::AutoScaleCardsByDevice() {
    config.globalScale = Loomwork::AspectCanvasScaler::DeviceSpecificScale();
}

// Has no geometry of its own, but lets SnapCardPositions, and so an unanimated AddCards, run
// without the plain holder's exception.
void UICardLayout::UpdateLayout(bool) {}

// Turning (3, 1) about (1, 1) by 90 degrees gives d = (2, 0) and the result (1, 3).
Vector2 UICardLayout::RotateAroundPoint(Vector2 point, Vector2 rotationPoint, float angle) {
    const float a = angle * Pi / 180;
    const float c = std::cos(a), s = std::sin(a);
    const Vector2 d = point - rotationPoint;
    return {rotationPoint.x + d.x * c - d.y * s, rotationPoint.y + d.x * s + d.y * c};
}

bool UICardLayout::OnWillSelectCard(UICardWidget& card) {
    // Refused for the only card in the hand, during a drag, and for 0.35 s after a play.
    if (cards.size() == 1 || draggedCardIndex != -1 || Now() < disableSelectionUntil) return false;
    // Comes before the new index is stored, because deselecting sets the index to -1.
    DeselectSelectedCard();
    selectedCardIndex = IndexOf(card);
    return true;
}

void UICardLayout::OnDeselectCard(UICardWidget& card) {
    // Remembered so that DragUpdate can pick the card up again while the pointer is held.
    lastSelectedDragCardIndex = IndexOf(card);
    selectedCardIndex = -1;
}

void UICardLayout::OnDropCard(UICardWidget&) {
    // Cleared before any check, so a drop that plays nothing still ends the drag and allows new
    // selections.
    draggedCardIndex = -1;
    if (!_isPlayingEnabled || !HasCardSelected() || !SelectedCard().isEnabledForPlaying() || !OnCardPlayed)
        return;
    if (!_pileTouchHandler) return;
    // The canvas's world space is screen pixels: the card's world position is its screen point.
    const Vector2 screenPoint = SelectedCard().Transform().WorldPosition();
    if (_pileTouchHandler->pileAreaTransform().ContainsWorldPoint(screenPoint)) PlaySelectedCard();
}

void UICardLayout::OnSwipePlayCard(UICardWidget&) {
    // Plays the selected card whichever card reported the swipe; PlaySelectedCard does the checks.
    PlaySelectedCard();
}

}  // namespace oudiro
