#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "appservices/IVenue.h"
#include "cloud/progression/LeaderboardService.h"
#include "progression/LeaderboardRows.h"

namespace oudiro {

// What a leaderboard popup loads and when, without its views: the board of a type and scope, one
// pending fetch callback at a time, the rows arranged for display. The popup gives it its services
// and draws what it hands back.
//
//   LeaderboardBoard board(sources);
//   board.onRows = [&](const auto& rows) { ... };
//   board.Init(LeaderboardType::Season, nullptr, std::nullopt);
class LeaderboardBoard {
public:
    using Board = std::shared_ptr<CloudCachedObject<LeaderboardScores>>;
    using Callback = ITypedCloudCachedObject<LeaderboardScores>::Callback;

    struct Sources {
        std::function<Board(LeaderboardScope, const Season&)> seasonBoard;
        std::function<Board(LeaderboardScope, const IVenue&)> venueBoard;
        std::function<std::optional<Season>()> currentSeason;
        std::function<void(int32_t, std::function<void(std::shared_ptr<Season>)>)> fetchSeason;
        std::function<void(const std::string&)> reportView;
        std::function<std::optional<int32_t>()> ownUserID;
        std::function<std::set<int32_t>()> friendIDs;
    };

    explicit LeaderboardBoard(Sources sources);
    ~LeaderboardBoard();
    LeaderboardBoard(const LeaderboardBoard&) = delete;
    LeaderboardBoard& operator=(const LeaderboardBoard&) = delete;

    // Throws std::invalid_argument "optionalVenue is required for venue leaderboards" for a venue
    // board without a venue. The venue must outlive the board.
    void Init(LeaderboardType type, const IVenue* venue, std::optional<int32_t> seasonId);
    // False when the scope is shown already; otherwise loading starts again.
    bool ChangeLeaderBoard(LeaderboardScope scope);
    // Drops the pending callback (the popup hides or is destroyed).
    void Cancel();

    LeaderboardType type() const { return leaderboardType; }
    LeaderboardScope scope() const { return leaderboardScope; }
    const std::optional<Season>& season() const { return shownSeason; }
    const Board& board() const { return shownBoard; }

    std::function<void()> onLoading;
    std::function<void(const std::vector<LeaderboardRows::Row>&)> onRows;

private:
    void UpdateLeaderBoard();
    void Load();
    void SetFromScores(const std::shared_ptr<LeaderboardScores>& scores);

    Sources sources;
    LeaderboardType leaderboardType = LeaderboardType::Season;
    LeaderboardScope leaderboardScope = LeaderboardScope::Global;
    const IVenue* venue = nullptr;
    std::optional<int32_t> seasonId;
    std::optional<Season> shownSeason;
    Board shownBoard;
    Callback pending;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace oudiro
