// An online match on the real server with the Trix launcher and the stand-in backend: a load-test
// bot of ours matchmakes, is seated beside computer players and plays; its stay's mission steps
// reach the backend in one post when it leaves.

#include <nlohmann/json.hpp>

#include "TrixLauncherFixture.h"
#include "ai/AiControllerFactory.h"
#include "appservices/Preferences.h"
#include "cloud/economy/LegacyMission.h"
#include "trixbots/TrixBots.h"
#include "trixmatch/TrixServerLauncher.h"

namespace oudiro::servertest {
namespace {

class OnlineMatchMissionTest : public TrixLauncherFixture {
protected:
    OnlineMatchMissionTest() : TrixLauncherFixture("online-mission-test") {}

    int ProgressPosts() const { return RequestsTo(LegacyCloudUrls::MissionProgress); }

    BotSettings OneBot() const {
        BotSettings settings;
        settings.backendUrl = backend->BaseUrl();
        settings.server = HostAddress("127.0.0.1", port);
        settings.password = "secret-pass-1";
        settings.clientVersion = Version();
        settings.udpConnectionKey = UdpKey;
        settings.venueID = 3;
        settings.voteDelay = 0.5f;
        return settings;
    }
};

TEST_F(OnlineMatchMissionTest, AStaysMissionStepsArePostedOnceWhenThePlayerLeaves) {
    StartServer();
    TrixBots bots(OneBot());
    Bot& bot = bots.AddNewBot();

    // Tracked from its seat: the user missions fetched for the stay, then a card played.
    ASSERT_TRUE(FramesUntil(
        [&] {
            auto* match = OnlyMatch();
            auto* tracker = match ? match->MissionTracker() : nullptr;
            return tracker && tracker->PlayerTrackers().size() == 1 &&
                   !tracker->PlayerTrackers()[0]->trackedMissions.empty() &&
                   tracker->PlayerTrackers()[0]->HasProgress();
        },
        30000));
    const auto tracked = OnlyMatch()->MissionTracker()->PlayerTrackers()[0];
    const std::int32_t userID = tracked->peer.cloudProfile->userID();
    std::int32_t cardMission = 0;
    for (const auto& mission : tracked->trackedMissions)
        if (mission->condition && mission->condition->conditionType() == "PlayCardMissionCondition")
            cardMission = mission->MissionID();
    ASSERT_NE(cardMission, 0);
    EXPECT_EQ(ProgressPosts(), 0);

    bot.Disconnect();
    ASSERT_TRUE(FramesUntil([&] { return ProgressPosts() > 0; }));
    Frames(120);
    ASSERT_EQ(ProgressPosts(), 1);
    nlohmann::json body;
    for (const auto& r : backend->RecordedRequests())
        if (r.path == LegacyCloudUrls::MissionProgress) body = nlohmann::json::parse(r.body, nullptr, false);
    EXPECT_EQ(body.value("user_id", 0), userID);
    std::int64_t cardSteps = 0;
    for (const auto& p : body.value("progresses", nlohmann::json::array()))
        if (p.value("mission_id", 0) == cardMission) cardSteps = p.value("increment_progress_by", 0);
    EXPECT_GT(cardSteps, 0) << body.dump();
    EXPECT_TRUE(OnlyMatch() == nullptr || OnlyMatch()->MissionTracker()->PlayerTrackers().empty());
    bots.liveBots.clear();
}

// The shipped "play 5 cards" mission: its steps move only the progress; the server's copy of the
// profile gets the mission's coins and experience once, when the fifth card completes it.
TEST_F(OnlineMatchMissionTest, AMissionsRewardIsPaidOnceWhenItCompletes) {
    StartServer();
    TrixBots bots(OneBot());
    bots.AddNewBot();
    std::shared_ptr<LegacyUserMission> cards;
    std::shared_ptr<Profile> profile;
    // Once the game has started (the fee is paid) and before the bot's first card.
    ASSERT_TRUE(FramesUntil(
        [&] {
            auto* match = OnlyMatch();
            auto* tracker = match ? match->MissionTracker() : nullptr;
            if (!tracker || match->IsGameFresh() || tracker->PlayerTrackers().size() != 1) return false;
            for (const auto& mission : tracker->PlayerTrackers()[0]->trackedMissions)
                if (mission->condition && mission->condition->conditionType() == "PlayCardMissionCondition")
                    cards = mission;
            profile = tracker->PlayerTrackers()[0]->peer.cloudProfile;
            return cards != nullptr;
        },
        30000));
    ASSERT_EQ(cards->progress, 0);
    ASSERT_GT(cards->maximumProgress(), 2);
    ASSERT_GT(cards->coinReward, 0);
    const std::int32_t coins = profile->balance->coins;
    const std::int32_t xp = profile->xp;
    ASSERT_TRUE(FramesUntil([&] { return cards->progress >= 2; }));
    if (!cards->IsCompleted()) {
        EXPECT_EQ(profile->balance->coins, coins);
        EXPECT_EQ(profile->xp, xp);
    }
    ASSERT_TRUE(FramesUntil([&] { return cards->IsCompleted(); }));
    EXPECT_EQ(profile->balance->coins, coins + cards->coinReward);
    EXPECT_EQ(profile->xp, xp + cards->xpReward);
    bots.liveBots.clear();
}

}  // namespace
}  // namespace oudiro::servertest
