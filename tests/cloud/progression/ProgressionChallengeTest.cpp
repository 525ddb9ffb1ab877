/*
 * Checks ChallengeService against a scripted HTTP client: which challenges it offers, which user
 * records it creates or drops, and what survives a failure or a reset. Small builders produce the
 * backend's JSON, and Load feeds it in as two answers, definitions and then records. Group and
 * star rating come from the definitions and progress from the records, so an offer depends on both
 * lists.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../LogCapture.h"
#include "ProgressionFixture.h"
#include "cloud/progression/ChallengeService.h"

namespace oudiro::test {
namespace {

// The id appears in the URL and the name but has no field of its own, so the id the tests read
// back comes from the URL path. Ratings count from zero: stars 0 is the OneStar challenge. The
// group is pasted in without escaping, so keep it free of quotes.
std::string Definition(int id, const std::string& group, int stars, int max = 3) {
    return R"({"url":"https://backend.test/api/trix/challenge/)" + std::to_string(id) + R"(/","name_en":"C)" +
           std::to_string(id) + R"(","condition":{"maximumProgress":)" + std::to_string(max) +
           R"(,"challengeGroupName":")" + group + R"(","challengeStarRating":)" + std::to_string(stars) +
           "}}";
}

// The first id is the record's own and the second names the challenge it belongs to. The user is
// fixed at 7, the id of the fixture's account.
std::string Record(int id, int challengeId, int progress) {
    return R"({"url":"https://backend.test/api/trix/trixchallenge/)" + std::to_string(id) +
           R"(/","user":"https://backend.test/api/account/user/7/","challenge":"https://backend.test/api/trix/challenge/)" +
           std::to_string(challengeId) + R"(/","progress":)" + std::to_string(progress) + "}";
}

std::string Page(const std::vector<std::string>& items) {
    std::string out =
        R"({"count":)" + std::to_string(items.size()) + R"(,"next":null,"previous":null,"results":[)";
    // A comma goes before each item but the first, so an empty list gives a valid page with count
    // 0 and no results.
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]}";
}

class ProgressionChallengeTest : public ProgressionFixture {
protected:
    ChallengeService challenges{provider, source};

    // The definitions go out first, then the records; both answered in that order.
    void Load(const std::vector<std::string>& definitions, const std::vector<std::string>& records) {
        // One fetch of the user challenges is enough to send both requests, because the records
        // are matched against the definitions.
        challenges.UserChallengesObject().Fetch(FetchStyle::Cached);
        Frames(1);
        // A failed ASSERT leaves Load but not the calling test, which then carries on with its own
        // checks.
        ASSERT_EQ(http->sent.size(), 2u);
        http->Answer(http->sent[0].id, FakeHttpClient::Reply(200, Page(definitions)));
        http->Answer(http->sent[1].id, FakeHttpClient::Reply(200, Page(records)));
        // These two were answered directly and not through Reply, so their ids are entered by
        // hand; a later Reply then skips them when it looks for a waiting exchange.
        answered.insert(http->sent[0].id);
        answered.insert(http->sent[1].id);
        Frames(3);
    }
    // The offer must exist before this is called, since the pointer is dereferenced unchecked. Ids
    // come back in the service's own order, which the tests compare as well.
    std::vector<int> OfferedChallengeIds() const {
        std::vector<int> ids;
        for (const auto& r : *challenges.AvailableChallenges()) ids.push_back(r.challengeId());
        return ids;
    }
};

// Both challenges share a group and the higher rating is listed first, so offering challenge 2
// shows that the rating decides and not the position. With no records from the backend, the
// service creates one for each definition, with progress 0 and not posted.
TEST_F(ProgressionChallengeTest, RequestsAndCreatedRecordsOfferTheLowerRating) {
    EXPECT_FALSE(challenges.AvailableChallenges());
    Load({Definition(1, "wins", 1), Definition(2, "wins", 0)}, {});
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/challenge/.json?page_size=1000&version=2");
    EXPECT_EQ(Url(1), "https://backend.test/api/trix/trixchallenge/.json?username=player7&page_size=1000");
    auto records = challenges.UserChallengesObject().value();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    for (const auto& r : *records) {
        EXPECT_EQ(r.progress, 0);
        EXPECT_EQ(r.userUrl, account->url);
        EXPECT_FALSE(r.IsPosted());
    }
    EXPECT_EQ(OfferedChallengeIds(), std::vector<int>{2});
}

TEST_F(ProgressionChallengeTest, OneOfferPerGroupWhateverTheOrder) {
    struct Case {
        std::string name;
        std::vector<std::string> records;
        int offered;
    };
    // One group: challenge 1 OneStar, 2 TwoStar, 3 ThreeStar; 3 progress completes each.
    const std::vector<Case> cases = {
        {"OneStar done", {Record(10, 1, 3), Record(11, 2, 0), Record(12, 3, 0)}, 2},
        {"OneStar done, reversed", {Record(12, 3, 0), Record(11, 2, 0), Record(10, 1, 3)}, 2},
        {"all done", {Record(10, 1, 3), Record(11, 2, 3), Record(12, 3, 3)}, 3},
        {"all done, shuffled", {Record(11, 2, 3), Record(12, 3, 3), Record(10, 1, 3)}, 3},
    };
    for (const auto& c : cases) {
        // Load expects exactly two requests at positions 0 and 1, so the list is emptied for each
        // case. The account reset leaves the definitions loaded; marking them dirty makes them go
        // out again.
        http->sent.clear();
        answered.clear();
        challenges.ResetAccountSpecificData();
        challenges.AllChallenges().SetDirty(false);
        Load({Definition(1, "g", 0), Definition(2, "g", 1), Definition(3, "g", 2)}, c.records);
        // With challenge 1 at 3 of 3, the offer moves on to challenge 2. When all three are
        // complete there is nothing further, and the group keeps offering its highest rating,
        // challenge 3.
        EXPECT_EQ(OfferedChallengeIds(), std::vector<int>{c.offered}) << c.name;
    }
}

TEST_F(ProgressionChallengeTest, DuplicateAndUndefinedRecordsAreDroppedWithALogLine) {
    // The capture has to exist before Load, because the lines are logged while the records are
    // processed.
    LogCapture log;
    Load({Definition(1, "a", 0), Definition(2, "b", 0)},
         {Record(10, 1, 1), Record(11, 1, 2), Record(12, 9, 0)});
    // Records 10 and 11 both name challenge 1, so the first one stays; record 12 names challenge
    // 9, which has no definition. Challenge 2 has no record left and gets a created one, which
    // makes two in total.
    auto records = challenges.UserChallengesObject().value();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0].Id(), 10);
    EXPECT_EQ((*records)[0].challenge->id(), 1);
    EXPECT_FALSE((*records)[1].IsPosted()) << "created for challenge 2";
    EXPECT_TRUE(log.Contains("Ignoring duplicate user challenge: ")) << log.All();
    EXPECT_TRUE(log.Contains("Ignoring non-defined user challenge: ")) << log.All();
    EXPECT_EQ(OfferedChallengeIds(), (std::vector<int>{1, 2}));
}

TEST_F(ProgressionChallengeTest, FailedRecordsKeepTheOfferAndResetDropsOnlyTheRecords) {
    Load({Definition(1, "a", 0)}, {Record(10, 1, 1)});
    ASSERT_TRUE(challenges.AvailableChallenges());
    challenges.UserChallengesObject().Fetch(FetchStyle::FetchNow);
    // The failed refresh sets the error, yet the offer worked out from record 10 stays available.
    Reply(500, R"({"detail":"down"})");
    EXPECT_TRUE(challenges.UserChallengesObject().hasError());
    EXPECT_EQ(OfferedChallengeIds(), std::vector<int>{1});

    challenges.ResetAccountSpecificData();
    // The reset clears the value and the error of the records together, while the definitions and
    // the last offer remain.
    EXPECT_FALSE(challenges.UserChallengesObject().hasValue());
    EXPECT_FALSE(challenges.UserChallengesObject().hasError());
    EXPECT_TRUE(challenges.AllChallenges().hasValue());
    EXPECT_TRUE(challenges.AvailableChallenges());
}

}  // namespace
}  // namespace oudiro::test
