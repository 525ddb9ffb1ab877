/*
 * Builds a card for each toggle and sorts the tapped cards into four hands, using the toggle
 * image's color as the record of who holds a card. The number of assigned cards and the
 * confirmation flags together decide which hand is open. Start labels and subscribes the toggles,
 * then binds the buttons; confirming the fourth hand lets the last button hide the view.
 */
#include "devscenes/TrixAICardsAssignView.h"

#include <algorithm>

#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Green, blue, yellow and magenta, indexed by hand. They must differ from each other and from
// Unassigned, because OnCardToggled compares them to find a card's owner.
const std::array<Color, 4> TrixAICardsAssignView::HandColors = {
    Color{0, 1, 0, 1}, Color{0, 0, 1, 1}, Color{1, 0.92156863f, 0.015686275f, 1}, Color{1, 0, 1, 1}};

namespace {
// Hearts, spades, diamonds, clubs: the same order as the rows in setup and the suit numbers cast
// there.
constexpr const char* suitSymbols[] = {"\u2665", "\u2660", "\u2666", "\u2663"};

Image* ImageOf(Toggle* toggle) {
    return toggle ? toggle->Object().GetComponent<Image>() : nullptr;
}
}  // namespace

void TrixAICardsAssignView::Start() {
    View::Start();
    EngineLog::Log("Assigned cards: " + std::to_string(CardTogglesCustomSelectedList.size()));
    isPlayerCardsConfirmed = {};
    setup();
    // A button whose reference is empty is skipped. The subscriptions are kept in subs, so they
    // last as long as the view holds them.
    auto bind = [this](const WeakRef<Button>& button, void (TrixAICardsAssignView::*handler)()) {
        if (Button* b = button.Get())
            subs.emplace_back(b->onClick.Add([this, handler] { (this->*handler)(); }));
    };
    bind(player1ConfirmButton, &TrixAICardsAssignView::onPlayer1CardsConfirm);
    bind(player2ConfirmButton, &TrixAICardsAssignView::onPlayer2CardsConfirm);
    bind(player3ConfirmButton, &TrixAICardsAssignView::onPlayer3CardsConfirm);
    bind(player4ConfirmButton, &TrixAICardsAssignView::onPlayer4CardsConfirm);
    bind(confirmButton, &TrixAICardsAssignView::onClickConfirm);
}

void TrixAICardsAssignView::initFunc(const TrixOptions& theOptions, bool autoPlayParam, bool autoCallParam) {
    options = theOptions;
    autoPlay = autoPlayParam;
    autoCall = autoCallParam;
}

void TrixAICardsAssignView::setup() {
    CardTogglesCustom.clear();
    CardTogglesCustomSelectedList.clear();
    const std::vector<WeakRef<oudiro::Toggle>>* rows[] = {&Player1Cards, &Player2Cards, &Player3Cards,
                                                          &Player4Cards};
    for (int suit = 0; suit < 4; ++suit) {
        const auto& row = *rows[suit];
        // A row shorter than 13 yields fewer cards, and an empty reference skips only its own
        // rank.
        for (int rank = 0; rank < 13 && rank < static_cast<int>(row.size()); ++rank) {
            oudiro::Toggle* toggle = row[static_cast<std::size_t>(rank)].Get();
            if (!toggle) continue;
            const Card card(static_cast<CardRank>(rank), static_cast<CardSuit>(suit));
            if (Text* label = toggle->Object().GetComponentInChildren<Text>()) {
                label->SetText(Card::GetRankString(card.Rank) + " " + suitSymbols[suit]);
                const bool red = card.Suit == CardSuit::Hearts || card.Suit == CardSuit::Diamonds;
                label->color = red ? Color{1, 0, 0, 1} : Color{0, 0, 0, 1};
            }
            CardTogglesCustom[card] = toggle;
            // Switched off silently, so that preparing the toggles raises no change event.
            toggle->SetIsOnWithoutNotify(false);
            subs.emplace_back(toggle->onValueChanged.Add([this, card](bool on) { OnCardToggled(card, on); }));
        }
    }
}

// The count picks the hand, and the previous hand's confirmation unlocks it. With 12 cards hand 0
// is open; with 13 the result is -1 until hand 0 is confirmed, then 1.
int TrixAICardsAssignView::OpenHand() const {
    // Read again before each later range, as the hands open one after the other.
    if (CardTogglesCustomSelectedList.size() <= 12) return 0;
    const std::size_t n = CardTogglesCustomSelectedList.size();
    if (n >= 13 && n <= 25 && isPlayerCardsConfirmed[0]) return 1;
    if (n >= 26 && n <= 38 && isPlayerCardsConfirmed[1]) return 2;
    if (n >= 39 && isPlayerCardsConfirmed[2]) return 3;
    return -1;
}

void TrixAICardsAssignView::OnCardToggled(const Card& card, bool on) {
    // Only a change to on moves a card; a change to off leaves the hands as they are.
    if (!on) return;
    const int hand = OpenHand();
    if (hand < 0) return;
    auto it = CardTogglesCustom.find(card);
    Image* image = it == CardTogglesCustom.end() ? nullptr : ImageOf(it->second);
    if (!image) return;
    const Color own = HandColors[static_cast<std::size_t>(hand)];
    // White joins the open hand and its own color leaves it. A card in another hand's color
    // matches neither branch and stays put. The color, the overall list and both per-hand
    // collections must change together.
    if (image->color == Unassigned) {
        image->color = own;
        CardTogglesCustomSelectedList.push_back(card);
        PlayerSelectedCards[static_cast<std::size_t>(hand)][card] = it->second;
        PlayerSelectedCardsList[static_cast<std::size_t>(hand)].push_back(card);
    } else if (image->color == own) {
        image->color = Unassigned;
        std::erase(CardTogglesCustomSelectedList, card);
        PlayerSelectedCards[static_cast<std::size_t>(hand)].erase(card);
        std::erase(PlayerSelectedCardsList[static_cast<std::size_t>(hand)], card);
    }
}

void TrixAICardsAssignView::ConfirmHand(int hand) {
    // The total must match exactly: hand 1 needs 26 cards in all, so pressing its button at 25
    // does nothing.
    if (CardTogglesCustomSelectedList.size() == static_cast<std::size_t>(13 * (hand + 1)))
        isPlayerCardsConfirmed[static_cast<std::size_t>(hand)] = true;
}

void TrixAICardsAssignView::onClickConfirm() {
    if (isPlayerCardsConfirmed[3]) Hide();
}

}  // namespace oudiro
