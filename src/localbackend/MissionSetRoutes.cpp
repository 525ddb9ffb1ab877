/*
 * Serves the mission set calls from the catalogue's "mission_sets" records and two tables:
 * user_sets holds a player's offers and chosen set, user_set_missions their progress. Those rows
 * keep only a template id and a position, so names, goals and rewards are looked up in the
 * catalogue on each request. A user_sets row starts as an offer, is marked selected with an expiry
 * by Select, and is deleted when it is collected or when new offers are written after it has
 * expired. CurrentSet decides what is running, and progress, skipping and collecting all go
 * through it, so they stop working once the set expires. Progress comes from finished matches, an
 * administrators' call or a paid skip.
 */
#include <fmt/format.h>

#include <algorithm>

#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

namespace {

// Mission sets: the player is offered one set of each template, selects one (paying its gems when it
// costs any), completes and collects its missions within the set's duration, then collects the set.
constexpr const char* NotAllowed = "You do not have permission to perform this action.";

// Gives 0 for a missing key, a null, a string or a number with a fraction part such as 2.0, so a
// faulty catalogue field reads as no cost or no reward instead of throwing.
int64_t Int(const Json& record, const char* key) {
    if (record.is_object() && record.contains(key) && record[key].is_number_integer())
        return record[key].get<int64_t>();
    return 0;
}

// The stored position indexes the template's mission list. If the catalogue now has fewer
// missions, say position 3 in a list of three, the result is an empty object; its rewards then
// read as 0 and its goal as 1.
Json TemplateMission(const Json& set, int64_t position) {
    if (!set.contains("missions") || !set["missions"].is_array() || position < 0 ||
        position >= static_cast<int64_t>(set["missions"].size())) {
        return Json::object();
    }
    return set["missions"][static_cast<size_t>(position)];
}

// Joins a stored set with its template into the JSON that clients receive. CollectSet also judges
// completion and reads the reward from this result, so a change to these keys affects it too.
Json SetJson(RouteContext& ctx, const SqlRow& row) {
    Json set = CatalogRecord(ctx, "mission_sets", row.Int("template_id")).value_or(Json::object());
    int64_t minutes = Int(set, "duration");
    // An offer has no running clock, so its expiry is shown as if it were selected now: a duration
    // of 60 gives now + 3,600,000 ms. Once selected, the stored expiry counts.
    int64_t expiry = row.Int("selected") != 0 ? row.Int("expiry_ms") : ctx.Now() + minutes * 60000;
    Json missions = Json::array();
    for (const auto& m : ctx.store.Query(
             "SELECT * FROM user_set_missions WHERE user_set_id = ? ORDER BY position", {row.Int("id")})) {
        Json t = TemplateMission(set, m.Int("position"));
        missions.push_back(Json{{"id", m.Int("id")},
                                {"description", t.value("description", "")},
                                {"description_ar", t.value("description_ar", "")},
                                {"max_progress", std::max<int64_t>(1, Int(t, "max_progress"))},
                                {"coin_reward", Int(t, "coin_reward")},
                                {"gem_reward", Int(t, "gem_reward")},
                                {"xp_reward", Int(t, "xp_reward")},
                                {"current_progress", m.Int("progress")},
                                {"gem_skip_cost", Int(t, "gem_skip_cost")},
                                {"collected", m.Int("collected") != 0}});
    }
    return Json{{"id", row.Int("id")},
                {"type", set.value("type", "")},
                {"is_payed", set.value("is_payed", false)},
                {"name", set.value("name", "")},
                {"duration", minutes},
                {"gem_cost", Int(set, "gem_cost")},
                {"coin_reward", Int(set, "coin_reward")},
                {"expiry_time", IsoTime(expiry)},
                {"missions", missions}};
}

// The expiry must lie strictly after now. Offer deletes on the opposite test (expiry_ms <= now),
// so a selected set is either current or removable, never both.
std::optional<SqlRow> CurrentSet(RouteContext& ctx, int64_t user) {
    return ctx.store.QueryOne("SELECT * FROM user_sets WHERE user_id = ? AND selected = 1 AND expiry_ms > ?",
                              {user, ctx.Now()});
}

// Drops the user's old offers and expired sets, then writes one offer for each catalogue template.
// A running set is left in place. Callers hold a transaction, so the delete and the inserts take
// effect together.
void Offer(RouteContext& ctx, int64_t user) {
    ctx.store.Exec("DELETE FROM user_sets WHERE user_id = ? AND (selected = 0 OR expiry_ms <= ?)",
                   {user, ctx.Now()});
    for (const auto& set : CatalogRecords(ctx, "mission_sets")) {
        int64_t templateID = UrlToID(set.value("url", "")).value_or(0);
        ctx.store.Exec("INSERT INTO user_sets (user_id, template_id) VALUES (?, ?)", {user, templateID});
        // Read before the mission inserts below, which would change the last inserted id.
        int64_t id = ctx.store.LastInsertId();
        size_t count = set.contains("missions") && set["missions"].is_array() ? set["missions"].size() : 0;
        for (size_t i = 0; i < count; ++i) {
            ctx.store.Exec("INSERT INTO user_set_missions (user_set_id, position) VALUES (?, ?)",
                           {id, int64_t(i)});
        }
    }
}

// Reuses existing offers, so repeated calls return the same set ids; new ones are written only
// when the user has none left.
Json Offered(RouteContext& ctx, int64_t user) {
    if (!ctx.store.QueryOne("SELECT id FROM user_sets WHERE user_id = ? AND selected = 0", {user}))
        Offer(ctx, user);
    Json list = Json::array();
    for (const auto& row :
         ctx.store.Query("SELECT * FROM user_sets WHERE user_id = ? AND selected = 0 ORDER BY id", {user})) {
        list.push_back(SetJson(ctx, row));
    }
    return list;
}

// Answers an empty list while a set is running. Otherwise the call may insert offers, hence the
// transaction around a lookup.
HttpResponse Available(RouteContext& ctx) {
    int64_t me = ctx.UserID();
    if (CurrentSet(ctx, me)) return HttpResponse::FromJson(200, Json::array());
    StoreTransaction tx(ctx.store);
    Json list = Offered(ctx, me);
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(200, list);
}

// Returns a list of one set, or an empty one when nothing is running. The user comes from the
// path, so MayAct checks the caller's right to that id first.
HttpResponse Current(RouteContext& ctx) {
    if (!ctx.MayAct(ctx.ids[0])) return HttpResponse::Error(403, NotAllowed);
    Json list = Json::array();
    if (auto row = CurrentSet(ctx, ctx.ids[0])) list.push_back(SetJson(ctx, *row));
    return HttpResponse::FromJson(200, list);
}

HttpResponse Select(RouteContext& ctx) {
    auto id = ctx.BodyInt("id");
    if (!id) return HttpResponse::FieldError(400, "id", "This field is required.");
    int64_t me = ctx.UserID();
    if (CurrentSet(ctx, me)) return HttpResponse::Error(400, "A mission set is already selected.");
    // Matching on the user as well as the id makes another player's offer answer 404, the same as
    // an unknown one.
    auto row = ctx.store.QueryOne("SELECT * FROM user_sets WHERE id = ? AND user_id = ? AND selected = 0",
                                  {*id, me});
    if (!row) return HttpResponse::Error(404, "Not found.");
    Json set = CatalogRecord(ctx, "mission_sets", row->Int("template_id")).value_or(Json::object());
    StoreTransaction tx(ctx.store);
    // Only a set flagged is_payed is charged; a gem_cost of 50 without the flag costs nothing. The
    // clamp keeps a negative cost from adding gems. Charging comes first, so a failed payment
    // returns before the set is marked.
    if (set.value("is_payed", false) &&
        !ChangeBalance(ctx.store, me, 0, -std::max<int64_t>(0, Int(set, "gem_cost")))) {
        return HttpResponse::Error(400, "profile doesn't have enough gems");
    }
    ctx.store.Exec("UPDATE user_sets SET selected = 1, expiry_ms = ? WHERE id = ?",
                   {ctx.Now() + Int(set, "duration") * 60000, *id});
    // Must follow the update above: the chosen row is by then selected = 1 and survives, while the
    // other offers go. In the reverse order the chosen row would be deleted too.
    ctx.store.Exec("DELETE FROM user_sets WHERE user_id = ? AND selected = 0", {me});
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(
        200, Json::array({SetJson(ctx, *ctx.store.QueryOne("SELECT * FROM user_sets WHERE id = ?", {*id}))}));
}

// A mission of the user's current set, with its template.
struct SetMission {
    // The row as read at lookup time; later updates do not show in it.
    SqlRow row;
    Json mission;
    // Progress needed for completion, at least 1, so that a mission without a usable goal is not
    // complete at progress 0.
    int64_t max = 1;
};

// Finds a mission only within the user's running set, so an id from another player, an offer or an
// expired set gives nothing, which the callers answer with 404.
std::optional<SetMission> FindMission(RouteContext& ctx, int64_t user, int64_t missionID) {
    auto current = CurrentSet(ctx, user);
    if (!current) return std::nullopt;
    auto row = ctx.store.QueryOne("SELECT * FROM user_set_missions WHERE id = ? AND user_set_id = ?",
                                  {missionID, current->Int("id")});
    if (!row) return std::nullopt;
    Json set = CatalogRecord(ctx, "mission_sets", current->Int("template_id")).value_or(Json::object());
    Json mission = TemplateMission(set, row->Int("position"));
    return SetMission{*row, mission, std::max<int64_t>(1, Int(mission, "max_progress"))};
}

HttpResponse Skip(RouteContext& ctx) {
    auto id = ctx.BodyInt("user_mission_id");
    if (!id) return HttpResponse::FieldError(400, "user_mission_id", "This field is required.");
    auto m = FindMission(ctx, ctx.UserID(), *id);
    if (!m) return HttpResponse::Error(404, "Not found.");
    if (m->row.Int("progress") >= m->max) return HttpResponse::Error(400, "The mission is already complete.");
    StoreTransaction tx(ctx.store);
    if (!ChangeBalance(ctx.store, ctx.UserID(), 0, -std::max<int64_t>(0, Int(m->mission, "gem_skip_cost")))) {
        return HttpResponse::Error(400, "profile doesn't have enough gems");
    }
    // Raises progress to the goal without paying the reward; the player still collects it through
    // CollectMission.
    ctx.store.Exec("UPDATE user_set_missions SET progress = ? WHERE id = ?", {m->max, *id});
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(200, Json{{"status", "OK"}});
}

// The user is taken from the body, since the caller is an administrator and not the player.
HttpResponse Progress(RouteContext& ctx) {
    auto user = ctx.BodyInt("user_id");
    auto id = ctx.BodyInt("user_mission_id");
    auto step = ctx.BodyInt("current_progress_increment");
    // A step of 0 is accepted and changes nothing; negative steps are refused, so progress cannot
    // be lowered here.
    if (!user || !id || !step || *step < 0 || *step > 100000) {
        return HttpResponse::Error(400,
                                   "user_id, user_mission_id and current_progress_increment are required.");
    }
    auto m = FindMission(ctx, *user, *id);
    if (!m) return HttpResponse::Error(404, "Not found.");
    // MIN caps progress at the goal: 4 plus a step of 5 with a goal of 6 stores 6.
    ctx.store.Exec("UPDATE user_set_missions SET progress = MIN(?, progress + ?) WHERE id = ?",
                   {m->max, *step, *id});
    return HttpResponse::FromJson(200, Json{{"status", "OK"}});
}

HttpResponse CollectMission(RouteContext& ctx) {
    auto id = ctx.BodyInt("user_mission_id");
    if (!id) return HttpResponse::FieldError(400, "user_mission_id", "This field is required.");
    auto m = FindMission(ctx, ctx.UserID(), *id);
    if (!m) return HttpResponse::Error(404, "Not found.");
    if (m->row.Int("progress") < m->max) return HttpResponse::Error(400, "The mission is not complete.");
    StoreTransaction tx(ctx.store);
    // The collected = 0 condition makes this update the guard against paying twice: a repeated
    // call changes no row. Changes() must be read before another statement runs.
    ctx.store.Exec("UPDATE user_set_missions SET collected = 1 WHERE id = ? AND collected = 0", {*id});
    if (ctx.store.Changes() == 0) return HttpResponse::Error(400, "The reward was already collected.");
    ChangeBalance(ctx.store, ctx.UserID(), std::max<int64_t>(0, Int(m->mission, "coin_reward")),
                  std::max<int64_t>(0, Int(m->mission, "gem_reward")));
    ctx.store.Exec("UPDATE profiles SET xp = xp + ? WHERE user_id = ?",
                   {std::max<int64_t>(0, Int(m->mission, "xp_reward")), ctx.UserID()});
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(200, Json{{"status", "OK"}});
}

// Pays the set's own coins; the rewards of its missions are paid by CollectMission.
HttpResponse CollectSet(RouteContext& ctx) {
    auto id = ctx.BodyInt("user_set_id");
    if (!id) return HttpResponse::FieldError(400, "user_set_id", "This field is required.");
    auto current = CurrentSet(ctx, ctx.UserID());
    if (!current || current->Int("id") != *id) return HttpResponse::Error(404, "Not found.");
    Json set = SetJson(ctx, *current);
    for (const auto& m : set["missions"]) {
        // A mission blocks the set only if it is both short of its goal and uncollected. One
        // already collected still passes if the catalogue's goal has since been raised.
        if (m["current_progress"].get<int64_t>() < m["max_progress"].get<int64_t>() &&
            !m["collected"].get<bool>()) {
            return HttpResponse::Error(400, "The set is not complete.");
        }
    }
    StoreTransaction tx(ctx.store);
    ChangeBalance(ctx.store, ctx.UserID(), std::max<int64_t>(0, set["coin_reward"].get<int64_t>()), 0);
    // Deleting the row in the same transaction as the payment prevents a second one: the next call
    // finds no current set and answers 404. It also lets the player get new offers.
    ctx.store.Exec("DELETE FROM user_sets WHERE id = ?", {*id});
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(200, Json{{"status", "OK"}});
}

HttpResponse Regenerate(RouteContext& ctx) {
    int64_t me = ctx.UserID();
    if (CurrentSet(ctx, me)) return HttpResponse::Error(400, "A mission set is already selected.");
    StoreTransaction tx(ctx.store);
    if (!ChangeBalance(ctx.store, me, 0,
                       -std::max<int64_t>(0, ConstantInt(ctx, "missionRegenCostInGems", 0)))) {
        return HttpResponse::Error(400, "profile doesn't have enough gems");
    }
    // Replaces the present offers with new rows and ids; Offered then finds those rows and only
    // has to read them.
    Offer(ctx, me);
    Json list = Offered(ctx, me);
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(200, list);
}

}  // namespace

