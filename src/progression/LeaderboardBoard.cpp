/*
 * Chooses a leaderboard by type and scope, fetches its scores and passes the arranged rows to
 * onRows. Init and ChangeLeaderBoard lead to UpdateLeaderBoard, which settles the season first,
 * then to Load, which replaces the board and registers one callback, and last to SetFromScores.
 * Answers can arrive late, so the callbacks hold a weak reference to the alive flag and check it
 * before touching the object.
 */
#include "progression/LeaderboardBoard.h"

#include <stdexcept>

#include "engine/EngineLog.h"

namespace oudiro {

LeaderboardBoard::LeaderboardBoard(Sources s) : sources(std::move(s)) {}

LeaderboardBoard::~LeaderboardBoard() {
    *alive = false;
    // Cancel reaches only the score fetch; a season request still under way is stopped by the
    // alive flag cleared above.
    Cancel();
}

void LeaderboardBoard::Init(LeaderboardType type, const IVenue* optionalVenue, std::optional<int32_t> id) {
    if (type == LeaderboardType::Venue && !optionalVenue)
        throw std::invalid_argument("optionalVenue is required for venue leaderboards");
    venue = optionalVenue;
    leaderboardType = type;
    leaderboardScope = type == LeaderboardType::Venue ? LeaderboardScope::Daily : LeaderboardScope::Global;
    // An id of 0 is treated like a missing one and leaves seasonId as it was.
    if (id && *id != 0) seasonId = id;
    UpdateLeaderBoard();
}

bool LeaderboardBoard::ChangeLeaderBoard(LeaderboardScope newScope) {
    if (newScope == leaderboardScope) return false;
    // This comes before the load because a null board delivers its empty rows inside
    // UpdateLeaderBoard; called afterwards, it would cover them with the loading state.
    if (onLoading) onLoading();
    leaderboardScope = newScope;
    UpdateLeaderBoard();
    return true;
}

void LeaderboardBoard::Cancel() {
    // The callback has to be withdrawn from the board it was registered on, so Load calls Cancel
    // before it replaces shownBoard.
    if (shownBoard && pending) shownBoard->CancelFetchCallback(pending);
    pending = Callback();
}

void LeaderboardBoard::UpdateLeaderBoard() {
    if (leaderboardType == LeaderboardType::Season && seasonId && sources.fetchSeason) {
        std::weak_ptr<bool> life = alive;
        const LeaderboardScope asked = leaderboardScope;
        sources.fetchSeason(*seasonId, [this, life, asked](std::shared_ptr<Season> season) {
            auto live = life.lock();
            // An answer for a scope the user has left is dropped. If Global was asked and Friends
            // is now selected, the request made for Friends does the loading.
            if (!live || !*live || asked != leaderboardScope) return;
            if (season)
                shownSeason = *season;
            else
                shownSeason.reset();
            Load();
        });
    } else {
        if (leaderboardType == LeaderboardType::Season)
            shownSeason = sources.currentSeason ? sources.currentSeason() : std::nullopt;
        Load();
    }
    if (sources.reportView) sources.reportView(LeaderboardAnalyticsName(leaderboardType, leaderboardScope));
}

void LeaderboardBoard::Load() {
    Cancel();
    Board next;
    // If a source throws, next stays null and the code below still reports an empty list, so the
    // popup doesn't keep waiting.
    try {
        if (leaderboardType == LeaderboardType::Season) {
            if (shownSeason && sources.seasonBoard)
                next = sources.seasonBoard(leaderboardScope, *shownSeason);
        } else if (leaderboardType == LeaderboardType::Venue) {
            if (venue && sources.venueBoard) next = sources.venueBoard(leaderboardScope, *venue);
        } else {
            EngineLog::Error(std::string("Unhandled leaderboardtype: ") +
                             LeaderboardTypeName(leaderboardType));
            return;
        }
    } catch (const std::exception& e) {
        // A scope the service has no board for: the popup shows an empty board.
        EngineLog::Error(e.what());
    }
    shownBoard = next;
    if (!shownBoard) {
        SetFromScores(nullptr);
        return;
    }
    std::weak_ptr<bool> life = alive;
    pending = Callback([this, life](const std::shared_ptr<LeaderboardScores>& scores) {
        auto live = life.lock();
        if (!live || !*live) return;
        pending = Callback();
        SetFromScores(scores);
    });
    // The callback is stored before fetching so that Cancel can later pass the same one to
    // CancelFetchCallback.
    shownBoard->Fetch(pending, FetchStyle::Cached);
}

// Null scores become an empty list, and onRows is still called, which lets the popup swap its
// loading panel for the no-content one. Friend ids are requested only for the season Friends
// board.
void LeaderboardBoard::SetFromScores(const std::shared_ptr<LeaderboardScores>& scores) {
    std::set<int32_t> friends;
    if (leaderboardType == LeaderboardType::Season && leaderboardScope == LeaderboardScope::Friends &&
        sources.friendIDs)
        friends = sources.friendIDs();
    auto rows =
        LeaderboardRows::Arrange(scores ? *scores : LeaderboardScores{}, leaderboardType, leaderboardScope,
                                 sources.ownUserID ? sources.ownUserID() : std::nullopt, friends);
    if (onRows) onRows(rows);
}

}  // namespace oudiro
