/*
 * Turns plays into card movement on a test table: a play takes the card's widget out of its seat's
 * hand and puts it on the pile, and the end of a trick sends the pile to its winner. With a game
 * bound, the game's events call ShowPlay and TakeTrick, and the local hand's callback only passes
 * the chosen card on. Without one, Start builds four players of its own and that callback runs the
 * whole trick on delays. Both ways fill the seat list through InitializeSeats, which Deal depends
 * on.
 */
#include "table/TrixTableTestDriver.h"

#include <exception>
#include <string>

#include "appservices/Configs.h"
#include "visuals/CardBackConfig.h"

#include "runtime/Routine.h"
#include "trix/driver/ITrixHandler.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

// A fixed, well mixed deal: the 52 cards taken with a stride of 7, dealt round the table.
std::vector<std::vector<Card>> FixedDeal() {
    std::vector<Card> deck;
    for (int s = 0; s < 4; ++s)
        for (int r = static_cast<int>(CardRank::Num2); r <= static_cast<int>(CardRank::Ace); ++r)
            deck.emplace_back(static_cast<CardRank>(r), static_cast<CardSuit>(s));
    std::vector<std::vector<Card>> hands(4);
    // The stride shares no factor with 52, so the walk takes each card once. Card i goes to hand i
    // % 4: i = 4 takes deck[28] and i = 8 takes deck[56 % 52] = deck[4], both for hand 0.
    for (std::size_t i = 0; i < deck.size(); ++i) hands[i % 4].push_back(deck[(i * 7) % deck.size()]);
    return hands;
}

}  // namespace

// Looks up handler, seat and layout on each call and gives null when one is absent, so callers
// test the result instead of keeping it.
UITrixCardLayout* TrixTableTestDriver::LocalHand() const {
    UITrixPlayerHandler* h = playerHandler.Get();
    UITrixPlayer* seat = h ? h->LocalPlayer() : nullptr;
    return seat ? seat->trixCardLayout() : nullptr;
}

void TrixTableTestDriver::Start() {
    if (!game && dealOnStart) PlayLocallyOwnGame();
}

// The subscriptions and the hand's callback capture this driver, so both are dropped before it
// goes.
void TrixTableTestDriver::OnDestroy() {
    subscriptions.clear();
    if (UITrixCardLayout* hand = LocalHand()) hand->OnCardPlayed = nullptr;
}

// Keeps plain pointers, so the players' owner, a game or ownPlayers, has to outlive the use of
// this list.
void TrixTableTestDriver::InitializeSeats(const std::vector<Player*>& seats) {
    players = seats;
    UITrixPlayerHandler* h = playerHandler.Get();
    if (!h) return;
    UITrixPlayerConfig fallback;
    h->Initialize(players, false, playerConfig ? *playerConfig.Get() : fallback, pile.Get(), {});
    for (Player* p : players)
        if (p->isLocal()) h->UpdatePlayer(p);
    for (Player* p : players)
        if (!p->isLocal()) h->UpdatePlayer(p);
}

void TrixTableTestDriver::Deal() {
    UITrixPlayerHandler* h = playerHandler.Get();
    UIDeck* d = deck.Get();
    if (!h || !d) return;
    const CardBackConfig* backs = cardBacks.Get();
    if (!backs) try {
            backs = &Configs::CardBackConfig();
        } catch (const std::exception&) {
            // Without the card backs the cards keep the back they have.
        }
    for (Player* p : players) {
        UITrixPlayer* seat = (*h)[*p];
        UITrixCardLayout* hand = seat ? seat->trixCardLayout() : nullptr;
        if (!hand) continue;
        std::vector<Card> cards(p->cards.begin(), p->cards.end());
        const Vector2 origin = seat->Transform().WorldPosition();
        std::vector<UICardWidget*> widgets = d->GetUICards(origin, cards);
        for (UICardWidget* w : widgets) w->LoadBackSprite(backs);
        // Added without animation, so the whole hand is in place when SortCards runs; an animated
        // add would still be delivering cards.
        hand->AddCards(widgets, p->isLocal(), false);
        hand->SortCards();
        if (p->isLocal()) hand->isSelectionEnabled = true;
    }
}

void TrixTableTestDriver::ShowPlay(Player& player, const Card& card) {
    UITrixPlayerHandler* h = playerHandler.Get();
    UITrixPile* p = pile.Get();
    if (!h || !p) return;
    UITrixPlayer* seat = (*h)[player];
    if (!seat) return;
    // PlayCard takes the widget out of the hand. When the hand doesn't hold the card it gives
    // null, and the deck supplies a widget at the seat's position instead.
    UICardWidget* widget = seat->cardLayout() ? seat->cardLayout()->PlayCard(card) : nullptr;
    if (!widget && deck) widget = &deck->GetUICard(seat->Transform().WorldPosition(), card);
    if (!widget) return;
    const bool trix = game && game->IsTrixGame();
    p->AddCard(*widget, seat, h->localPlayerIndex, !(game && game->IsReverting()), false, trix);
    h->EnablePlayerTurn(dynamic_cast<TrixPlayer*>(&player), false, std::nullopt, false);
}

