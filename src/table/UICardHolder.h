#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cards/Card.h"

namespace oudiro {

class RectTransform;
class Routine;
class UICardWidget;

// A hand's list of cards, added one after another (staggered when animated). The list order is
// the drawing order. The cards belong to the deck; the holder only refers to them. A plain holder
// has neither order nor geometry: sorting and snapping are for the layouts.
class UICardHolder {
public:
    static constexpr float perCardDelay = 0.15f;

    UICardHolder(RectTransform& cardsParent, Routine* routiner);
    virtual ~UICardHolder();
    UICardHolder(const UICardHolder&) = delete;
    UICardHolder& operator=(const UICardHolder&) = delete;

    bool autoSortCards = false;

    virtual void AddCard(UICardWidget& card, bool facingUp, bool isAnimated);
    void AddCards(const std::vector<UICardWidget*>& cards, bool facingUp, bool animated);
    // Hides the card and takes it out of the list.
    virtual void RemoveCard(UICardWidget& card);
    std::vector<UICardWidget*> PopAllCards();
    bool HasCard(const Card& card) const;
    // Not implemented by a plain holder (std::logic_error).
    virtual void SnapCardPositions();
    virtual void SortCards(std::optional<CardSuit> trump = std::nullopt);
    virtual int SortCardsComparison(const UICardWidget& x, const UICardWidget& y) const;

    const std::vector<UICardWidget*>& uicards() const { return cards; }
    RectTransform& cardsParent() const { return parent; }
    bool isAddingCardsAnimated() const { return _isAddingCardsAnimated; }

protected:
    // Brings shared sort state up to date for these cards before they are compared.
    virtual void PrepareSort(const std::vector<UICardWidget*>&) {}
    // Dies with the holder: delayed steps check it first.
    std::weak_ptr<bool> AliveToken() const { return alive; }
    void SetSiblingOrder(const std::vector<UICardWidget*>& list) const;

    std::vector<UICardWidget*> cards;
    RectTransform& parent;
    Routine* routiner;
    bool _isAddingCardsAnimated = false;

private:
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool autoSortBeforeAdding = false;
};

}  // namespace oudiro