// Adds one match to the missions of the user's running set, and does nothing when there is none.
void CountMatchForMissionSet(RouteContext& ctx, int64_t userID, bool won) {
    auto current = CurrentSet(ctx, userID);
    if (!current) return;
    Json set = CatalogRecord(ctx, "mission_sets", current->Int("template_id")).value_or(Json::object());
    for (const auto& m :
         ctx.store.Query("SELECT * FROM user_set_missions WHERE user_set_id = ?", {current->Int("id")})) {
        Json t = TemplateMission(set, m.Int("position"));
        const std::string counts = t.is_object() && t.contains("counts") && t["counts"].is_string()
                                       ? t["counts"].get<std::string>()
                                       : "";
        // "games" counts every match, "wins" only a won one. Missions with any other value, or
        // none, are not moved by matches.
        if (counts != "games" && !(counts == "wins" && won)) continue;
        ctx.store.Exec("UPDATE user_set_missions SET progress = MIN(?, progress + 1) WHERE id = ?",
                       {std::max<int64_t>(1, Int(t, "max_progress")), m.Int("id")});
    }
}

void AddMissionSetRoutes(Router& r) {
    r.Add("GET", "api/{app}/userset/available/", Access::Player, Available);
    r.Add("GET", "api/{app}/userset/current/{id}/", Access::Player, Current);
    r.Add("POST", "api/{app}/userset/select/", Access::Player, Select);
    r.Add("POST", "api/{app}/userset/regenerate/", Access::Player, Regenerate);
    r.Add("POST", "api/{app}/skip-mission/", Access::Player, Skip);
    // Progress comes from the game server's matches, never from the player it pays.
    r.Add("POST", "api/{app}/mission-progress/", Access::Admin, Progress);
    r.Add("POST", "api/{app}/collect-mission-rewards/", Access::Player, CollectMission);
    r.Add("POST", "api/{app}/collect-set-rewards/", Access::Player, CollectSet);
}

}  // namespace oudiro::localbackend