// A null winner, as when the eating player doesn't cast to Player in Bind, leaves the pile as it
// is.
void TrixTableTestDriver::TakeTrick(Player* winner) {
    UITrixPlayerHandler* h = playerHandler.Get();
    UITrixPile* p = pile.Get();
    if (!h || !p || !winner) return;
    const std::vector<UICardWidget*> cards = p->PopAllCards();
    p->AnimateCardsOut(cards, (*h)[*winner], true);
}

// Clearing the subscriptions first keeps a second call from answering events twice. The game is
// held by plain pointer and must outlive the binding.
void TrixTableTestDriver::Bind(ITrixHandler& theGame) {
    game = &theGame;
    subscriptions.clear();
    std::vector<Player*> seats;
    for (TrixPlayer* p : game->Players()) seats.push_back(p);
    InitializeSeats(seats);

    subscriptions.emplace_back(
        game->OnPlayerWillPlay().Add([this](TrixPlayer* player, const CardBundle& playable) {
            UITrixPlayerHandler* h = playerHandler.Get();
            if (!h || !player) return;
            h->EnablePlayerTurn(player, true, std::nullopt, false);
            if (!player->isLocal()) return;
            if (UITrixCardLayout* hand = LocalHand()) {
                hand->SetEnabledCards(std::vector<Card>(playable.begin(), playable.end()));
                // PlaySelectedCard turns playing off after each card, so every local turn has to
                // turn it on again.
                hand->SetPlayingEnabled(true);
            }
        }));
    subscriptions.emplace_back(
        game->OnPlayerDidPlay().Add([this](TrixPlayer* player, const Card& card, PlaySource) {
            if (player) ShowPlay(*player, card);
        }));
    subscriptions.emplace_back(game->OnGattaDidEnd().Add(
        [this](const Eat& eat) { TakeTrick(dynamic_cast<Player*>(eat.GetEatingPlayer())); }));
    if (UITrixCardLayout* hand = LocalHand())
        hand->OnCardPlayed = [this] {
            UITrixCardLayout* h = LocalHand();
            if (!h || !h->HasCardSelected() || !game) return;
            // No widget moves here: the card reaches the pile when the game reports the play
            // through OnPlayerDidPlay.
            game->PlayCard(h->SelectedCard().card, PlaySource::LocalPlayer);
        };
}

void TrixTableTestDriver::PlayLocallyOwnGame() {
    const auto hands = FixedDeal();
    ownPlayers.clear();
    std::vector<Player*> seats;
    for (int s = 0; s < 4; ++s) {
        auto p = std::make_unique<Player>(s, 13);
        if (s == 0)
            p->SetToLocal("You", 0);
        else
            p->SetToComputer("Seat " + std::to_string(s), s);
        for (const Card& c : hands[static_cast<std::size_t>(s)]) p->cards.push_back(c);
        // This pointer outlives the move below, since only the unique_ptr changes place, not the
        // Player.
        seats.push_back(p.get());
        ownPlayers.push_back(std::move(p));
    }
    for (int s = 0; s < 4; ++s)
        seats[static_cast<std::size_t>(s)]->nextPlayer = seats[static_cast<std::size_t>((s + 1) % 4)];
    InitializeSeats(seats);
    Deal();
    UITrixCardLayout* hand = LocalHand();
    if (!hand) return;
    hand->SetPlayingEnabled(true);
    hand->OnCardPlayed = [this] {
        UITrixCardLayout* h = LocalHand();
        if (!h || !h->HasCardSelected() || !h->SelectedCard().card) return;
        const Card card = *h->SelectedCard().card;
        ShowPlay(*players[0], card);
        // The others answer with their first card, one after the other, then the trick leaves.
        Routine& routine = Routine::Target(Object());
        // Seats 1, 2 and 3 answer after 0.5, 1.0 and 1.5 s. A seat with an empty hand skips its
        // answer.
        for (int s = 1; s < 4; ++s)
            routine.Delay(0.5f * static_cast<float>(s), [this, s] {
                UITrixPlayerHandler* ph = playerHandler.Get();
                UITrixPlayer* seat = ph ? (*ph)[s] : nullptr;
                UICardLayout* other = seat ? seat->cardLayout() : nullptr;
                if (!other || other->uicards().empty() || !other->uicards().front()->card) return;
                ShowPlay(*players[static_cast<std::size_t>(s)], *other->uicards().front()->card);
            });
        // Seat 0 takes the pile whatever was played. Playing stays off until this step, which
        // keeps a second trick from starting over the first.
        routine.Delay(2.5f, [this] {
            TakeTrick(players[0]);
            if (UITrixCardLayout* mine = LocalHand()) mine->SetPlayingEnabled(true);
        });
    };
}

}  // namespace oudiro
