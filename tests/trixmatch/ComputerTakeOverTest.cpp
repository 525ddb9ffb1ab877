// A person's seat handed to the rule-based computer player in the middle of a deal: the computer
// plays on from everything the deal has shown, exactly the cards it played when it had followed
// the seat card by card from the start. The deal is pinned by its seed.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "TrixMatchTestSupport.h"
#include "ai/AiControllerFactory.h"
#include "ai/assets/TrixSharedConfig.h"
#include "trixmatch/TrixHistorySimulator.h"

namespace oudiro::matchtest {
namespace {

struct Played {
    std::int32_t seat;
    Card card;
    PlaySource source;
};

struct TakeOver {
    const char* name;
    bool leaves;  // else the person times out and is kicked
    // The computer's cards for the seat in the deal it took, and a digest of every card played.
    std::string takenDeal;
    std::int32_t digest;
};

class ComputerTakeOverTest : public TrixMatchFixture, public ::testing::WithParamInterface<TakeOver> {
protected:
    ComputerTakeOverTest() {
        IControllerFactory::Set(&rules);
        auto loaded = TrixSharedConfig::Load();
        shared = loaded.config;
        if (shared) aiSettings = shared->aiSettings;
    }

    // A match of two people beside two computer players that deals from `seed`, its cards recorded.
    void StartSeededMatch(std::int32_t seed, TrixPlayTimers timers) {
        MakeMatch(MakeTrixVenue(3, 0, true), timers);
        const std::string path = (session.dataFolder / "seed.matchlog").string();
        const auto bytes = TrixMatchHistoryWriter(seed, 3, false, false).GetBytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        seeded.InitializeMultiplayer(*match, path);
        // Only the deal is the log's: the match plays as any other.
        match->Game()->isAIEnabled(true);
        match->Game()->SetAutoPlayEnabled(true);
        cards = match->Game()->OnPlayerDidPlay().Add(
            [this](TrixPlayer* who, const Card& card, PlaySource source) {
                played.push_back({who->seatingIndex, card, source});
            });
    }

    // The cards the computer played for `seat`, from its first one to the end of that deal.
    std::string ComputersCardsInTheTakenDeal(std::int32_t seat) const {
        std::string text;
        bool taken = false;
        std::size_t seatCards = 0;
        for (const Played& p : played) {
            if (p.seat != seat) continue;
            if (p.source == PlaySource::AIPlayer) taken = true;
            if (taken) text += p.card.ToString() + " ";
            if (++seatCards % 13 == 0 && taken) break;
        }
        return text;
    }

    // Every card of the match with its seat and source.
    std::int32_t MatchDigest() const {
        std::string text;
        for (const Played& p : played)
            text += std::to_string(p.seat) + ":" + std::to_string(p.card.ToShort()) + ":" +
                    std::to_string(static_cast<int>(p.source)) + ",";
        return HashExtensions::GetConsistentHashCode(text);
    }

    AiControllerFactory rules;
    std::shared_ptr<const TrixSharedConfig> shared;
    TrixHistorySimulator seeded;
    ScopedSubscription cards;
    std::vector<Played> played;
};

TEST_P(ComputerTakeOverTest, TheComputerTakingAPersonsSeatPlaysAsIfItHadFollowedEveryCard) {
    ASSERT_TRUE(shared) << "the shipped rule set did not load";
    const TakeOver& c = GetParam();
    TrixPlayTimers timers = QuickTimers();
    if (!c.leaves) timers.autoSetDomain = timers.autoDeclare = timers.autoPlayTimer = 1;
    StartSeededMatch(20261230, timers);
    SimClient& person = Join(21);
    SimClient& watcher = Join(22);
    person.answers = c.leaves;
    SendBare(person, "VoteStartMatch");
    SendBare(watcher, "VoteStartMatch");
    auto seat = [&] { return match->Game()->Players().at(static_cast<std::size_t>(person.seat)); };
    if (c.leaves) {
        ASSERT_TRUE(RunUntil([&] { return seat()->GetActualCardCount() == 7; }, 600));
        SendBare(person, "LeaveMatch");
        Pump();
        // Handed over in the middle of the deal.
        EXPECT_EQ(seat()->GetActualCardCount(), 7u);
    } else {
        http->Script(FakeHttpClient::Reply(200, "{}"));
        ASSERT_TRUE(RunUntil([&] { return person.kicked; }, 300));
    }
    ASSERT_TRUE(seat()->isAI());
    const std::int32_t taken = seat()->seatingIndex;
    ASSERT_TRUE(RunUntil([&] { return watcher.gameEnded; }, 4000));
    EXPECT_FALSE(match->MatchHasErrors());
    EXPECT_EQ(ComputersCardsInTheTakenDeal(taken), c.takenDeal);
    EXPECT_EQ(MatchDigest(), c.digest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerTakeOverTest,
    ::testing::Values(TakeOver{"KickedAfterATimeOut", false, "A-Hearts J-Diamonds ", 378560798},
                      TakeOver{"LeavesAfterSixCards", true,
                               "9-Diamonds K-Hearts 4-Diamonds 3-Hearts A-Spades K-Spades 2-Clubs ",
                               718445560}),
    [](const ::testing::TestParamInfo<TakeOver>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace oudiro::matchtest
