/*
 * Drives SeasonClaim and RankActivation through hand-made actions, with no popup built. The
 * actions write words to a log, and the two that send requests pass their answer to FakeAnswers,
 * so a test picks success or failure and the delay. Step then lets frames pass until the answer
 * arrives. The checks compare the state and the whole log, so the order of actions counts as well.
 */
#include <gtest/gtest.h>

#include "progression/SeasonClaim.h"
#include "support/FakeAnswers.h"
#include "support/ScreenTest.h"

namespace oudiro::progressiontest {
namespace {

using testsupport::FakeAnswers;
using State = SeasonClaim::State;

class SeasonClaimTest : public testsupport::ScreenTest {
protected:
    FakeAnswers backend;
    std::vector<std::string> did;
    bool mustResolve = true;

    // The actions capture the fixture, so the returned claim must not outlive the test.
    std::unique_ptr<SeasonClaim> Make(bool newRank) {
        SeasonClaim::Actions a;
        a.resolveRewards = [this](SeasonClaim::Resolved done) {
            // `done` is captured by value because the answer comes after this action has returned.
            backend.Answer("ResolveRewards", [done](bool ok, const std::string& why) { done(ok, why); });
        };
        a.showError = [this](const std::string& e) { did.push_back("Error(" + e + ")"); };
        a.startReveal = [this] { did.push_back("Reveal"); };
        a.completeReveal = [this] { did.push_back("Complete"); };
        a.refreshBaseFields = [this] { did.push_back("RefreshBase"); };
        // Read at the moment of asking, so a test may change mustResolve after the claim is made.
        a.mustResolveSeasonReward = [this] { return mustResolve; };
        a.openNewSeason = [this] { did.push_back("NewSeason"); };
        a.hide = [this] { did.push_back("Hide"); };
        return std::make_unique<SeasonClaim>(a, newRank);
    }
};

TEST_F(SeasonClaimTest, ARefusedClaimReturnsToWaitingWithTheUntranslatedText) {
    auto claim = Make(true);
    claim->ScreenTapped();
    EXPECT_TRUE(did.empty()) << "the overlay does nothing before the claim";
    // The delay leaves room to see Claiming and press a second time before Step(3) lets the
    // failure in.
    backend.Fail("season_reward_already_claimed", 2);
    claim->Claim();
    EXPECT_EQ(claim->state(), State::Claiming);
    claim->Claim();
    EXPECT_EQ(backend.CallCount("ResolveRewards"), 1u) << "a second press while claiming sends nothing";
    Step(3);
    EXPECT_EQ(claim->state(), State::Waiting);
    EXPECT_EQ(did, (std::vector<std::string>{"Error(season_reward_already_claimed)"}));
}

TEST_F(SeasonClaimTest, ASuccessRevealsThenATapCompletesAndTheNextCloses) {
    auto claim = Make(true);
    backend.AnswerLater(1);
    claim->Claim();
    Step(2);
    EXPECT_EQ(claim->state(), State::Revealed);
    EXPECT_TRUE(claim->overlayInteractable());
    // The new season opens on the successful answer, after the reveal has started, and doesn't
    // wait for this popup to close.
    EXPECT_EQ(did, (std::vector<std::string>{"Reveal", "RefreshBase", "NewSeason"}));
    claim->ScreenTapped();
    EXPECT_EQ(did.back(), "Complete");
    EXPECT_EQ(claim->state(), State::Revealed);
    claim->ScreenTapped();
    EXPECT_EQ(did.back(), "Hide");
    EXPECT_EQ(claim->state(), State::Closed);
}

TEST_F(SeasonClaimTest, TheNewSeasonPopupNeedsANewRankAndAPendingResolve) {
    // Each pair lacks one of the two conditions; the test above covers both being met.
    for (auto [newRank, pending] : {std::pair{false, true}, std::pair{true, false}}) {
        did.clear();
        mustResolve = pending;
        auto claim = Make(newRank);
        claim->Claim();
        Step(1);
        EXPECT_EQ(claim->state(), State::Revealed);
        EXPECT_EQ(std::count(did.begin(), did.end(), "NewSeason"), 0) << newRank << pending;
    }
}

TEST_F(SeasonClaimTest, AnAnswerAfterThePopupIsGoneIsDropped) {
    auto claim = Make(true);
    backend.AnswerLater(2);
    claim->Claim();
    // The request is still pending and the backend still holds its callback, so SeasonClaim itself
    // has to make a late answer harmless.
    claim.reset();
    Step(3);
    EXPECT_TRUE(did.empty());
}

TEST_F(SeasonClaimTest, ActivateRankIsSentOnceAndTheWholeProfileRefreshedOnAnyAnswer) {
    for (bool fails : {false, true}) {
        // Made anew for each round, so the failure set up in one can't leak into the other.
        FakeAnswers rankBackend;
        if (fails)
            rankBackend.Fail("nope", 1);
        else
            rankBackend.AnswerLater(1);
        std::vector<std::string> log;
        RankActivation::Actions a;
        a.activateRank = [&](std::function<void()> answered) {
            log.push_back("ActivateRank");
            // The result flag is dropped here, so RankActivation can't tell success from failure
            // and refreshes either way.
            rankBackend.Answer("ActivateRank", [answered](bool, const std::string&) { answered(); });
        };
        a.refreshProfile = [&] { log.push_back("RefreshProfile"); };
        a.hide = [&] { log.push_back("Hide"); };
        RankActivation activation(a);
        // The return value tells whether this call sent the request; the second call adds nothing
        // to the log.
        EXPECT_TRUE(activation.ActivateRankAndHide());
        EXPECT_FALSE(activation.ActivateRankAndHide());
        EXPECT_EQ(log, (std::vector<std::string>{"ActivateRank", "Hide"})) << "hides without waiting";
        Step(2);
        EXPECT_EQ(log, (std::vector<std::string>{"ActivateRank", "Hide", "RefreshProfile"})) << fails;
    }
}

}  // namespace
}  // namespace oudiro::progressiontest
