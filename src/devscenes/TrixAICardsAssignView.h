#pragma once

#include <array>
#include <map>
#include <vector>

#include "cards/Card.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "trix/rules/TrixOptions.h"
#include "views/View.h"

namespace oudiro {

// A developer view that deals by hand: 52 card toggles in four rows (hearts, spades, diamonds,
// clubs, each from two to ace), tapped into four hands of 13, one hand after the other, each
// confirmed when its thirteen are in.
class TrixAICardsAssignView : public Loomwork::View {
public:
    static constexpr std::array<const char*, 15> CardNums = {
        "Num2",  "Num3", "Num4",  "Num5", "Num6", "Num7",       "Num8",    "Num9",
        "Num10", "Jack", "Queen", "King", "Ace",  "BlackJoker", "RedJoker"};
    static constexpr std::array<const char*, 5> CardSuitsSymbols = {"Hearts", "Spades", "Diamonds", "Clubs",
                                                                    "Jokers"};
    static const std::array<Color, 4> HandColors;
    static constexpr Color Unassigned{1, 1, 1, 1};

    std::vector<WeakRef<oudiro::Toggle>> Player1Cards, Player2Cards, Player3Cards, Player4Cards;
    WeakRef<Button> player1ConfirmButton, player2ConfirmButton, player3ConfirmButton, player4ConfirmButton;
    WeakRef<Button> confirmButton;

    std::map<Card, oudiro::Toggle*> CardTogglesCustom;
    std::vector<Card> CardTogglesCustomSelectedList;
    std::array<std::map<Card, oudiro::Toggle*>, 4> PlayerSelectedCards;
    std::array<std::vector<Card>, 4> PlayerSelectedCardsList;
    std::array<bool, 4> isPlayerCardsConfirmed{};
    TrixOptions options;
    bool autoPlay = false;
    bool autoCall = false;

    void initFunc(const TrixOptions& theOptions, bool autoPlayParam, bool autoCallParam);
    void setup();
    void onPlayer1CardsConfirm() { ConfirmHand(0); }
    void onPlayer2CardsConfirm() { ConfirmHand(1); }
    void onPlayer3CardsConfirm() { ConfirmHand(2); }
    void onPlayer4CardsConfirm() { ConfirmHand(3); }
    void onClickConfirm();
    // A toggle turned on: the card joins or leaves the hand open for assignment.
    void OnCardToggled(const Card& card, bool on);

protected:
    void Start() override;

private:
    void ConfirmHand(int hand);
    // The hand open for assignment by the count of assigned cards; -1 for none.
    int OpenHand() const;

    std::vector<ScopedSubscription> subs;
};

}  // namespace oudiro
