/*
 * Checks the fake game that table tests use in place of a real one. One test subscribes a counter
 * to the interface's events, raises each through the fake's own members and compares the total,
 * then reads the state the raising calls left behind. The other makes moves through the interface
 * and reads them back from the fake's record, then installs a hook that throws. In both, the
 * interface reference and the fake are the same object, seen from the table's side and from the
 * test's side.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/FakeTrixGameHandler.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/TrixGameResults.h"

namespace oudiro::testsupport {

namespace {

// The table reaches the fake only through ITrixHandler, as it reaches a real game.
TEST(FakeTrixGameHandlerTest, EveryEventReachesASubscriberOfTheInterface) {
    FakeTrixGameHandler fake;
    ITrixHandler& game = fake;
    int raised = 0;
    // Holds the subscriptions for the length of the test. Being declared after the fake and the
    // counter, it is destroyed before them, so no subscription outlives the event or the number it
    // refers to.
    std::vector<ScopedSubscription> subs;
    // Takes any arguments and ignores them, so one handler fits events of every signature.
    auto count = [&raised](auto&&...) { ++raised; };
    subs.emplace_back(game.OnPlayerDidSitIn().Add(count));
    subs.emplace_back(game.OnPlayerDidSitOut().Add(count));
    subs.emplace_back(game.OnComputerCharacterChanged().Add(count));
    subs.emplace_back(game.OnGameWillStart().Add(count));
    subs.emplace_back(game.OnStartDealing().Add(count));
    subs.emplace_back(game.OnGameWillRedeal().Add(count));
    subs.emplace_back(game.OnPlayersRevealedTwos().Add(count));
    subs.emplace_back(game.OnPlayerWillSelectDomains().Add(count));
    subs.emplace_back(game.OnPlayerDidSelectDomains().Add(count));
    subs.emplace_back(game.OnPlayersWillDeclare().Add(count));
    subs.emplace_back(game.OnPlayerDidDeclare().Add(count));
    subs.emplace_back(game.OnPlayerWillPlay().Add(count));
    subs.emplace_back(game.OnPlayerDidPlay().Add(count));
    subs.emplace_back(game.OnDiamondsDidBreak().Add(count));
    subs.emplace_back(game.OnPlayerWillPass().Add(count));
    subs.emplace_back(game.OnPlayerDidFinishTrix().Add(count));
    subs.emplace_back(game.OnGattaDidEnd().Add(count));
    subs.emplace_back(game.OnRoundWillEnd().Add(count));
    subs.emplace_back(game.OnNewRoundWillStart().Add(count));
    subs.emplace_back(game.OnGameDidEnd().Add(count));
    subs.emplace_back(game.OnGameDidEndWithRewards().Add(count));

    TrixPlayer* seat = fake.Seat(1);
    fake.playerDidSitIn.Invoke(seat);
    fake.playerDidSitOut.Invoke(seat);
    fake.computerCharacterChanged.Invoke(seat);
    fake.gameWillStart.Invoke();
    // The Raise helpers take a seat number where the plain events are invoked with the player
    // itself.
    fake.RaiseStartDealing(0);
    fake.gameWillRedeal.Invoke(RedealCriteria{});
    fake.playersRevealedTwos.Invoke(std::vector<TrixTwoHolder>{});
    fake.RaisePlayerWillSelectDomains(2);
    fake.playerDidSelectDomains.Invoke(seat, std::vector<Domains>{Domains::King}, PlaySource::AIPlayer);
    fake.playersWillDeclare.Invoke();
    DeclareParams dp(seat, fake.kingdom.currentDomains);
    fake.playerDidDeclare.Invoke(dp, PlaySource::AIPlayer);
    fake.RaisePlayerWillPlay(3, {Card(CardRank::Ace, CardSuit::Clubs)});
    fake.RaisePlayerDidPlay(3, Card(CardRank::Ace, CardSuit::Clubs));
    fake.diamondsDidBreak.Invoke();
    fake.playerWillPass.Invoke(seat);
    fake.playerDidFinishTrix.Invoke(seat);
    fake.gattaDidEnd.Invoke(fake.eat);
    fake.roundWillEnd.Invoke();
    fake.newRoundWillStart.Invoke();
    fake.gameDidEnd.Invoke(TrixGameResults(fake.Players(), fake.options));
    fake.gameDidEndWithRewards.Invoke(TrixPlayerRewards{});
    // 21 subscriptions and 21 raised events, one for each, so a lost event leaves the count short.
    EXPECT_EQ(raised, 21);
    // The calls for seat 3 left it the active player, and the domain selection raised for seat 2
    // made that seat the king.
    EXPECT_EQ(game.ActivePlayer(), fake.Seat(3));
    EXPECT_EQ(game.Kingdom().King, fake.Seat(2));
    EXPECT_EQ(game.Players().size(), 4u);
}

TEST(FakeTrixGameHandlerTest, MovesAreRecordedAndAHookMayRefuseThem) {
    FakeTrixGameHandler fake;
    ITrixHandler& game = fake;
    DomainSelector selector(fake.options, fake.kingdom.remainingDomains);
    ASSERT_EQ(selector.AddDomain(Domains::Queens), Errors::NoErrors);
    game.SetDomains(selector, PlaySource::LocalPlayer);
    // Set by hand before the declaration is built, since DeclareParams is given the kingdom's
    // current domains.
    fake.kingdom.currentDomains = {Domains::Queens};
    DeclareParams dp(fake.Seat(0), fake.kingdom.currentDomains);
    game.Declare(dp, PlaySource::LocalPlayer);
    game.PlayCard(Card(CardRank::Queen, CardSuit::Hearts), PlaySource::LocalPlayer);
    ASSERT_EQ(fake.moves.size(), 3u);
    EXPECT_EQ(fake.moves[0].domains, std::vector<Domains>{Domains::Queens});
    EXPECT_EQ(fake.moves[1].declarer, fake.Seat(0));
    // Nothing was added to dp, and an empty declaration is recorded as the single entry Nothing,
    // not as an empty list.
    EXPECT_EQ(fake.moves[1].declares, std::vector<Declares>{Declares::Nothing});
    EXPECT_EQ(fake.MovesOf(FakeTrixGameHandler::MoveKind::PlayCard).at(0).card,
              Card(CardRank::Queen, CardSuit::Hearts));
    // The hook stands in for a game that refuses a move: its exception must pass through PlayCard
    // to the caller.
    fake.onMove = [](const FakeTrixGameHandler::Move&) { throw std::runtime_error("not your turn"); };
    EXPECT_THROW(game.PlayCard(std::nullopt, PlaySource::LocalPlayer), std::runtime_error);
    // The three earlier moves plus the refused one make four, so the record is written before the
    // hook runs.
    EXPECT_EQ(fake.moves.size(), 4u) << "recorded before the refusal";
}

}  // namespace
}  // namespace oudiro::testsupport
