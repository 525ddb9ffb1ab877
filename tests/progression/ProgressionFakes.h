#pragma once

// Rows, seasons and boards for the progression tests, made from the backend's JSON as the
// services would make them.

#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudJson.h"
#include "cloud/progression/LeaderboardService.h"
#include "cloud/records/SeasonRecords.h"
#include "support/FakeAnswers.h"

namespace oudiro::progressiontest {

inline LeaderboardScore Row(int userID, int score, int rank) {
    CloudJson j = {
        {"username", "p" + std::to_string(userID)}, {"score", score}, {"rank", rank}, {"id", userID}};
    return j.get<LeaderboardScore>();
}

inline SeasonReward Band(int from, int to, int coins = 0, int gems = 0) {
    SeasonReward r;
    r.rankLevelFrom = from;
    r.rankLevelTo = to;
    r.coinReward = coins;
    r.gemReward = gems;
    return r;
}

inline Season MakeSeason(int id, const std::string& start, const std::string& end) {
    CloudJson j = {{"url", "https://backend.test/api/trix/season/" + std::to_string(id) + "/"},
                   {"name", "S" + std::to_string(id)},
                   {"start_date", start},
                   {"end_date", end},
                   {"rank_version", 1},
                   {"rewards", CloudJson::array()}};
    return j.get<Season>();
}

// A board whose fetches answer as its FakeAnswers says, with the rows it holds at answer time.
struct FakeBoard {
    testsupport::FakeAnswers answers;
    std::vector<LeaderboardScore> rows;
    std::shared_ptr<CloudCachedObject<LeaderboardScores>> object;
    explicit FakeBoard(const std::string& name) {
        object = std::make_shared<CloudCachedObject<LeaderboardScores>>(
            false, answers.Fetcher<LeaderboardScores>(
                       name, [this] { return std::make_shared<LeaderboardScores>(rows); }));
    }
};

}  // namespace oudiro::progressiontest
