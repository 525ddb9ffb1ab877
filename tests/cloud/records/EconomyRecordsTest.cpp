#include <gtest/gtest.h>

#include "../LogCapture.h"
#include "RecordTestSupport.h"
#include "cloud/records/DeviceRecords.h"
#include "cloud/records/MissionRecords.h"
#include "cloud/records/StoreRecords.h"
#include "cloud/records/VenueRecords.h"

namespace oudiro {
namespace {

using test::RecordEnvironment;

TEST(DeviceRecords, ConstantsAndServerConstants) {
    auto c = RecordJson::Parse<Constants>(
        R"({"USER_DAILY_REWARD_AMOUNT": 200, "VERSION_PRODUCTS": 3, "clubhallPlayerLimit": 30})");
    EXPECT_EQ(c.dailyRewardInCoins, 200);
    EXPECT_EQ(c.version_Products, 3);
    EXPECT_EQ(c.videoRewardWaitingMinutes, 0);
    CloudJson out = RecordJson::Write(c);
    EXPECT_EQ(out["clubhallPlayerLimit"], 30);
    EXPECT_EQ(out["USER_VIDEO_REWARD_WAITING_MINUTES"], 0);

    auto s = RecordJson::Parse<ServerConstants>(R"({"MATCHMAKER_SETTINGS": {"matchmakerTimeout": 20}})");
    ASSERT_TRUE(s.matchmakerSettings);
    const MatchmakerSettings& m = *s.matchmakerSettings;
    EXPECT_EQ(m.matchmakerTimeout, 20.0f);
    EXPECT_EQ(m.minimumMatchmakerPlayers, 8);
    EXPECT_EQ(m.maxPlayerWaitTime, 8.0f);
    EXPECT_EQ(m.matchmakingOrder, (std::vector<std::string>{"rank", "level", "venue"}));
    EXPECT_EQ(m.minimumPlayersPerMatch, 1);
    auto order = RecordJson::Parse<MatchmakerSettings>(R"({"matchmakingOrder": ["xp", "venue", "other"]})");
    EXPECT_EQ(RecordJson::Write(order)["MatchmakingSortOrder"], CloudJson::parse("[1, 2, 0]"));
}

TEST(DeviceRecords, AnUnregisteredDeviceTravelsWhole) {
    Device d;
    d.pushChannel = Device::currentDevicePushChannel;
    d.numberOfButtons = 1;
    CloudJson j = RecordJson::Write(d);
    EXPECT_EQ(j.size(), 13u);
    EXPECT_EQ(j["n_channel"], "GCM");
    EXPECT_EQ(j["created_at"], "0001-01-01T00:00:00");
    EXPECT_EQ(RecordJson::Read<Device>(j).numberOfButtons, 1);
}

TEST(StoreRecords, PriceAfterDiscountInSinglePrecision) {
    struct Case {
        int32_t price, discount, expected;
    } cases[] = {{100, 53, 48}, {1000, 15, 850}, {999, 33, 670}, {500, 0, 500}, {0, 50, 0}, {7, 100, 0}};
    for (const auto& c : cases) {
        Product p;
        p.priceInCoins = c.price;
        p.discount = c.discount;
        EXPECT_EQ(p.priceAfterDiscount(), c.expected) << c.price << " at " << c.discount << "%";
    }
}

TEST(StoreRecords, ProductKindsEqualityAndNames) {
    auto p = RecordJson::Parse<Product>(
        R"({"url": "https://api/products/4/", "type": "https://api/product-types/6/", "product_id": 3,
            "name": "Star", "price_in_gems": 0, "price_in_coins": 0, "discount": 20})");
    EXPECT_EQ(p.type(), ItemType::ClubhallBadgeDecal);
    EXPECT_TRUE(p.IsClubhallProduct());
    EXPECT_FALSE(p.isPaid());
    StoreItem local(ItemType::ClubhallBadgeDecal, 3, "Star", true);
    EXPECT_TRUE(local.productDefinition()->IsClubhallProduct());
    EXPECT_EQ(local.productDefinition()->typeUrl(), "6");
    EXPECT_TRUE(p.Equals(local.productDefinition().get()));
    local.productRecord()->name = "Moon";
    EXPECT_FALSE(p.Equals(local.productDefinition().get()));
    EXPECT_FALSE(p.Equals(nullptr));
    // A type number from the backend fixture's integer form reads as its text.
    EXPECT_EQ(RecordJson::Parse<Product>(R"({"type": 3})").type(), ItemType::Character);
    // Untranslated keys fall back to the product's name.
    StoreItem character(ItemType::Character, 0, "Layla", false);
    EXPECT_EQ(character.productRecord()->LocalizedName(), "Layla");
    EXPECT_EQ(character.productRecord()->TypeNameLocalized(), "Character");
}

TEST(StoreRecords, NewProductsWithinThirtyOneDays) {
    RecordEnvironment env;
    const DateTime now = env.deviceNow;
    struct Case {
        std::optional<DateTime> from;
        bool isNew;
    } cases[] = {
        {AddTime(now, -std::chrono::hours(24 * 31)), true},
        {AddTime(now, -std::chrono::hours(24 * 31) + std::chrono::minutes(1)), true},
        {AddTime(now, -std::chrono::hours(24 * 32)), false},
        {AddTime(now, std::chrono::hours(24 * 90)), true},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        Product p;
        p.availableFrom = c.from;
        EXPECT_EQ(p.IsNewProduct(), c.isNew);
    }
}

TEST(StoreRecords, GemToCoinRowsTakeTheIdReadLast) {
    EXPECT_EQ(RecordJson::Parse<GemToCoinConversion>(R"({"url": "https://api/g/4/", "id": 9})").id, 9);
    auto g =
        RecordJson::Parse<GemToCoinConversion>(R"({"id": 9, "url": "https://api/g/4/", "gem_amount": 10})");
    EXPECT_EQ(g.id, 4);
    EXPECT_FALSE(RecordJson::Write(g).contains("url"));
}

class TestVenue : public Venue {
public:
    int32_t MaxPlayers() const override { return 4; }
    int32_t ScoreLimit() const override { return 250; }
    int32_t UniqueMatchmakingID() const override { return id() * 10; }
    static const RecordTable<TestVenue>& Fields() {
        static const auto table = RecordTable<TestVenue>().Inherit(Venue::Fields());
        return table;
    }
};

TEST(VenueRecords, SpecialWindowOnTheServerClock) {
    RecordEnvironment env;
    auto v = RecordJson::Parse<TestVenue>(
        R"({"url": "https://api/venue/12/", "special_venue": true,
            "special_from": "2026-05-31T10:00:00Z", "special_to": "2026-05-31T12:00:00Z"})");
    EXPECT_EQ(v.id(), 12);
    const DateTime ten = RecordDate::Parse("2026-05-31T10:00:00Z");
    struct Case {
        int minutesFromTen;
        bool waiting, running, ended;
    } cases[] = {{-1, true, false, false},
                 {0, false, true, false},
                 {120, false, true, false},
                 {121, false, false, true}};
    for (const auto& c : cases) {
        // The device clock stays; only the server's clock moves.
        NetworkTime::SetServerTime(AddTime(ten, std::chrono::minutes(c.minutesFromTen)));
        EXPECT_EQ(v.IsSpecialVenueWaiting(), c.waiting) << c.minutesFromTen;
        EXPECT_EQ(v.IsSpecialVenueRunning(), c.running) << c.minutesFromTen;
        EXPECT_EQ(v.IsSpecialVenueEnded(), c.ended) << c.minutesFromTen;
    }
    NetworkTime::SetServerTime(AddTime(ten, -std::chrono::hours(1)));
    EXPECT_EQ(v.SpecialVenueStartsIn(), std::chrono::hours(1));

    auto open = RecordJson::Parse<TestVenue>(R"({"special_to": "2026-05-31T12:00:00Z"})");
    EXPECT_FALSE(open.IsSpecialVenueWaiting());
    EXPECT_TRUE(open.IsSpecialVenueRunning());
}

TEST(VenueRecords, RoundTripDiffAndPrizes) {
    RecordEnvironment env;
    auto v = RecordJson::Parse<TestVenue>(
        R"({"name": "classic", "name_en": "Classic", "name_ar": "كلاسيك", "url": "https://api/venue/3/",
            "cost_in_coins": 100, "setting": {"rounds": [1, 2]}, "special_prize_2nd": 40,
            "specialWinners": [{"name": "x", "avatarID": 3, "expiresIn": "2026-01-01T00:00:00Z"}]})");
    EXPECT_EQ(v.nameLocalized(), "Classic");
    env.english = false;
    EXPECT_EQ(v.nameLocalized(), "كلاسيك");
    EXPECT_EQ(v.settingsToken()["rounds"][1], 2);
    ASSERT_EQ(v.specialWinners().size(), 1u);
    EXPECT_EQ(v.specialWinners()[0].name, "");  // winners cannot be set from JSON
    EXPECT_EQ(v.specialWinners()[0].expiresIn.ticks, 0);

    CloudJson out = RecordJson::Write(v);
    EXPECT_EQ(out["MaxPlayers"], 4);
    EXPECT_EQ(out["UniqueMatchmakingID"], 30);
    EXPECT_EQ(out["special_from"], "0001-01-01T00:00:00");

    EXPECT_EQ(v.GetDiff(), "{}");
    v.data.costInCoins = 150;
    EXPECT_EQ(v.GetDiff(), R"({"cost_in_coins":150})");

    test::LogCapture log;
    EXPECT_EQ(v.GetSpecialPrize(1), 40);
    EXPECT_EQ(v.GetSpecialPrize(3), 0);
    EXPECT_TRUE(log.Contains("Special Prize, unknown index 3"));
}

TEST(VenueRecords, StartAndEndBodiesAndAnswers) {
    TestVenue venue;
    venue.data.url = "https://api/venue/5/";
    StartVenueData start(&venue, "venue/5/", -1, {3, 4});
    EXPECT_EQ(RecordJson::Write(start).dump(), R"({"user_ids":[3,4],"venue":"/venue/5/","seed":-1})");
    EndMultiVenueData end(77, venue.MaxPlayers());
    end.AddUserData(3, venue, EndVenueOutcome::Abandon);
    EXPECT_EQ(RecordJson::Write(end).dump(),
              R"({"seed":77,"user_data":[{"user_id":3,"venue_id":5,"outcome":3}]})");

    EXPECT_FALSE(RecordJson::Parse<StartVenueResponse>(R"({"status": "ok"})").isSuccess());
    EXPECT_FALSE(RecordJson::Parse<StartVenueResponse>("{}").isSuccess());
    auto multi = RecordJson::Parse<MultiVenueResponse>(R"({"status": "OK", "failed_users": []})");
    EXPECT_TRUE(multi.isSuccess());
    EXPECT_FALSE(multi.HasFailedUsers());
    EXPECT_FALSE(multi.HasFailedVenues());
    auto result =
        RecordJson::Parse<UserMatchResult>(R"({"user_id": 2, "finish_position": 5, "score_change": -9})");
    EXPECT_EQ(result.finishPosition, FinishPlace::Abandoner);
}

TEST(MissionRecords, UserMissionsAndProgress) {
    auto plain = RecordJson::Parse<UserMission>(R"({"max_progress": 5, "current_progress": 5})");
    EXPECT_EQ(plain.progress(), 0);
    auto selected = RecordJson::Parse<SelectedUserMission>(R"({"max_progress": 5, "current_progress": 4})");
    EXPECT_FALSE(selected.IsCompleted());
    selected.OverrideProgress(5);
    EXPECT_TRUE(selected.IsCompleted());
    selected.OverrideProgress(1);
    selected.SetCollectedAndComplete();
    EXPECT_TRUE(selected.isCollected);
    EXPECT_TRUE(selected.IsCompleted());
    EXPECT_EQ(RecordJson::Write(selected)["current_progress"], 5);
}

class WinGames : public ChallengeCondition {
public:
    int32_t wins = 0;
    std::string conditionTypeName() const override { return "WinGames"; }
    CloudJson Write() const override {
        CloudJson j = ChallengeCondition::Write();
        j["wins"] = wins;
        return j;
    }
    void ReadFrom(const CloudJson& j) override {
        ChallengeCondition::ReadFrom(j);
        if (j.contains("wins")) RecordValue<int32_t>::Read(j["wins"], wins);
    }
};

TEST(MissionRecords, ChallengesConditionsAndUserChallenges) {
    ChallengeCondition::RegisterConditionType("WinGames", [] { return std::make_shared<WinGames>(); });
    auto c = RecordJson::Parse<Challenge>(
        R"({"url": "https://api/challenges/8/", "name_en": "Win", "tier": 2,
            "condition": {"conditionTypeName": "WinGames", "wins": 3, "maximumProgress": 3,
                          "description": {"en": "Win 3", "ar": "اربح"}, "challengeStarRating": 2}})");
    EXPECT_EQ(c.id(), 8);
    auto* win = dynamic_cast<WinGames*>(c.condition.get());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->wins, 3);
    EXPECT_EQ(win->challengeStarRating, StarRating::ThreeStar);
    EXPECT_EQ(win->description->english, "Win 3");
    EXPECT_EQ(win->description->arabic, "اربح");
    EXPECT_EQ(RecordJson::Write(c)["condition"]["description"].dump(),
              CloudJson::parse(R"({"en": "Win 3", "ar": "اربح"})").dump());
    Challenge copy = c.DeepCopy();
    EXPECT_NE(copy.condition, c.condition);
    EXPECT_EQ(copy.Serialize(), c.Serialize());
    EXPECT_EQ(RecordJson::Write(c)["condition"]["conditionTypeName"], "WinGames");

