#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "appservices/Preferences.h"
#include "cards/Card.h"
#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "table/GameAssets.h"
#include "table/UICardAnimations.h"
#include "table/UICardWidget.h"
#include "table/UIDeckConfig.h"
#include "table/UIShinyCard.h"

namespace oudiro {

// Hands out the table's cards from a first-in first-out pool and takes them back; each card gets
// the face of its value from the card-front design the player chose (fixed on first use). Cards
// are made on demand ("UICard" objects under the deck) and never destroyed by the pool.
//
//   UICardWidget& c = deck.GetUICard(origin, Card(CardRank::Ace, CardSuit::Hearts));
//   ...
//   deck.ResetAllCards();  // every card handed out since the last reset back in the pool
template <class T>
class UIDeckBase : public Component {
public:
    static constexpr size_t InitialCapacity = 52;

    // The designs; the global cache's GameAssets when not set.
    WeakRef<GameAssets> gameAssets;

    UIDeckConfig* deckConfig() {
        if (UIDeckConfig* d = chosen.Get()) return d;
        GameAssets* assets = gameAssets.Get() ? gameAssets.Get() : GameAssets::Find();
        if (!assets) return nullptr;
        chosen = MakeWeak(assets->GetDeckConfig(Preferences::Instance().currentCardFront));
        return chosen.Get();
    }
    const Sprite* GetCardSprite(const Card& card) {
        UIDeckConfig* d = deckConfig();
        return d ? d->GetCardSprite(card) : nullptr;
    }

    T& GetUICard(const std::optional<Card>& card = std::nullopt) {
        T* c = nullptr;
        while (!c && !pooledCards.empty()) {
            if (pooledCards.front().watch.IsAlive()) c = pooledCards.front().card;
            pooledCards.pop_front();
        }
        if (!c) {
            EngineObject& o = Object().GetScene().CreateObject("UICard", &Object());
            o.Transform().SetWorldPosition(Transform().WorldPosition());
            c = &o.AddComponent<T>();
        }
        if (card) c->SetCard(card, GetCardSprite(*card));
        activeCards.push_back({c, c->Object().Watch()});
        return *c;
    }
    T& GetUICard(Vector2 worldSpaceOrigin, const std::optional<Card>& card) {
        T& c = GetUICard(card);
        c.Transform().SetWorldPosition(worldSpaceOrigin);
        c.SetWorldEuler({0, 0, 0});
        c.Transform().sizeDelta = {0, 0};
        return c;
    }
    std::vector<T*> GetAnyUICards(Vector2 worldSpaceOrigin, int count) {
        std::vector<T*> out;
        for (int i = 0; i < count; ++i) out.push_back(&GetUICard(worldSpaceOrigin, std::nullopt));
        return out;
    }
    std::vector<T*> GetUICards(Vector2 worldSpaceOrigin, const std::vector<Card>& cards) {
        std::vector<T*> out;
        for (const Card& c : cards) out.push_back(&GetUICard(worldSpaceOrigin, c));
        return out;
    }
    T* FindUICard(CardRank rank, CardSuit suit) const {
        for (const Entry& e : activeCards)
            if (e.watch.IsAlive() && e.card->card && e.card->card->Equals(rank, suit)) return e.card;
        return nullptr;
    }

    virtual void PoolUICard(T& card) {
        card.Object().SetParent(&Object(), true);
        for (const Entry& e : pooledCards)
            if (e.card == &card) return;
        pooledCards.push_back({&card, card.Object().Watch()});
    }
    void ReturnUICard(T& card) { PoolUICard(card); }
    template <class Seq>
    void ReturnUICards(const Seq& cards) {
        for (auto* c : cards) {
            c->SetColor(Color{1, 1, 1, 1});
            PoolUICard(*c);
        }
    }
    void ResetAllCards() {
        UICardAnimations::DoKillAllTweens();
        while (!activeCards.empty()) {
            const Entry e = activeCards.front();
            activeCards.pop_front();
            if (e.watch.IsAlive()) PoolUICard(*e.card);
        }
    }

    // The idle cards, oldest first, and every card handed out since the last reset.
    std::vector<T*> PooledCards() const { return Live(pooledCards); }
    std::vector<T*> ActiveCards() const { return Live(activeCards); }

private:
    // Cards live under hands and the pile while handed out: one destroyed there is passed over.
    struct Entry {
        T* card;
        LivenessWatch watch;
    };
    static std::vector<T*> Live(const std::deque<Entry>& list) {
        std::vector<T*> out;
        for (const Entry& e : list)
            if (e.watch.IsAlive()) out.push_back(e.card);
        return out;
    }

    WeakRef<UIDeckConfig> chosen;
    std::deque<Entry> pooledCards;
    std::deque<Entry> activeCards;
};

// The deck of plain cards.
class UIDeck : public UIDeckBase<UICardWidget> {};

// The deck of shiny cards: a card back in the pool has its shine switched off.
class UIShinyDeck : public UIDeckBase<UIShinyCard> {
public:
    void PoolUICard(UIShinyCard& card) override {
        card.SetShinynessEnabled(false);
        card.EnableShineMaterial(false);
        UIDeckBase<UIShinyCard>::PoolUICard(card);
    }

protected:
    void OnDestroy() override;
};

}  // namespace oudiro
