/*
 * Builds test data and in-memory versions of the two service interfaces the progression screens
 * talk to. Row and MakeSeason go through the same JSON parsing as backend answers, while Band
 * fills its fields directly. The fakes hand out cached objects and seasons that a test sets
 * through public members, and FakeAnswers decides when a fetch answers and whether it succeeds.
 * Fetch callbacks hold a plain pointer to their fake, so a fake has to outlive its pending
 * answers.
 */
#pragma once

// Rows, seasons and boards for the progression tests, made from the backend's JSON as the
// services would make them.

#include <memory>
#include <string>
#include <vector>

#include <map>
#include <optional>
#include "cloud/CloudJson.h"
#include "cloud/progression/LeaderboardService.h"
#include "cloud/progression/SeasonService.h"
#include "cloud/records/SeasonRecords.h"
#include "support/FakeAnswers.h"

namespace oudiro::progressiontest {

inline LeaderboardScore Row(int userID, int score, int rank) {
    CloudJson j = {
        {"username", "p" + std::to_string(userID)}, {"score", score}, {"rank", rank}, {"id", userID}};
    return j.get<LeaderboardScore>();
}

// Stores the bounds as given. Whether `to` belongs to the band depends on the rule that reads it:
// EndedSeasonReward leaves it out, GetRewardForRank counts it in.
inline SeasonReward Band(int from, int to, int coins = 0, int gems = 0) {
    SeasonReward r;
    r.rankLevelFrom = from;
    r.rankLevelTo = to;
    r.coinReward = coins;
    r.gemReward = gems;
    return r;
}

// The JSON has no id field; the number stands in the url and the name, so MakeSeason(3, ...) gives
// ".../season/3/" and "S3".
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
        // The fetcher captures `this` and reads `rows` when it runs, so a board must stay at one
        // address. FakeLeaderboards keeps its boards behind unique_ptr for that.
        object = std::make_shared<CloudCachedObject<LeaderboardScores>>(
            false, answers.Fetcher<LeaderboardScores>(
                       name, [this] { return std::make_shared<LeaderboardScores>(rows); }));
    }
};

// Boards by scope, the same for every season and venue.
class FakeLeaderboards : public ILeaderboardService {
public:
    std::map<LeaderboardScope, std::unique_ptr<FakeBoard>> boards;
    std::vector<std::string> seasonsAsked;

    FakeBoard& Board(LeaderboardScope s) {
        // The first request for a scope inserts a null pointer, which is filled at once. A test
        // can therefore set up a board before or after the screen asks for it and reach the same
        // one.
        auto& b = boards[s];
        if (!b) b = std::make_unique<FakeBoard>(std::to_string(static_cast<int>(s)));
        return *b;
    }
    std::shared_ptr<CloudCachedObject<LeaderboardScores>> GetSeasonLeaderboard(
        LeaderboardScope s, const Season& season) override {
        // Kept in call order with repeats; venue requests leave no entry.
        seasonsAsked.push_back(season.name);
        return Board(s).object;
    }
    std::shared_ptr<CloudCachedObject<LeaderboardScores>> GetVenueLeaderboard(LeaderboardScope s,
                                                                              const IVenue&) override {
        return Board(s).object;
    }
    std::shared_ptr<CloudCachedObject<ClubhallScores>> GetClubhallsLeaderboard() override { return nullptr; }
    std::shared_ptr<CloudCachedObject<LeaderboardScores>> GetGlobalLeaderboard(const Account&) override {
        return nullptr;
    }
    void ResetAccountSpecifiedData() override {}
};

// Seasons a test sets; FetchSeasonByID answers from `known` as its FakeAnswers says (null when
// unknown or failed), the two state changes as requests nobody sends.
class FakeSeasons : public ISeasonService {
public:
    // Independent of `known`: a season set here can't be fetched by ID unless it is added there
    // too.
    std::optional<Season> current, next, previous;
    std::vector<Season> known;
    testsupport::FakeAnswers fetches;

    std::optional<Season> CurrentSeason() const override { return current; }
    std::optional<Season> NextSeason() const override { return next; }
    std::optional<Season> PrevSeason() const override { return previous; }
    void FetchSeasonByID(int32_t id, std::function<void(std::shared_ptr<Season>)> done) override {
        fetches.Answer("FetchSeasonByID(" + std::to_string(id) + ")",
                       [this, id, done](bool ok, const std::string&) {
                           // The first match returns, so `done` runs once per answer. It gets a
                           // copy, which later changes to `known` don't reach. A failed answer
                           // matches nothing and falls through to null.
                           for (const auto& s : known)
                               if (ok && s.id() == id) return done(std::make_shared<Season>(s));
                           done(nullptr);
                       });
    }
    CloudCachedObject<Seasons>& AllSeasons() override { return all; }
    CloudCachedObject<std::vector<LeaderboardScore>>& SeasonLeaderboard() override { return top; }
    CloudCachedObject<RankStructure>& Ranks() override { return ranks; }
    std::shared_ptr<APIRequest> ResolveRewards() override { return nullptr; }
    std::shared_ptr<APIRequest> ActivateRank() override { return nullptr; }

private:
    CloudCachedObject<Seasons> all;
    CloudCachedObject<std::vector<LeaderboardScore>> top;
    CloudCachedObject<RankStructure> ranks;
};

}  // namespace oudiro::progressiontest