    ChallengeCondition zero;
    zero.maximumProgress = 0;
    CloudJson z = RecordJson::Write(zero);
    EXPECT_FALSE(z.contains("maximumProgress"));
    EXPECT_EQ(RecordJson::Read<ChallengeCondition>(z).maximumProgress, 1);

    UserChallenge fresh;
    fresh.userUrl = "https://api/users/1/";
    fresh.challengeUrl = "https://api/challenges/8/";
    fresh.progress = 2;
    EXPECT_EQ(fresh.GetDiff(),
              R"({"challenge":"https://api/challenges/8/","progress":2,"user":"https://api/users/1/"})");
    EXPECT_FALSE(fresh.IsPosted());
    test::LogCapture log;
    EXPECT_FALSE(fresh.IsCompleted());
    EXPECT_TRUE(log.Contains("is not properly initialized."));
    fresh.challenge = std::make_shared<Challenge>(c);
    EXPECT_FALSE(fresh.IsCompleted());
    fresh.progress = 3;
    EXPECT_TRUE(fresh.IsCompleted());

    auto posted = RecordJson::Parse<UserChallenge>(
        R"({"url": "https://api/uc/4/", "user": "u", "challenge": "c", "progress": 1, "track": 2,
            "created_at": "2026-01-01T00:00:00Z"})");
    EXPECT_TRUE(posted.IsPosted());
    EXPECT_EQ(posted.GetDiff(), "{}");
    posted.progress = 2;
    EXPECT_EQ(posted.GetDiff(), R"({"progress":2})");
}

TEST(MissionRecords, MiniGameRewards) {
    auto g = RecordJson::Parse<MiniGame>(
        R"({"url": "https://api/minigames/1/", "rewards": {"coin_reward_none": 1, "coin_reward_1": 150,
            "coin_reward_2": 300, "coin_reward_3": 1000}})");
    EXPECT_EQ(g.id(), 1);
    const MiniGameRewards& r = *g.rewards;
    EXPECT_EQ(r.GetReward(2), 1);
    EXPECT_EQ(r.GetReward(6), 1);
    EXPECT_EQ(r.GetReward(4), 300);
    EXPECT_EQ(r.GetRewardWithIndex(0), 1000);
    EXPECT_EQ(r.GetRewardWithIndex(2), 150);
    EXPECT_EQ(r.GetRewardWithIndex(7), 1);
    EXPECT_EQ(r.GetRewardIdentifier(5), "coin_reward_3");
    EXPECT_EQ(r.GetRewardIdentifier(0), "coin_reward_none");
}

}  // namespace
}  // namespace oudiro
