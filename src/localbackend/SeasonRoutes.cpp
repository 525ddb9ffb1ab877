/*
 * Serves the competitive side of the game: leaderboards, seasons with their ranks and rewards,
 * challenges and the mini game. Definitions come from the catalog, while a player's standing lives
 * in profiles and in per-user tables. The profile's season_id joins the season calls:
 * ResolveRewards pays for the season it names, and ActivateRank then moves it to the running one.
 * A client therefore has to resolve rewards before it activates the rank. Challenges and mini game
 * plays instead keep a row of their own for each player's attempt.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

namespace {

constexpr const char* NotAllowed = "You do not have permission to perform this action.";
constexpr int64_t DayMs = 86400000;

HttpResponse Ok() {
    return HttpResponse::FromJson(200, Json{{"status", "OK"}});
}

// One leaderboard row of a user; `score` is what the board ranks by.
Json ScoreRow(RouteContext& ctx, int64_t userID, int64_t score, int64_t rank,
              std::optional<int64_t> venueID) {
    auto user = FindUser(ctx.store, userID);
    auto p = ctx.store.QueryOne("SELECT * FROM profiles WHERE user_id = ?", {userID});
    // Without a user or a profile the row is a JSON null.
    if (!user || !p) return nullptr;
    int64_t clubhall = ClubhallOf(ctx.store, userID);
    // last_score is the rank score on both kinds of board. On a venue board score holds the coins
    // won instead, so the two can differ.
    Json row{{"username", user->Text("username")},
             {"id", userID},
             {"user", ctx.Url(fmt::format("api/account/user/{}/", userID))},
             {"last_score", p->Int("rank_score")},
             {"score", score},
             {"country", user->Text("country")},
             {"rank", rank},
             {"avatar", p->Int("avatar")},
             {"xp", p->Int("xp")},
             {"rank_info", RankInfoJson(p->Int("rank_score"), p->Int("rank_level"), p->Int("season_id"))},
             {"clubhall", clubhall > 0 ? ClubhallJson(ctx, clubhall, false, false) : Json(nullptr)}};
    // Present just when the board was asked for a single venue.
    if (venueID) row["venue"] = ctx.Url(ctx.AppPath(fmt::format("venue/{}/", *venueID)));
    return row;
}

// The caller comes first, so a friends board can include them. A friendship is one row in either
// direction, and the CASE picks the other side: for caller 7, the rows 7 to 12 and 3 to 7 give 12
// and 3. Requests not yet accepted are left out.
std::vector<int64_t> FriendsAndSelf(RouteContext& ctx) {
    std::vector<int64_t> ids{ctx.UserID()};
    for (const auto& row : ctx.store.Query(
             "SELECT CASE WHEN from_user = ? THEN to_user ELSE from_user END AS other FROM friends "
             "WHERE accepted = 1 AND (from_user = ? OR to_user = ?)",
             {ctx.UserID(), ctx.UserID(), ctx.UserID()})) {
        ids.push_back(row.Int("other"));
    }
    return ids;
}

// Venue scores summed per user: coins won at the venue (all venues without one), optionally only
// the last `days` days, optionally only the given users.
std::vector<Json> VenueBoard(RouteContext& ctx, const std::vector<int64_t>* only) {
    auto venue = ctx.QueryInt("venue");
    // Zero takes in scores of any age, which is also the result of a missing, zero or negative
    // days.
    int64_t since = 0;
    // Counts back from the present moment, not from midnight: days=7 covers the last 168 hours.
    // The cap of 3650 days keeps the multiplication far from overflow, however large the number in
    // the query.
    if (auto days = ctx.QueryInt("days"); days && *days > 0)
        since = ctx.Now() - std::min<int64_t>(*days, 3650) * DayMs;
    // Equal totals are ordered by user id, so repeated calls list them the same way. The limit
    // applies before the filter on users below, which leaves room to find friends beyond the first
    // 100.
    std::vector<SqlRow> rows =
        venue ? ctx.store.Query(
                    "SELECT user_id, SUM(score) AS total FROM venue_scores WHERE venue_id = ? AND at_ms >= ? "
                    "GROUP BY user_id ORDER BY total DESC, user_id LIMIT 1000",
                    {*venue, since})
              : ctx.store.Query(
                    "SELECT user_id, SUM(score) AS total FROM venue_scores WHERE at_ms >= ? "
                    "GROUP BY user_id ORDER BY total DESC, user_id LIMIT 1000",
                    {since});
    std::vector<Json> board;
    for (const auto& row : rows) {
        int64_t user = row.Int("user_id");
        if (only && std::find(only->begin(), only->end(), user) == only->end()) continue;
        if (board.size() >= 100) break;
        // The rank is the position on this board, after filtering. Friends who stand 40th and 75th
        // overall appear as 1 and 2. Equal scores still get different ranks.
        board.push_back(ScoreRow(ctx, user, row.Int("total"), static_cast<int64_t>(board.size()) + 1, venue));
    }
    return board;
}

// Ranks active users who are not superusers by their rank score, over at most the 5000 best. As on
// the venue board, rows are filtered first and numbered afterwards, so a country board starts at 1
// and ends at 100. An empty country means no country filter; otherwise the text must match
// exactly.
std::vector<Json> RankBoard(RouteContext& ctx, const std::vector<int64_t>* only, const std::string& country) {
    std::vector<Json> board;
    for (const auto& row : ctx.store.Query(
             "SELECT profiles.user_id AS user_id, profiles.rank_score AS score, users.country AS country "
             "FROM profiles "
             "JOIN users ON users.id = profiles.user_id WHERE users.is_active = 1 AND users.is_superuser = 0 "
             "ORDER BY profiles.rank_score DESC, profiles.user_id LIMIT 5000")) {
        int64_t user = row.Int("user_id");
        if (only && std::find(only->begin(), only->end(), user) == only->end()) continue;
        if (!country.empty() && row.Text("country") != country) continue;
        if (board.size() >= 100) break;
        board.push_back(
            ScoreRow(ctx, user, row.Int("score"), static_cast<int64_t>(board.size()) + 1, std::nullopt));
    }
    return board;
}

// Some routes answer a bare array and others go through ctx.Page; which one a route uses is part
// of what its clients parse.
HttpResponse Array(const std::vector<Json>& items) {
    return HttpResponse::FromJson(200, Json(items));
}

// Answers the bare record named by the id in the path. The kind must be a catalog kind such as
// "seasons".
HttpResponse OneOf(RouteContext& ctx, const char* kind) {
    auto record = CatalogRecord(ctx, kind, ctx.ids[0]);
    if (!record) return HttpResponse::Error(404, "Not found.");
    return HttpResponse::FromJson(200, *record);
}

// Sorted by level number, whatever the order of the catalog. A record without a level counts as 0
// and comes first.
std::vector<Json> Levels(RouteContext& ctx) {
    std::vector<Json> levels = CatalogRecords(ctx, "levels");
    std::stable_sort(levels.begin(), levels.end(),
                     [](const Json& a, const Json& b) { return a.value("level", 0) < b.value("level", 0); });
    return levels;
}

// Challenge definitions an administrator may set.
Json ChallengeData(const Json& body, Json data) {
    // A whitelist: other members of the body are dropped without an error. PostChallenge passes an
    // empty object as the start, PatchChallenge the stored record, so the same copy serves both
    // creating and merging.
    for (const char* key :
         {"name_en", "name_ar", "name_fr", "name_sp", "name", "tier", "track", "reward_in_gems",
          "reward_in_coins", "reward_in_xp", "level", "version", "condition"}) {
        if (body.contains(key)) data[key] = body[key];
    }
    return data;
}

HttpResponse PostChallenge(RouteContext& ctx) {
    if (!ctx.body.is_object()) return HttpResponse::Error(400, "Expected an object.");
    // The next id is one above the highest challenge id, or 1 when there are none. Other catalog
    // kinds do not affect it.
    auto next =
        ctx.store.QueryOne("SELECT COALESCE(MAX(id), 0) + 1 AS id FROM catalog WHERE kind = 'challenges'");
    int64_t id = next->Int("id");
    ctx.store.Exec("INSERT INTO catalog (kind, id, data) VALUES ('challenges', ?, ?)",
                   {id, DumpJson(ChallengeData(ctx.body, Json::object()))});
    return HttpResponse::FromJson(201, *CatalogRecord(ctx, "challenges", id));
}

HttpResponse PatchChallenge(RouteContext& ctx) {
    auto row =
        ctx.store.QueryOne("SELECT data FROM catalog WHERE kind = 'challenges' AND id = ?", {ctx.ids[0]});
    if (!row) return HttpResponse::Error(404, "Not found.");
    if (!ctx.body.is_object()) return HttpResponse::Error(400, "Expected an object.");
    // The merge happens in memory and the whole record is written back. Members absent from the
    // body keep their stored values, while a null in the body replaces the old value.
    Json data = ChallengeData(ctx.body, Json::parse(row->Text("data"), nullptr, false));
    ctx.store.Exec("UPDATE catalog SET data = ? WHERE kind = 'challenges' AND id = ?",
                   {DumpJson(data), ctx.ids[0]});
    return HttpResponse::FromJson(200, *CatalogRecord(ctx, "challenges", ctx.ids[0]));
}

HttpResponse DeleteChallenge(RouteContext& ctx) {
    ctx.store.Exec("DELETE FROM catalog WHERE kind = 'challenges' AND id = ?", {ctx.ids[0]});
    // The count of deleted rows tells an unknown id from a successful delete without a query
    // beforehand.
    if (ctx.store.Changes() == 0) return HttpResponse::Error(404, "Not found.");
    HttpResponse done;
    done.status = 204;
    return done;
}

// The url carries the id of the user's own row, the challenge member that of the catalog record.
// The definition may have been deleted since the player took it; the row is still shown, with
// track 0.
Json UserChallengeJson(RouteContext& ctx, const SqlRow& row) {
    auto challenge = CatalogRecord(ctx, "challenges", row.Int("challenge_id"));
    return Json{{"url", ctx.Url(ctx.AppPath(fmt::format("{}challenge/{}/", ctx.config.app, row.Int("id"))))},
                {"user", ctx.Url(fmt::format("api/account/user/{}/", row.Int("user_id")))},
                {"challenge", ctx.Url(ctx.AppPath(fmt::format("challenge/{}/", row.Int("challenge_id"))))},
                {"progress", row.Int("progress")},
                {"created_at", row.Text("created_at")},
                {"track", challenge ? Member(*challenge, "track", int64_t(0)) : 0}};
}

HttpResponse UserChallenges(RouteContext& ctx) {
    // Without a username the caller's own challenges are listed. An unknown name gives an empty
    // page rather than a 404, and a user the caller may not act for gives a 403.
    std::string name = ctx.request.QueryValue("username").value_or(ctx.caller->userName);
    auto user = ctx.store.QueryOne("SELECT id FROM users WHERE username = ?", {name});
    if (!user) return HttpResponse::FromJson(200, ctx.Page({}));
    if (!ctx.MayAct(user->Int("id"))) return HttpResponse::Error(403, NotAllowed);
    std::vector<Json> items;
    for (const auto& row :
         ctx.store.Query("SELECT * FROM user_challenges WHERE user_id = ? ORDER BY id", {user->Int("id")})) {
        items.push_back(UserChallengeJson(ctx, row));
    }
    return HttpResponse::FromJson(200, ctx.Page(items));
}

// The progress a user may record: within 0 and the challenge's own maximum.
std::optional<int64_t> ChallengeProgress(RouteContext& ctx, int64_t challengeID) {
    // Progress is the total reached, not a step. With a maximum of 10, a report of 14 is stored as
    // 10; a negative or missing number gives none, which both callers answer with a 400.
    auto progress = ctx.BodyInt("progress");
    if (!progress || *progress < 0) return std::nullopt;
    auto challenge = CatalogRecord(ctx, "challenges", challengeID);
    // A challenge without a usable condition is simply done or not done, so its maximum is 1. The
    // member is maximumProgress inside the condition, unlike the maximum_progress of missions.
    int64_t max = 1;
    if (challenge && challenge->contains("condition") && (*challenge)["condition"].is_object()) {
        max = std::max<int64_t>(1, Member((*challenge)["condition"], "maximumProgress", int64_t(1)));
    }
    return std::min(*progress, max);
}

HttpResponse PostUserChallenge(RouteContext& ctx) {
    auto userUrl = ctx.BodyText("user");
    auto challengeUrl = ctx.BodyText("challenge");
    // An absent user means the caller. A URL that is present but unreadable becomes id 0 instead,
    // so it is not quietly taken as the caller's.
    int64_t user = userUrl ? UrlToID(*userUrl).value_or(0) : ctx.UserID();
    int64_t challenge = challengeUrl ? UrlToID(*challengeUrl).value_or(0) : 0;
    if (!ctx.MayAct(user)) return HttpResponse::Error(403, NotAllowed);
    // Checked before the insert, so that a failed insert can be reported as a challenge already
    // taken.
    if (!CatalogRecord(ctx, "challenges", challenge))
        return HttpResponse::FieldError(400, "challenge", "Invalid challenge.");
    auto progress = ChallengeProgress(ctx, challenge);
    if (!progress) return HttpResponse::FieldError(400, "progress", "Invalid progress.");
    if (!ctx.store.Exec(
            "INSERT INTO user_challenges (user_id, challenge_id, progress, created_at) VALUES (?, ?, ?, ?)",
            {user, challenge, *progress, ctx.NowText()})) {
        return HttpResponse::FieldError(400, "challenge", "The challenge is already taken.");
    }
    return HttpResponse::FromJson(
        201, UserChallengeJson(ctx, *ctx.store.QueryOne("SELECT * FROM user_challenges WHERE id = ?",
                                                        {ctx.store.LastInsertId()})));
}

// Shared by PATCH and DELETE so that both look up the row and check its owner in the same way. The
// owner is known only from the row, hence the 404 comes before the 403.
HttpResponse ChangeUserChallenge(RouteContext& ctx, bool remove) {
    auto row = ctx.store.QueryOne("SELECT * FROM user_challenges WHERE id = ?", {ctx.ids[0]});
    if (!row) return HttpResponse::Error(404, "Not found.");
    if (!ctx.MayAct(row->Int("user_id"))) return HttpResponse::Error(403, NotAllowed);
    if (remove) {
        ctx.store.Exec("DELETE FROM user_challenges WHERE id = ?", {ctx.ids[0]});
        HttpResponse done;
        done.status = 204;
        return done;
    }
    // A PATCH without progress changes nothing and answers the row as it stands. A lower number
    // than the stored one is accepted and replaces it.
    if (ctx.body.contains("progress")) {
        auto progress = ChallengeProgress(ctx, row->Int("challenge_id"));
        if (!progress) return HttpResponse::FieldError(400, "progress", "Invalid progress.");
        ctx.store.Exec("UPDATE user_challenges SET progress = ? WHERE id = ?", {*progress, ctx.ids[0]});
    }
    return HttpResponse::FromJson(
        200, UserChallengeJson(
                 ctx, *ctx.store.QueryOne("SELECT * FROM user_challenges WHERE id = ?", {ctx.ids[0]})));
}

// Milliseconds of an ISO 8601 date ("2026-12-31T00:00:00Z", the zone ignored); none when unreadable.
std::optional<int64_t> DateMs(const Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key) || !record[key].is_string()) return std::nullopt;
    std::tm tm{};
    const std::string text = record[key].get<std::string>();
    // Three fields are enough, so a date alone is read as midnight; the time fields keep the zeros
    // they were initialised with.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec) < 3) {
        return std::nullopt;
    }
    // tm counts years from 1900 and months from 0, so 2026 becomes 126 and December becomes 11.
    // timegm reads the fields as UTC, whatever the server's own time zone.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

// A season runs from its start date to the last millisecond of its end date.
std::optional<int64_t> SeasonEndMs(const Json& season) {
    auto end = DateMs(season, "end_date");
    if (!end) return std::nullopt;
    // For an end date at midnight this is 23:59:59.999 of that day, so players keep the whole last
    // day.
    return *end + DayMs - 1;
}

// Gives 0 when the url is missing or unreadable; ResolveRewards skips such a season.
int64_t SeasonID(const Json& season) {
    return UrlToID(Member(season, "url", std::string())).value_or(0);
}

// The rewards of every ended season the caller ranked in, each paid once whatever the number of
// calls: the band whose levels hold the player's rank level at the end.
HttpResponse ResolveRewards(RouteContext& ctx) {
    const int64_t user = ctx.UserID();
    auto profile = ctx.store.QueryOne("SELECT * FROM profiles WHERE user_id = ?", {user});
    if (!profile) return HttpResponse::Error(404, "Not found.");
    StoreTransaction tx(ctx.store);
    Json resolved = Json::array();
    for (const auto& season : CatalogRecords(ctx, "seasons")) {
        auto end = SeasonEndMs(season);
        const int64_t id = SeasonID(season);
        // The season is still running during its last millisecond, hence the comparison with >=. A
        // season without a readable end date counts as not ended.
        if (!end || *end >= ctx.Now() || id <= 0) continue;
        if (ctx.store.QueryOne("SELECT 1 AS x FROM season_resolutions WHERE user_id = ? AND season_id = ?",
                               {user, id})) {
            continue;
        }
        int64_t coins = 0, gems = 0;
        // Just the season the profile still names can pay. Once ActivateRank has moved the profile
        // on, the earlier season resolves to zero here.
        if (profile->Int("season_id") == id && season.contains("rewards") && season["rewards"].is_array()) {
            const int64_t level = profile->Int("rank_level");
            for (const auto& band : season["rewards"]) {
                // The lower bound belongs to the band, the upper one does not: a band from 5 to 10
                // holds level 9 but not 10, so neighbouring bands can share a number. If bands
                // overlap, the first in the list wins.
                if (level >= Member(band, "rank_level_from", int64_t(0)) &&
                    level < Member(band, "rank_level_to", int64_t(0))) {
                    coins = std::max<int64_t>(0, Member(band, "coin_reward", int64_t(0)));
                    gems = std::max<int64_t>(0, Member(band, "gem_reward", int64_t(0)));
                    break;
                }
            }
        }
        // Written even when nothing is due, so the season is settled for this user and later calls
        // skip it. Marker and payment share the transaction, so neither is committed without the
        // other.
        ctx.store.Exec("INSERT INTO season_resolutions (user_id, season_id, coins, gems) VALUES (?, ?, ?, ?)",
                       {user, id, coins, gems});
        ChangeBalance(ctx.store, user, coins, gems);
        resolved.push_back(Json{{"season_id", id}, {"coin_reward", coins}, {"gem_reward", gems}});
    }
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(200, Json{{"status", "OK"}, {"resolved", resolved}});
}

// Moves the caller into the running season once: the rank score restarts at its rank's
// new-season score. A caller already in the running season, or no season running, changes nothing.
HttpResponse ActivateRank(RouteContext& ctx) {
    const int64_t user = ctx.UserID();
    auto profile = ctx.store.QueryOne("SELECT * FROM profiles WHERE user_id = ?", {user});
    if (!profile) return HttpResponse::Error(404, "Not found.");
    std::optional<Json> current;
    for (const auto& season : CatalogRecords(ctx, "seasons")) {
        auto start = DateMs(season, "start_date");
        auto end = SeasonEndMs(season);
        // Both ends are inclusive. If seasons overlap, the first in catalog order is taken.
        if (start && end && *start <= ctx.Now() && ctx.Now() <= *end) {
            current = season;
            break;
        }
    }
    // Returning here makes repeated calls harmless to the score: without it, each call in the same
    // season would reset what the player has earned since.
    if (!current || profile->Int("season_id") == SeasonID(*current)) return Ok();
    // These values stand if no rank structure matches: the player starts at score 0 and level 1.
    int64_t score = 0;
    int64_t level = 1;
    const int64_t version = Member(*current, "rank_version", int64_t(1));
    for (const auto& structure : CatalogRecords(ctx, "ranks")) {
        // A season without rank_version asks for version 1, while a structure without a version
        // counts as 0, so those two do not match.
        if (Member(structure, "version", int64_t(0)) != version || !structure.contains("ranks") ||
            !structure["ranks"].is_array()) {
            continue;
        }
        // Two passes, because the new level depends on a score that is known only after the first.
        // Take levels 1 to 4 with rank_score 0, 500, 1000 and 2000, and a player at level 4 whose
        // new_season_score is 1100. The first pass sets the score to 1100 and the second ends at
        // level 3, the highest whose threshold is reached. The order of the ranks in the list does
        // not matter.
        for (const auto& rank : structure["ranks"]) {
            if (Member(rank, "rank_level", int64_t(0)) == profile->Int("rank_level"))
                score = std::max<int64_t>(0, Member(rank, "new_season_score", int64_t(0)));
        }
        for (const auto& rank : structure["ranks"]) {
            if (score >= Member(rank, "rank_score", int64_t(0)))
                level = std::max(level, Member(rank, "rank_level", int64_t(1)));
        }
    }
    ctx.store.Exec("UPDATE profiles SET season_id = ?, rank_score = ?, rank_level = ? WHERE user_id = ?",
                   {SeasonID(*current), score, level, user});
    return Ok();
}

// Plays of the mini game a player may start in a day (UTC), unless the constants name another count.
constexpr int64_t DefaultMiniGamePlaysPerDay = 5;

// A play of the mini game: its cost is paid at the start, its reward once at the end, and only for
// a play the start registered. The client reports its own result, so the plays a day are limited.
HttpResponse MiniGame(RouteContext& ctx, bool start) {
    // Both ends of a play name the same user, game and seed; together these identify the play. An
    // absent or unreadable game becomes id 0 and is looked up like any other id.
    auto path = ctx.BodyText("mini_game");
    auto seed = ctx.BodyInt("seed");
    auto userUrl = ctx.BodyText("user");
    int64_t user = userUrl ? UrlToID(*userUrl).value_or(0) : ctx.UserID();
    if (!seed) return HttpResponse::FieldError(400, "seed", "This field is required.");
    if (!ctx.MayAct(user)) return HttpResponse::Error(403, NotAllowed);
    int64_t gameID = path ? UrlToID(*path).value_or(0) : 0;
    auto game = CatalogRecord(ctx, "minigames", gameID);
    if (!game) return HttpResponse::Error(404, "Mini game not found.");
    StoreTransaction tx(ctx.store);
    if (start) {
        // The constant may raise or lower the count. Zero or a negative number leaves no plays at
        // all.
        const int64_t allowed =
            std::max<int64_t>(0, ConstantInt(ctx, "miniGamePlaysPerDay", DefaultMiniGamePlaysPerDay));
        // The first ten characters of the time text are the date, so the count starts afresh each
        // day. It covers all mini games together, and plays that were never ended count too.
        auto played = ctx.store.QueryOne(
            "SELECT COUNT(*) AS n FROM minigame_plays WHERE user_id = ? AND substr(started_at, 1, 10) = ?",
            {user, ctx.NowText().substr(0, 10)});
        if (played && played->Int("n") >= allowed) {
            // With the default of 5, the sixth start of the day is refused. RequestKeys does not
            // keep a 429, so the same request key can be sent again later.
            return HttpResponse::Error(429,
                                       fmt::format("The mini game can be played {} times a day.", allowed));
        }
        // The play is registered before it is charged, so starting the same play twice is refused
        // without taking the cost again.
        if (!ctx.store.Exec(
                "INSERT INTO minigame_plays (user_id, minigame_id, seed, started_at) VALUES (?, ?, ?, ?)",
                {user, gameID, *seed, ctx.NowText()})) {
            return HttpResponse::Error(400, "This game was already started.");
        }
        // The costs are negated because ChangeBalance adds its amounts. A missing cost counts as
        // 0, which makes the game free in that currency.
        if (!ChangeBalance(ctx.store, user, -game->value("cost_in_coins", int64_t(0)),
                           -game->value("cost_in_gems", int64_t(0)))) {
            return HttpResponse::Error(400, "profile doesn't have enough coins");
        }
        ctx.store.Exec("UPDATE profiles SET last_played_mini_game = ? WHERE user_id = ?",
                       {ctx.NowText(), user});
    } else {
        // The update itself claims the play: ended goes from 0 to 1 once, and a second end finds
        // no row and pays nothing. The daily limit is not checked here, so a play begun before
        // midnight can still be ended after it.
        ctx.store.Exec(
            "UPDATE minigame_plays SET ended = 1 WHERE user_id = ? AND minigame_id = ? AND seed = ? AND "
            "ended = 0",
            {user, gameID, *seed});
        if (ctx.store.Changes() == 0) return HttpResponse::Error(400, "This game was not started.");
        // The reward is named by its key; an unknown key pays nothing.
        std::string key = ctx.BodyText("coinreward").value_or("coin_reward_none");
        int64_t coins = 0;
        if (game->contains("rewards") && (*game)["rewards"].is_object()) {
            // The client chooses the key but the amount comes from the catalog. If rewards holds
            // 50 under the key sent, 50 coins are paid. Negative amounts count as 0, so ending a
            // play cannot cost coins.
            coins = std::max<int64_t>(0, (*game)["rewards"].value(key, int64_t(0)));
        }
        ChangeBalance(ctx.store, user, coins, 0);
    }
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(201, Json{{"status", "OK"}});
}

}  // namespace

// Access::Player admits players in general; handlers that take a user or a row id from the request
// check MayAct themselves. A new route of that kind needs the same check.
void AddSeasonRoutes(Router& r) {
    r.Add("GET", "api/{app}/{app}leaderboard/top-score/", Access::Player,
          [](RouteContext& ctx) { return Array(VenueBoard(ctx, nullptr)); });
    r.Add("GET", "api/{app}/{app}leaderboard/friends/", Access::Player, [](RouteContext& ctx) {
        // The list is local to the lambda and passed by pointer; the board is complete before it
        // goes out of scope.
        auto friends = FriendsAndSelf(ctx);
        return HttpResponse::FromJson(200, ctx.Page(VenueBoard(ctx, &friends)));
    });
    r.Add("GET", "api/{app}/{app}leaderboard/", Access::Player,
          [](RouteContext& ctx) { return Array(VenueBoard(ctx, nullptr)); });
    r.Add("GET", "api/{app}/global-score/", Access::Player,
          [](RouteContext& ctx) { return Array(RankBoard(ctx, nullptr, "")); });
    r.Add("GET", "api/{app}/{app}seasonleaderboard/top-score/", Access::Player, [](RouteContext& ctx) {
        // The country is taken from the request body, not from the query. Without one the board
        // covers all countries.
        std::string country = Member(ctx.body, "country", std::string());
        return Array(RankBoard(ctx, nullptr, country));
    });
    r.Add("GET", "api/{app}/{app}seasonleaderboard/top-score/friends/", Access::Player,
          [](RouteContext& ctx) {
              auto friends = FriendsAndSelf(ctx);
              return Array(RankBoard(ctx, &friends, ""));
          });

    r.Add("GET", "api/{app}/season/", Access::Player, [](RouteContext& ctx) {
        return HttpResponse::FromJson(200, ctx.Page(CatalogRecords(ctx, "seasons")));
    });
    r.Add("GET", "api/{app}/season/{id}", Access::Player,
          [](RouteContext& ctx) { return OneOf(ctx, "seasons"); });
    // This and activate-rank are GET requests that write. RequestKeys covers POSTs alone, so their
    // protection against repeats is their own: the season_resolutions row here, and the profile's
    // season_id there.
    r.Add("GET", "api/{app}/seasons/resolve-rewards/", Access::Player, ResolveRewards);
    r.Add("GET", "api/{app}/seasons/activate-rank/", Access::Player, ActivateRank);
    r.Add("GET", "api/{app}/rank/", Access::Player, [](RouteContext& ctx) {
        return HttpResponse::FromJson(200, ctx.Page(CatalogRecords(ctx, "ranks")));
    });
    r.Add("GET", "api/{app}/level/", Access::Player,
          [](RouteContext& ctx) { return HttpResponse::FromJson(200, ctx.Page(Levels(ctx))); });

    r.Add("GET", "api/{app}/challenge/", Access::Player, [](RouteContext& ctx) {
        return HttpResponse::FromJson(200, ctx.Page(CatalogRecords(ctx, "challenges")));
    });
    r.Add("POST", "api/{app}/challenge/", Access::Admin, PostChallenge);
    r.Add("PATCH", "api/{app}/challenge/{id}/", Access::Admin, PatchChallenge);
    r.Add("DELETE", "api/{app}/challenge/{id}/", Access::Admin, DeleteChallenge);
    r.Add("GET", "api/{app}/{app}challenge/", Access::Player, UserChallenges);
    r.Add("POST", "api/{app}/{app}challenge/", Access::Player, PostUserChallenge);
    // The flag separates the two methods: false updates the progress, true removes the row.
    r.Add("PATCH", "api/{app}/{app}challenge/{id}/", Access::Player,
          [](RouteContext& ctx) { return ChangeUserChallenge(ctx, false); });
    r.Add("DELETE", "api/{app}/{app}challenge/{id}/", Access::Player,
          [](RouteContext& ctx) { return ChangeUserChallenge(ctx, true); });

    r.Add("GET", "api/{app}/minigame/{id}/", Access::Player,
          [](RouteContext& ctx) { return OneOf(ctx, "minigames"); });
    // Start and end share one handler so that both parse and check the user, game and seed alike.
    r.Add("POST", "api/{app}/start-mini-game/", Access::Player,
          [](RouteContext& ctx) { return MiniGame(ctx, true); });
    r.Add("POST", "api/{app}/end-mini-game/", Access::Player,
          [](RouteContext& ctx) { return MiniGame(ctx, false); });
    r.Add("POST", "api/{app}/increment-statistics/", Access::Admin, [](RouteContext& ctx) {
        // Statistics are accepted and not kept; nothing in the system reads them back.
        if (!ctx.BodyText("users")) return HttpResponse::FieldError(400, "users", "This field is required.");
        return HttpResponse::FromJson(200, Json{{"status", "OK"}});
    });
}

}  // namespace oudiro::localbackend
