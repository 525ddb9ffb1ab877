/*
 * Keeps the mission catalog and each player's standing in it. Administrators edit mission records;
 * UserMissions adds a user_missions row the first time a mission is listed for a player, and
 * PostProgress advances such rows and pays the reward. The catalog record supplies the maximum and
 * the reward, while the row holds the progress and the rewarded flag. The row's own id, not the
 * catalog id, ties a listing to a later report.
 */
#include <fmt/format.h>

#include <algorithm>

#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

namespace {

constexpr size_t MaxProgressEntries = 200;

int64_t Int(const Json& record, const char* key, int64_t fallback = 0) {
    if (record.is_object() && record.contains(key) && record[key].is_number_integer())
        return record[key].get<int64_t>();
    return fallback;
}

// An explicit maximum_progress wins, then the condition's count, then 1. With maximum_progress 0
// and a count of 10 the result is 10. The floor of 1 keeps a mission without either from being
// complete at progress 0.
int64_t MaximumProgress(const Json& mission) {
    int64_t max = Int(mission, "maximum_progress");
    if (max <= 0 && mission.contains("condition")) max = Int(mission["condition"], "count");
    return std::max<int64_t>(1, max);
}

// Members of a mission definition an administrator may set.
Json MissionData(const Json& body, Json data) {
    // Other members of the body are dropped silently. A key the body lacks keeps its value in
    // data, while an explicit null overwrites it.
    for (const char* key : {"condition", "maximum_progress", "reward_in_coins", "reward_in_xp",
                            "minimum_level", "order", "name", "name_ar", "description", "description_ar"}) {
        if (body.contains(key)) data[key] = body[key];
    }
    return data;
}

// Orders by minimum level, then by order within a level; missing values count as 0. The sort is
// stable, so full ties stay in catalog order.
std::vector<Json> SortedMissions(RouteContext& ctx) {
    std::vector<Json> missions = CatalogRecords(ctx, "missions");
    std::stable_sort(missions.begin(), missions.end(), [](const Json& a, const Json& b) {
        return std::pair(Int(a, "minimum_level"), Int(a, "order")) <
               std::pair(Int(b, "minimum_level"), Int(b, "order"));
    });
    return missions;
}

HttpResponse UserMissions(RouteContext& ctx) {
    auto user = ctx.QueryInt("user_id");
    auto level = ctx.QueryInt("user_level");
    if (!user) return HttpResponse::FieldError(400, "user_id", "This field is required.");
    if (!ctx.MayAct(*user))
        return HttpResponse::Error(403, "You do not have permission to perform this action.");
    if (!FindUser(ctx.store, *user)) return HttpResponse::Error(404, "Not found.");
    int64_t userLevel = level.value_or(1);
    StoreTransaction tx(ctx.store);
    Json list = Json::array();
    for (const auto& mission : SortedMissions(ctx)) {
        // The level is the one named in the query, 1 by default. A mission with minimum_level 5 is
        // left out at level 4 and listed at 5.
        if (Int(mission, "minimum_level") > userLevel) continue;
        int64_t missionID = UrlToID(mission.value("url", "")).value_or(0);
        // The row must exist before it is read below, because its id goes into the entry's url.
        // IGNORE leaves the progress of an existing row untouched.
        ctx.store.Exec("INSERT OR IGNORE INTO user_missions (user_id, mission_id) VALUES (?, ?)",
                       {*user, missionID});
        auto row = ctx.store.QueryOne("SELECT * FROM user_missions WHERE user_id = ? AND mission_id = ?",
                                      {*user, missionID});
        Json entry{{"url", ctx.Url(fmt::format("api/{}/user-missions/{}/", ctx.config.app, row->Int("id")))},
                   {"progress", row->Int("progress")},
                   {"maximum_progress", MaximumProgress(mission)},
                   {"reward_in_coins", Int(mission, "reward_in_coins")},
                   {"reward_in_xp", Int(mission, "reward_in_xp")},
                   {"minimum_level", Int(mission, "minimum_level")},
                   {"order", Int(mission, "order")}};
        if (mission.contains("condition")) entry["condition"] = mission["condition"];
        list.push_back(entry);
    }
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(200, list);
}

// Progress of one user's missions, reported by the game server after a stay at a table. Each mission
// completes and pays its reward once; progress never passes the mission's maximum.
HttpResponse PostProgress(RouteContext& ctx) {
    auto user = ctx.BodyInt("user_id");
    if (!user) return HttpResponse::FieldError(400, "user_id", "This field is required.");
    if (!ctx.body.contains("progresses") || !ctx.body["progresses"].is_array() ||
        ctx.body["progresses"].size() > MaxProgressEntries) {
        return HttpResponse::FieldError(400, "progresses", "A list of progresses is required.");
    }
    // The whole list is checked before anything is written, so one bad entry refuses the report.
    // The limits also bound the sum: 200 entries of 100000 add at most 20 million.
    for (const auto& p : ctx.body["progresses"]) {
        if (!p.is_object() || !p.contains("mission_id") || !p["mission_id"].is_number_integer() ||
            !p.contains("increment_progress_by") || !p["increment_progress_by"].is_number_integer() ||
            p["increment_progress_by"].get<int64_t>() < 0 ||
            p["increment_progress_by"].get<int64_t>() > 100000) {
            return HttpResponse::FieldError(400, "progresses", "Invalid progress.");
        }
    }
    if (!FindUser(ctx.store, *user)) return HttpResponse::Error(404, "Not found.");
    StoreTransaction tx(ctx.store);
    Json applied = Json::array();
    for (const auto& p : ctx.body["progresses"]) {
        int64_t id = p["mission_id"].get<int64_t>();
        int64_t step = p["increment_progress_by"].get<int64_t>();
        // Here mission_id is the id of the user_missions row, as given in the url of UserMissions.
        // Matching the user as well keeps a report from moving another user's row.
        auto row =
            ctx.store.QueryOne("SELECT * FROM user_missions WHERE id = ? AND user_id = ?", {id, *user});
        if (!row) continue;
        auto mission = CatalogRecord(ctx, "missions", row->Int("mission_id"));
        if (!mission) continue;
        int64_t max = MaximumProgress(*mission);
        // The row is read again for each entry, so duplicates add up. With a maximum of 10 and
        // progress 7, two entries of 2 give 9 and then 10.
        int64_t progress = std::min(max, row->Int("progress") + step);
        ctx.store.Exec("UPDATE user_missions SET progress = ? WHERE id = ?", {progress, id});
        // The flag, not the progress, decides whether to pay, since a finished mission still
        // reaches this line on later reports. Flag, coins and xp share one transaction, so they
        // are committed together.
        if (progress >= max && row->Int("rewarded") == 0) {
            ctx.store.Exec("UPDATE user_missions SET rewarded = 1 WHERE id = ?", {id});
            ChangeBalance(ctx.store, *user, std::max<int64_t>(0, Int(*mission, "reward_in_coins")), 0);
            ctx.store.Exec("UPDATE profiles SET xp = xp + ? WHERE user_id = ?",
                           {std::max<int64_t>(0, Int(*mission, "reward_in_xp")), *user});
        }
        // Echoes the step as sent, even where the maximum cut it short. Entries whose row or
        // mission was not found are absent from the answer.
        applied.push_back(Json{{"mission_id", id}, {"increment_progress_by", step}});
    }
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(201, applied);
}

HttpResponse PostMission(RouteContext& ctx) {
    if (!ctx.body.is_object()) return HttpResponse::Error(400, "Expected an object.");
    // Ids count per kind, and an empty catalog starts at 1. The aggregate yields a row even
    // without missions. Deleting the highest id frees it for the next mission.
    auto next =
        ctx.store.QueryOne("SELECT COALESCE(MAX(id), 0) + 1 AS id FROM catalog WHERE kind = 'missions'");
    int64_t id = next->Int("id");
    ctx.store.Exec("INSERT INTO catalog (kind, id, data) VALUES ('missions', ?, ?)",
                   {id, DumpJson(MissionData(ctx.body, Json::object()))});
    return HttpResponse::FromJson(201, ctx.Page({*CatalogRecord(ctx, "missions", id)}));
}

HttpResponse PatchMission(RouteContext& ctx) {
    auto row =
        ctx.store.QueryOne("SELECT data FROM catalog WHERE kind = 'missions' AND id = ?", {ctx.ids[0]});
    if (!row) return HttpResponse::Error(404, "Not found.");
    if (!ctx.body.is_object()) return HttpResponse::Error(400, "Expected an object.");
    // Starts from the stored members, so a body with just "order" changes that one and keeps the
    // rest.
    Json data = MissionData(ctx.body, Json::parse(row->Text("data"), nullptr, false));
    ctx.store.Exec("UPDATE catalog SET data = ? WHERE kind = 'missions' AND id = ?",
                   {DumpJson(data), ctx.ids[0]});
    return HttpResponse::FromJson(200, ctx.Page({*CatalogRecord(ctx, "missions", ctx.ids[0])}));
}

HttpResponse DeleteMission(RouteContext& ctx) {
    ctx.store.Exec("DELETE FROM catalog WHERE kind = 'missions' AND id = ?", {ctx.ids[0]});
    // Changes must be read before the next statement replaces the count.
    if (ctx.store.Changes() == 0) return HttpResponse::Error(404, "Not found.");
    // Ids can be reused: if mission 7 was the highest, the next one becomes 7 too and would
    // otherwise inherit the old progress and rewarded flags.
    ctx.store.Exec("DELETE FROM user_missions WHERE mission_id = ?", {ctx.ids[0]});
    HttpResponse done;
    done.status = 204;
    return done;
}

}  // namespace

// The Admin handlers do not check whose data they touch and rely on the access level given here.
// UserMissions is open to players and therefore checks MayAct itself.
void AddProgressionRoutes(Router& r) {
    r.Add("GET", "api/{app}/mission/", Access::Player,
          [](RouteContext& ctx) { return HttpResponse::FromJson(200, ctx.Page(SortedMissions(ctx))); });
    r.Add("POST", "api/{app}/mission/", Access::Admin, PostMission);
    r.Add("PUT", "api/{app}/mission/", Access::Admin,
          [](RouteContext& ctx) { return HttpResponse::FromJson(200, ctx.Page(SortedMissions(ctx))); });
    r.Add("PATCH", "api/{app}/mission/{id}/", Access::Admin, PatchMission);
    r.Add("DELETE", "api/{app}/mission/{id}/", Access::Admin, DeleteMission);
    r.Add("GET", "api/{app}/user-missions/", Access::Player, UserMissions);
    r.Add("POST", "api/{app}/mission-progresses/", Access::Admin, PostProgress);
}

}  // namespace oudiro::localbackend
