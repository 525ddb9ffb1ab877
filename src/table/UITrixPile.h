#pragma once

#include <vector>

#include "cards/Card.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "table/IPileTouchHandler.h"

namespace oudiro {

class UICardWidget;
class UITrixPlayer;

// The middle of the table: the current trick, each card in its seat's slot, or in a Trix deal
// the four suit columns built out from their jacks. It is also where the local hand drops and
// taps its selected card (IPileTouchHandler).
//
//   pile.AddCard(card, seat, localSeat, true, false, game.IsTrixGame());
//   auto taken = pile.PopAllCards();
//   pile.AnimateCardsOut(taken, winnerSeat, true);
class UITrixPile : public Component, public IPileTouchHandler, public IPointerClickHandler {
public:
    // Cards and the seats that played them, in step.
    struct CardPlays {
        std::vector<UICardWidget*> cards;
        std::vector<UITrixPlayer*> players;

        UICardWidget* LastUICard() const { return cards.empty() ? nullptr : cards.back(); }
        UITrixPlayer* LastUIPlayer() const { return players.empty() ? nullptr : players.back(); }
        bool Empty() const { return cards.empty(); }
        void Clear() {
            cards.clear();
            players.clear();
        }
    };

    struct StandardPile {
        static constexpr Vector2 cardScale{186, 221};
        // Slot 0 the local player's, slot k the k-th seat after it in seat order.
        std::vector<WeakRef<EngineObject>> cardTransforms;
        CardPlays cardPlays;

        static int SlotOf(int seatIndex, int localPlayerIndex) {
            return ((seatIndex + 4 - localPlayerIndex) % 4 + 4) % 4;
        }
    };

    struct TrixPile {
        static constexpr float trixStackSpacing = 56;
        // One column per suit (hearts, spades, diamonds, clubs), highest rank first.
        struct SuitPile {
            WeakRef<EngineObject> pileTransform;
            CardPlays cardPlays;
        };
        std::vector<SuitPile> piles = std::vector<SuitPile>(4);
        // The layout's cards in the order they were added, so the last one can be taken back.
        CardPlays addOrder;

        UICardWidget* LastUICard() const { return addOrder.LastUICard(); }
        UITrixPlayer* LastUIPlayer() const { return addOrder.LastUIPlayer(); }
        // Where card k of a column of m cards rests.
        static float ColumnY(int k, int m);
        // Puts the card in rank order; throws std::invalid_argument "Could not add …" when it fits
        // neither end.
        static void AddSorted(CardPlays& column, UICardWidget& card, UITrixPlayer* player);
    };

    StandardPile standardPile;
    TrixPile trixPile;
    WeakRef<EngineObject> pilePlayArea;

    void AddCard(UICardWidget& card, UITrixPlayer* uiplayer, int localPlayerIndex, bool animated,
                 bool isSpecialCard, bool isTrix);
    // Takes back the last card shown (trick or layout). Throws std::out_of_range when empty.
    void PopLastCard(bool isTrixGame, UICardWidget*& card, UITrixPlayer*& uiplayer);
    std::vector<UICardWidget*> PopAllCards();
    void AnimateCardsOut(const std::vector<UICardWidget*>& cards, UITrixPlayer* targetPlayer, bool animated);

    UICardWidget* LastUICard() const;
    UITrixPlayer* LastUIPlayer() const;
    bool isCurrentlyTrix = false;

    RectTransform& pileAreaTransform() override;
    Event<>& onPileTouched() override { return pileTouched; }
    void OnPointerClick(const PointerEventData&) override { pileTouched.Invoke(); }

private:
    void AddStandardCard(UICardWidget& card, UITrixPlayer* uiplayer, int localPlayerIndex, bool animated,
                         bool isSpecialCard);
    void AddTrixCard(UICardWidget& card, UITrixPlayer* uiplayer, bool animated);
    void LayColumn(TrixPile::SuitPile& column, bool animated);
    Tween AnimatePlayerCard(EngineObject& parent, UITrixPlayer* uiplayer, UICardWidget& card,
                            bool isSpecialCard, float scaleModifier);

    Event<> pileTouched;
};

}  // namespace oudiro
