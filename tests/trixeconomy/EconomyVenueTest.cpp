/*
 * Feeds canned venue pages through a scripted HTTP client into a real VenueService and checks what
 * comes out: the sorted collection, values derived per venue, the JSON of match posts, and the
 * winner lookup. Fetch fills the service first, because the tests take their venues from the
 * collection it returns. Requests are checked through LastSent, after a frame has been run to let
 * them go out. Profile searches end at the test account instead, which records them and lets a
 * test hold back the answers.
 */
#include <gtest/gtest.h>

#include "../cloud/EconomyTestAccount.h"
#include "../cloud/ProviderFixture.h"
#include "appservices/NetworkTime.h"
#include "cloud/economy/VenueService.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro {
namespace {

// The id goes in only as the tail of the url, so a venue's id() has to be read from there. The
// third winner "x" is deliberately not a number, and the special window runs from 10:00 to 12:00
// on 31 May, which the winners test steps across.
CloudJson VenueJson(int id, int level, int cost, bool special, const std::string& winner = "") {
    return CloudJson{{"url", "https://backend.test/api/trix/venue/" + std::to_string(id) + "/"},
                     {"level", level},
                     {"cost_in_coins", cost},
                     {"special_venue", special},
                     {"special_from", "2026-05-31T10:00:00"},
                     {"special_to", "2026-05-31T12:00:00"},
                     {"special_winner_1st", winner},
                     {"special_winner_2nd", "8"},
                     {"special_winner_3rd", "x"},
                     {"reward_in_coins_1st", 300},
                     {"reward_in_coins_4th", 5},
                     {"setting", {{"gameStyle", 2}}}};
}

std::string Page(const std::vector<CloudJson>& venues) {
    return CloudJson{{"count", venues.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", venues}}
        .dump();
}

// The device's clock stays days later than the server's: only the server's clock may count.
void SetServerClock(const char* text) {
    // The device clock is a function returning one fixed instant, so the result does not depend on
    // when the test is run.
    NetworkTime::SetDeviceClock([] { return RecordDate::Parse("2026-06-05T00:00:00"); });
    NetworkTime::SetServerTime(RecordDate::Parse(text));
}

class EconomyVenueTest : public test::ProviderFixture {
protected:
    // Members are built in the order they are declared, and venues takes account in its
    // initializer, so account must stay above it.
    test::EconomyTestAccount account{provider, session.engine};
    VenueService<TrixVenue> venues{provider, account, false};

    // The device clock is set through a static call and would outlive the fixture; passing an
    // empty function drops the lambda installed by SetServerClock.
    ~EconomyVenueTest() override { NetworkTime::SetDeviceClock({}); }

    // The last body in compact form (the wire form is indented).
    std::string Body() const { return CloudJson::parse(LastSent().body).dump(); }

    // The response is scripted before the fetch so that it is waiting when the request goes out.
    // Returns null if no callback came within five frames, which is why callers assert on the
    // result before using it.
    std::shared_ptr<VenueCollection<TrixVenue>> Fetch(const std::string& body) {
        http->Script(HttpResponse{200, "OK", body});
        std::shared_ptr<VenueCollection<TrixVenue>> got;
        bool done = false;
        CloudCachedObject<VenueCollection<TrixVenue>>::Callback onVenues([&](const auto& v) {
            got = v;
            done = true;
        });
        venues.VenueCollectionObject().Fetch(onVenues, FetchStyle::FetchNow);
        for (int i = 0; i < 5 && !done; ++i) Frames(1);
        return got;
    }
};

TEST_F(EconomyVenueTest, TheListIsOnePageOfFiftyByLevelThenCostSplitIntoStandardAndSpecial) {
    // Venue 7 stands second in the page with level 2, yet is expected last: standard venues come
    // first in AllVenues and special ones follow, whatever their level.
    auto collection = Fetch(
        Page({VenueJson(1, 1, 100, false), VenueJson(7, 2, 0, true, "5"), VenueJson(3, 3, 500, false)}));
    ASSERT_TRUE(collection);
    EXPECT_EQ(
        LastSent().url,
        "https://backend.test/api/trix/venue/.json?ordering=level%2Ccost_in_coins&version=2&page_size=50");
    ASSERT_EQ(collection->AllVenues().size(), 3u);
    EXPECT_EQ(collection->AllVenues()[0]->id(), 1);
    EXPECT_EQ(collection->AllVenues()[1]->id(), 3);
    EXPECT_EQ(collection->AllVenues()[2]->id(), 7);
    EXPECT_EQ(venues.GetVenue(7)->id(), 7);
    EXPECT_EQ(venues.GetVenue(9), nullptr);
    IServerVenue* found = nullptr;
    // No frame is run before the check, so with the list already loaded the callback has to come
    // during the call itself.
    venues.FetchVenue(3, [&](IServerVenue* v) { found = v; });
    EXPECT_EQ(found, collection->AllVenues()[1].get());
}

TEST_F(EconomyVenueTest, TrixVenuesDeriveTheirMatchmakingIdRewardsAndOptions) {
    auto collection = Fetch(Page({VenueJson(1, 1, 100, false)}));
    ASSERT_TRUE(collection);
    TrixVenue& venue = *collection->StandardVenues[0];
    EXPECT_EQ(venue.nameLocalized(), "Complex");
    EXPECT_TRUE(venue.settings().options->isForceComplexEnabled);
    // Compares addresses: repeated calls must hand back the same settings object, not an equal
    // copy.
    EXPECT_EQ(&venue.settings(), &venue.settings());
    EXPECT_EQ(venue.GetCoinReward(FinishPlace::First), 300);
    EXPECT_EQ(venue.GetCoinReward(FinishPlace::Fourth), 5);
    EXPECT_EQ(venue.GetCoinReward(FinishPlace::Abandoner), 0);
    venue.data.teamSelectionEnabled = true;
    // The id is a sum of parts, 14 here. Enabling invites below makes the venue unranked and the
    // sum falls to 6, so the 8 goes with being ranked.
    EXPECT_EQ(venue.UniqueMatchmakingID(), 2 + 4 + 8);
    venue.data.inviteEnabled = true;
    EXPECT_FALSE(venue.isRanked());
    EXPECT_EQ(venue.UniqueMatchmakingID(), 6);

    struct Case {
        const char* settings;
        bool fast, forceComplex, complex;
    };
    // Key order matters: gameStyle 0 clears the complex flag when it is read after options, but
    // options read after gameStyle turn it on again. With no gameStyle at all, complex stays on.
    for (const Case& c : std::vector<Case>{
             {R"({"gameStyle": 3})", true, false, true},
             {R"({"gameStyle": 0})", false, false, false},
             {R"({"gameStyle": 0, "options": {"isComplexEnabled": true}})", false, false, true},
             {R"({"options": {"isComplexEnabled": true}, "gameStyle": 0})", false, false, false},
             {R"({})", false, false, true}}) {
        // A new venue for each case, since settings() keeps one object per venue and could
        // otherwise show an earlier case's options.
        TrixVenue v;
        // The parsed JSON must keep its keys in written order, or the two cases that differ only
        // in order would become the same input.
        v.data.settingsToken = CloudJson::parse(c.settings);
        const TrixOptions& o = *v.settings().options;
        EXPECT_EQ(o.isFastTrixEnabled, c.fast) << c.settings;
        EXPECT_EQ(o.isForceComplexEnabled, c.forceComplex) << c.settings;
        EXPECT_EQ(o.isComplexEnabled, c.complex) << c.settings;
    }
}

TEST_F(EconomyVenueTest, MatchPostsCarryTheVenuePathSeedAndResultsAsOneString) {
    auto collection = Fetch(Page({VenueJson(5, 1, 100, false)}));
    ASSERT_TRUE(collection);
    const TrixVenue& venue = *collection->StandardVenues[0];
    // Validation takes no seed, and the body carries -1 in its place. The venue is sent as the
    // path of its url, without scheme and host.
    venues.ValidateStartVenue(venue, {11, 12});
    Frames(1);
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/validate-coins/.json");
    EXPECT_EQ(Body(), R"({"user_ids":[11,12],"venue":"/api/trix/venue/5/","seed":-1})");
    venues.PostStartVenue(venue, 77, {11});
    Frames(1);
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/start-game/.json");
    EXPECT_EQ(Body(), R"({"user_ids":[11],"venue":"/api/trix/venue/5/","seed":77})");
    // The results travel as a JSON array encoded inside a string, hence the escaped quotes in the
    // expected body. FinishPlace::Second is written as 2.
    venues.PostEndVenue(venue, 77, {UserMatchResult{11, FinishPlace::Second, -3}});
    Frames(1);
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/end-game/.json");
    EXPECT_EQ(Body(), R"({"venue":"/api/trix/venue/5/","seed":77,)"
                      R"("match_result":"[{\"user_id\":11,\"finish_position\":2,\"score_change\":-3}]"})");
    // The multi-venue posts name the venue by its number for each user, not by path as the
    // single-venue posts do.
    StartMultiVenueData start(9, venue);
    start.AddUserData(11, venue);
    venues.PostStartMultiVenue(start);
    Frames(1);
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/start-game/multi-venue/.json");
    EXPECT_EQ(Body(), R"({"seed":9,"user_data":[{"user_id":11,"venue_id":5}]})");
    // The second argument, 4, has no field in the body expected below.
    EndMultiVenueData end(9, 4);
    end.AddUserData(11, venue, EndVenueOutcome::Abandon);
    venues.PostEndMultiVenue(end);
    Frames(1);
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/end-game/multi-venue/.json");
    EXPECT_EQ(Body(), R"({"seed":9,"user_data":[{"user_id":11,"venue_id":5,"outcome":3}]})");
}

TEST_F(EconomyVenueTest, WinnersOfEndedSpecialVenuesComeFromOneProfileSearchOnTheServerClock) {
    // Keeps the finish callbacks so that the test chooses when, and with what, each search is
    // answered.
    std::vector<test::EconomyTestAccount::ProfilesDelegate> answers;
    account.scriptedSearch = [&](const std::vector<int32_t>&, auto onFinish) { answers.push_back(onFinish); };
    auto collection = Fetch(Page({VenueJson(7, 1, 0, true, "5"), VenueJson(8, 1, 0, true, "")}));
    ASSERT_TRUE(collection);

    // Still running at noon exactly on the server's clock.
    SetServerClock("2026-05-31T12:00:00");
    venues.FetchVenueWinners(false);
    EXPECT_TRUE(account.searches.empty());

    SetServerClock("2026-05-31T12:01:00");
    venues.FetchVenueWinners(false);
    // Venue 8 has no valid first winner id: no search for it.
    ASSERT_EQ(account.searches.size(), 1u);
    // The unreadable third id "x" becomes 0 and keeps its place, so the list still has one entry
    // per winning position.
    EXPECT_EQ(account.searches[0], (std::vector<int32_t>{5, 8, 0}));
    auto five = std::make_shared<Profile>("Salma");
    five->userAcc->userID = 5;
    five->userAcc->isGuest = false;
    five->avatarID(3);
    // Answers with one profile for three ids. All three winners are still listed, and the one
    // without a profile has an empty name.
    answers[0]({five});
    const auto winners = collection->SpecialVenues[0]->specialWinners();
    ASSERT_EQ(winners.size(), 3u);
    EXPECT_EQ(winners[0].name, "Salma");
    EXPECT_EQ(winners[0].avatarID, 3);
    EXPECT_EQ(winners[1].name, "");

    // Fresh winners are not searched again; UpdateWinners of a venue without winners calls back at once.
    venues.FetchVenueWinners(false);
    EXPECT_EQ(account.searches.size(), 1u);
    bool called = false;
    venues.UpdateWinners(*collection->SpecialVenues[1], [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(account.searches.size(), 1u);
    // A day later they have expired.
    SetServerClock("2026-06-01T12:02:00");
    // The previous UpdateWinners left this true; without the reset the last check would pass even
    // if no callback came.
    called = false;
    venues.UpdateWinners(*collection->SpecialVenues[0], [&] { called = true; });
    // The last search was at 12:01 the day before, 24 hours and one minute earlier, so a second
    // one is due.
    EXPECT_EQ(account.searches.size(), 2u);
    // An answer with no profiles must still complete the update and reach the caller's callback.
    answers[1]({});
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace oudiro
