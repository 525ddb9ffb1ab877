/*
 * Checks seat objects and the timeout counter directly, with no server or game running. Hands come
 * from a helper that deals hearts in rank order, so a card's rank value is also its dealt index
 * and expected hands can be written by index. A small profile class supplies the name and avatar
 * for the seating checks. Playing and unplaying work on flags kept beside the cards, so a seat
 * needs its flags made as well as its cards added; one case leaves that step out to pin the error
 * it gives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "cards/LegacyPlayer.h"
#include "cards/PlayerTimeoutTracker.h"

namespace oudiro {
namespace {

class FakeProfile : public IUserProfile {
public:
    FakeProfile(std::string name, int avatar) : name_(std::move(name)), avatar_(avatar) {}
    int32_t userID() const override { return 0; }
    std::string userName() const override { return name_; }
    std::string friendlyUserName() const override { return name_; }
    bool isGuest() const override { return false; }
    int32_t avatarID() const override { return avatar_; }
    std::optional<RankInfo> rankInfo() const override { return RankInfo{120}; }

private:
    std::string name_;
    int avatar_;
};

// A 13-card hand: all hearts 2..A.
std::vector<Card> Hearts13() {
    std::vector<Card> hand;
    for (int r = 0; r <= 12; ++r) hand.emplace_back(static_cast<CardRank>(r), CardSuit::Hearts);
    return hand;
}

// Both calls are needed: initCardsInHand makes the played flags, while AddToCardsInHand adds cards
// without making any.
LegacyPlayer DealtSeat(const std::vector<Card>& hand) {
    LegacyPlayer p;
    p.initCardsInHand(static_cast<int>(hand.size()));
    p.AddToCardsInHand(hand);
    return p;
}

TEST(Player, TeamsAndDefaults) {
    struct Case {
        int seat;
        int team;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    // Teams alternate round the table, so seats 0 and 2 play together against seats 1 and 3.
    for (auto c : cases) {
        Player p(c.seat, 13);
        EXPECT_EQ(p.teamIndex(), c.team) << "seat " << c.seat;
        EXPECT_EQ(p.GetTeamIndex(), c.team);
        EXPECT_EQ(p.GetSeatingIndex(), c.seat);
        EXPECT_TRUE(p.isAI());
        EXPECT_EQ(p.name, "");
        EXPECT_EQ(p.avatarID, 0);
        EXPECT_EQ(p.userProfile, nullptr);
    }
    LegacyPlayer legacy;
    EXPECT_EQ(legacy.seatingIndex, 0);
    EXPECT_GE(legacy.cards.capacity(), 13u);
    EXPECT_TRUE(legacy.areCardsPlayed.empty());
}

TEST(Player, SeatingKeepsOrTakesTheProfile) {
    Player p(1, 13);
    auto profile = std::make_shared<FakeProfile>("Lina", 7);
    p.SetToRemote(profile);
    EXPECT_TRUE(p.isRemote());
    EXPECT_EQ(p.name, "Lina");
    EXPECT_EQ(p.avatarID, 7);

    // A computer takes over the seat but the person's profile stays.
    p.SetToComputer("Bot", 3);
    EXPECT_TRUE(p.isAI());
    EXPECT_EQ(p.name, "Bot");
    EXPECT_EQ(p.avatarID, 3);
    // Shared pointers compare by address, so an equal copy of the profile would not pass.
    EXPECT_EQ(p.userProfile, profile);

    p.SetToLocal("Me", 9);
    EXPECT_TRUE(p.isLocal());
    EXPECT_EQ(p.userProfile, profile);

    p.SetToLocal(std::make_shared<FakeProfile>("Omar", 2));
    EXPECT_TRUE(p.isLocal());
    EXPECT_EQ(p.name, "Omar");
    EXPECT_EQ(p.avatarID, 2);

    // A null profile is refused before anything changes: the seat is still local and still named
    // Omar.
    EXPECT_THROW(p.SetToRemote(nullptr), std::invalid_argument);
    EXPECT_TRUE(p.isLocal());
    EXPECT_EQ(p.name, "Omar");
}

TEST(LegacyPlayer, PlayingMarksFlagsAndKeepsDealtOrder) {
    auto hand = Hearts13();
    LegacyPlayer p = DealtSeat(hand);
    // Rank value equals index here, so playing 0, 3, 4, 8 and 12 leaves 13 - 5 = 8 cards. Cards
    // match by value, not by object.
    for (int i : {0, 3, 4, 8, 12})
        p.PlayCard(Card(static_cast<CardRank>(i), CardSuit::Hearts));  // fresh objects
    EXPECT_EQ(p.GetActualCardCount(), 8);
    EXPECT_TRUE(p.HasUnplayedCards());
    EXPECT_EQ(p.cards.size(), 13u);
    CardBundle expected{hand[1], hand[2], hand[5], hand[6], hand[7], hand[9], hand[10], hand[11]};
    EXPECT_EQ(p.CardsActuallyInHand(), expected);
    EXPECT_TRUE(p.IsCardPlayed(hand[3]));
    EXPECT_FALSE(p.IsCardPlayed(hand[1]));
    // Asking about a card the seat does not hold answers false, while playing or unplaying one
    // throws.
    EXPECT_FALSE(p.IsCardPlayed(Card(CardRank::Ace, CardSuit::Spades)));

    // Unplaying puts the card back at its dealt position.
    p.UnplayCard(hand[4]);
    CardBundle back{hand[1], hand[2], hand[4], hand[5], hand[6], hand[7], hand[9], hand[10], hand[11]};
    EXPECT_EQ(p.CardsActuallyInHand(), back);

    // Cards 0, 3, 8 and 12 are already played at this point, so playing a card twice must be
    // harmless and the count must end at 0.
    for (const Card& c : hand) p.PlayCard(c);
    EXPECT_FALSE(p.HasUnplayedCards());
    EXPECT_EQ(p.GetActualCardCount(), 0);
    EXPECT_TRUE(p.CardsActuallyInHand().empty());
}

TEST(LegacyPlayer, MissingCardAndMissingFlagsAreRefused) {
    LegacyPlayer p = DealtSeat(Hearts13());
    Card queenOfSpades(CardRank::Queen, CardSuit::Spades);
    try {
        p.PlayCard(queenOfSpades);
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Player does not have card Q-Spades");
    }
    EXPECT_THROW(p.UnplayCard(queenOfSpades), std::runtime_error);
    // The refused calls left the flags alone.
    EXPECT_EQ(p.GetActualCardCount(), 13);

    // A hand filled without initCardsInHand has no flags: a logic error, never an index past the end.
    LegacyPlayer unflagged;
    unflagged.AddToCardsInHand(Hearts13());
    EXPECT_THROW(unflagged.PlayCard(Card(CardRank::Num5, CardSuit::Hearts)), std::logic_error);
    EXPECT_THROW(unflagged.IsCardPlayed(Card(CardRank::Num5, CardSuit::Hearts)), std::logic_error);
    EXPECT_THROW(unflagged.CardsActuallyInHand(), std::logic_error);
}

TEST(LegacyPlayer, InitAndSetHand) {
    LegacyPlayer p;
    p.initCardsInHand();
    EXPECT_EQ(p.areCardsPlayed.size(), 9u);
    EXPECT_TRUE(p.cards.empty());

    auto hand = Hearts13();
    p.SetCardsInHand(hand);
    EXPECT_EQ(p.cards, CardBundle(hand));
    EXPECT_EQ(p.areCardsPlayed.size(), 13u);

    // Setting the seat's own hand again keeps it.
    p.PlayCard(hand[0]);
    // The argument is the very member being replaced, so clearing it before copying would lose the
    // hand. The count of 13 shows that the flag of the card just played starts over.
    p.SetCardsInHand(p.cards);
    EXPECT_EQ(p.cards.size(), 13u);
    EXPECT_EQ(p.GetActualCardCount(), 13);

    p.SetCardsPlayed({true, false});
    // The two flags are appended to the 13 already there; they do not replace them.
    EXPECT_EQ(p.areCardsPlayed.size(), 15u);

    EXPECT_EQ(p.GetCardWithSuitAndNum(CardSuit::Hearts, CardRank::King),
              Card(CardRank::King, CardSuit::Hearts));
    EXPECT_FALSE(p.GetCardWithSuitAndNum(CardSuit::Clubs, CardRank::King).has_value());
}

TEST(LegacyPlayer, NextSeat) {
    LegacyPlayer a, b;
    EXPECT_EQ(a.next(), nullptr);
    a.SetNext(&b);
    EXPECT_EQ(a.next(), &b);
    Player plain(1, 13);
    a.nextPlayer = &plain;
    // A next seat of the base type is reported as an error, not as null, which means that no next
    // seat is set.
    EXPECT_THROW(a.next(), std::logic_error);
}

TEST(PlayerTimeoutTracker, LimitIsReportedOnceAndGraceDelaysIt) {
    // Four players with a limit of 2: the second timeout reaches the limit and returns true, the
    // third returns false although the player stays timed out.
    PlayerTimeoutTracker t(4, 2);
    EXPECT_FALSE(t.TimeoutPlayer(1));
    EXPECT_FALSE(t.IsPlayerTimedOut(1));
    EXPECT_TRUE(t.TimeoutPlayer(1));
    EXPECT_TRUE(t.IsPlayerTimedOut(1));
    EXPECT_FALSE(t.TimeoutPlayer(1));
    EXPECT_TRUE(t.IsPlayerTimedOut(1));
    EXPECT_FALSE(t.IsPlayerTimedOut(0));

    // A grace of 1 starts the count at -1, so three timeouts (0, 1, 2) are needed to reach the
    // limit.
    t.ResetPlayer(1, 1);
    EXPECT_FALSE(t.TimeoutPlayer(1));  // back at 0
    EXPECT_FALSE(t.IsPlayerTimedOut(1));
    EXPECT_FALSE(t.TimeoutPlayer(1));
    EXPECT_TRUE(t.TimeoutPlayer(1));

    t.ResetPlayer(1, 0);
    EXPECT_FALSE(t.IsPlayerTimedOut(1));

    // Valid indexes are 0 to 3; both ends are checked.
    EXPECT_THROW(t.TimeoutPlayer(4), std::out_of_range);
    EXPECT_THROW(t.IsPlayerTimedOut(-1), std::out_of_range);
}

}  // namespace
}  // namespace oudiro
