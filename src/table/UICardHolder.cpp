/*
 * Keeps a hand's ordered list of cards and moves widgets in and out of it. AddCards sorts a batch
 * up front and then feeds it to the virtual AddCard, at once or one card per delay step. The
 * delayed steps hold a weak token that expires when the holder dies or PopAllCards replaces it.
 */
#include "table/UICardHolder.h"

#include <algorithm>
#include <stdexcept>

#include "cards/CardListUtility.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "runtime/Routine.h"
#include "sound/SoundBundle.h"
#include "table/UICardWidget.h"

namespace oudiro {

UICardHolder::UICardHolder(RectTransform& cardsParent, Routine* routiner)
    : parent(cardsParent), routiner(routiner) {
    cards.reserve(8);
}

UICardHolder::~UICardHolder() = default;

// Expects a card not yet in the list, as duplicates aren't checked. The card is appended before
// sorting so that the sort includes it.
void UICardHolder::AddCard(UICardWidget& card, bool facingUp, bool isAnimated) {
    if (card.isFacingUp != facingUp) card.FlipImmediately(facingUp);
    card.Object().SetParent(&parent.Object(), true);
    Tweens::Scale(card.Transform(), 1, 0.3f);
    card.SetVisible(true);
    cards.push_back(&card);
    if (autoSortCards) SortCards();
    if (isAnimated) SoundBundle::PlayGlobalSound("CardDeal");
}

void UICardHolder::AddCards(const std::vector<UICardWidget*>& list, bool facingUp, bool animated) {
    std::vector<UICardWidget*> copy = list;
    const bool sorted = autoSortCards;
    if (sorted) {
        PrepareSort(copy);
        std::vector<UICard*> base(copy.begin(), copy.end());
        CardListUtility::SortCards(base, [this](const UICard& x, const UICard& y) {
            return SortCardsComparison(static_cast<const UICardWidget&>(x),
                                       static_cast<const UICardWidget&>(y));
        });
        // The casts back are valid because every pointer in base came from a UICardWidget in copy.
        for (size_t i = 0; i < base.size(); ++i) copy[i] = static_cast<UICardWidget*>(base[i]);
    }
    autoSortBeforeAdding = sorted;
    // The batch is already in order, so sorting after each single card is switched off until the
    // batch is in.
    autoSortCards = false;
    _isAddingCardsAnimated = animated;
    // Hidden until its own AddCard shows it, so waiting cards aren't seen early.
    for (UICardWidget* c : copy) c->SetVisible(false);
    if (!animated) {
        for (UICardWidget* c : copy) AddCard(*c, facingUp, false);
        autoSortCards = sorted;
        SnapCardPositions();
        return;
    }
    std::weak_ptr<bool> token = AliveToken();
    for (size_t k = 0; k < copy.size(); ++k) {
        UICardWidget* c = copy[k];
        LivenessWatch watch = c->Object().Watch();
        auto add = [this, token, c, watch, facingUp] {
            // The token covers the holder and the watch covers the card; either may be gone when
            // the delay ends.
            if (token.expired() || !watch.IsAlive()) return;
            AddCard(*c, facingUp, true);
        };
        const float at = static_cast<float>(k) * perCardDelay;
        if (routiner)
            routiner->Delay(at, add);
        else
            Routine::GlobalDelay(at, add);
    }
    auto done = [this, token, sorted] {
        if (token.expired()) return;
        _isAddingCardsAnimated = false;
        if (sorted) autoSortCards = true;
    };
    // One step after the last card: 13 cards arrive from 0 to 1.8 s and this runs at 1.95 s.
    const float end = static_cast<float>(copy.size()) * perCardDelay;
    if (routiner)
        routiner->Delay(end, done);
    else
        Routine::GlobalDelay(end, done);
}

void UICardHolder::RemoveCard(UICardWidget& card) {
    card.SetVisible(false);
    auto it = std::find(cards.begin(), cards.end(), &card);
    if (it != cards.end()) cards.erase(it);
}

std::vector<UICardWidget*> UICardHolder::PopAllCards() {
    std::vector<UICardWidget*> out;
    out.swap(cards);
    // Cards still on their way in belong to the caller now too: their pending adds are dropped.
    if (_isAddingCardsAnimated) {
        // Replacing the token expires every copy held by delayed steps. That drops the closing
        // step of AddCards too, so its resets are made here by hand.
        alive = std::make_shared<bool>(true);
        _isAddingCardsAnimated = false;
        autoSortCards = autoSortBeforeAdding;
    }
    return out;
}

bool UICardHolder::HasCard(const Card& card) const {
    // A widget without a card matches nothing.
    return std::any_of(cards.begin(), cards.end(), [&](const UICardWidget* c) { return c->card == card; });
}

void UICardHolder::SnapCardPositions() {
    throw std::logic_error("The method or operation is not implemented.");
}

void UICardHolder::SortCards(std::optional<CardSuit>) {
    throw std::logic_error("The method or operation is not implemented.");
}

int UICardHolder::SortCardsComparison(const UICardWidget&, const UICardWidget&) const {
    return 0;
}

// Later entries get higher indices and so draw over earlier ones.
void UICardHolder::SetSiblingOrder(const std::vector<UICardWidget*>& list) const {
    for (size_t i = 0; i < list.size(); ++i) list[i]->Object().SetSiblingIndex(static_cast<int>(i));
}

}  // namespace oudiro
