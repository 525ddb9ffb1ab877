/*
 * Serves the Clubhall endpoints, from creation and joining to roles, succession and the message
 * feed. A handler checks its input, loads the caller's accepted membership, looks up the
 * permissions of that member's role in the catalogue, writes through ctx.store and answers with
 * JSON. A user's tie to a Clubhall is a memberships row that is invited, requested or accepted;
 * the code relies on a user having at most one accepted row, so the paths that accept a user also
 * drop the user's other rows. The leader is recorded twice, in clubhalls.leader_id and in the
 * member's role, and both must change together.
 */
#include <fmt/format.h>

#include <algorithm>

#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

namespace {

constexpr const char* NotAllowed = "You do not have permission to perform this action.";
// These are values of a role's "type" field, not role ids. Memberships store ids, so a type has to
// go through RoleOfType before it is written.
constexpr int64_t LeaderType = 1, CoLeaderType = 2;

// The numbers are stored in clubhall_messages.type and sent to clients by Messages, so changing
// one would change the meaning of rows already written.
enum MessageType : int64_t {
    MemberInvited = 1,
    MemberJoinedByInvite = 3,
    MemberJoinedByRequest = 4,
    MemberLeft = 5,
    MemberKicked = 6,
    MemberRoleChanged = 7,
    NewLeader = 8,
    ClubhallValueChanged = 9,
};

HttpResponse Ok(int status = 200) {
    return HttpResponse::FromJson(status, Json{{"status", "OK"}});
}

std::optional<Json> Role(RouteContext& ctx, int64_t roleID) {
    return CatalogRecord(ctx, "clubhall_roles", roleID);
}

// Takes the first role of that type in catalogue order. Callers choose what a missing one means:
// CreateClubhall gives up with a 500, while LeaveClubhall lets the heir keep the old role.
std::optional<int64_t> RoleOfType(RouteContext& ctx, int64_t type) {
    for (const auto& role : CatalogRecords(ctx, "clubhall_roles")) {
        if (role.value("type", int64_t(0)) == type) return role.value("id", int64_t(0));
    }
    return std::nullopt;
}

// The first role flagged as default wins; without one, the first role of type 3 is taken, and 0 if
// the catalogue has neither.
int64_t DefaultRole(RouteContext& ctx) {
    for (const auto& role : CatalogRecords(ctx, "clubhall_roles")) {
        if (role.value("is_default", false)) return role.value("id", int64_t(0));
    }
    return RoleOfType(ctx, 3).value_or(0);
}

// Invited and requested rows are left out, so a user who has only those counts as being in no
// Clubhall.
std::optional<SqlRow> Membership(RouteContext& ctx, int64_t userID) {
    return ctx.store.QueryOne("SELECT * FROM memberships WHERE user_id = ? AND status = 'accepted'",
                              {userID});
}

// Permissions are read from the catalogue at each check, not copied into the membership, so a
// changed role takes effect for its holders at once. An unknown role or one without a permission
// array grants nothing.
bool HasPermission(RouteContext& ctx, const SqlRow& membership, const char* permission) {
    auto role = Role(ctx, membership.Int("role_id"));
    if (!role || !role->contains("permissions") || !(*role)["permissions"].is_array()) return false;
    for (const auto& name : (*role)["permissions"]) {
        if (name.is_string() && name.get<std::string>() == permission) return true;
    }
    return false;
}

// The caller's accepted membership when it carries the permission.
std::optional<SqlRow> Permitted(RouteContext& ctx, const char* permission) {
    auto membership = Membership(ctx, ctx.UserID());
    if (!membership || !HasPermission(ctx, *membership, permission)) return std::nullopt;
    return membership;
}

int64_t MemberLimit(RouteContext& ctx) {
    // A configured limit of 0 or less is raised to 1, since otherwise even an empty Clubhall would
    // count as full.
    return std::max<int64_t>(1, ConstantInt(ctx, "clubhallPlayerLimit", 30));
}

// Invitations and requests take up no place; only accepted rows are weighed against MemberLimit.
int64_t AcceptedCount(RouteContext& ctx, int64_t clubhallID) {
    return ctx.store
        .QueryOne("SELECT COUNT(*) AS n FROM memberships WHERE clubhall_id = ? AND status = 'accepted'",
                  {clubhallID})
        ->Int("n");
}

Json SuperThin(RouteContext& ctx, int64_t userID) {
    auto user = FindUser(ctx.store, userID);
    auto p = ctx.store.QueryOne("SELECT xp, avatar FROM profiles WHERE user_id = ?", {userID});
    // Without a user or a profile the result is JSON null, which Messages passes on as the sender
    // or receiver.
    if (!user || !p) return nullptr;
    return Json{{"id", userID},
                {"xp", p->Int("xp")},
                {"avatar", p->Int("avatar")},
                {"clubhall", ClubhallOf(ctx.store, userID)},
                {"level", LevelForXp(ctx, p->Int("xp"))},
                {"user",
                 {{"id", userID},
                  {"username", user->Text("username")},
                  {"is_active", user->Int("is_active") != 0},
                  {"is_guest", user->Int("is_guest") != 0},
                  {"country", user->Text("country")}}}};
}

// Acts that involve one person, such as leaving or an automatically approved request, are written
// with that user as both from and to.
void AddMessage(RouteContext& ctx, int64_t clubhallID, int64_t type, int64_t from, int64_t to,
                const Json& actions = Json::object()) {
    ctx.store.Exec(
        "INSERT INTO clubhall_messages (clubhall_id, type, from_user, to_user, created_at, actions_json) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {clubhallID, type, from, to, ctx.NowText(), actions.dump()});
}

// Works for a row of any status. If the user or profile is gone, the row is still listed, with an
// empty name, zeros and the rank info of (0, 1, 0).
Json MemberJson(RouteContext& ctx, const SqlRow& m) {
    int64_t userID = m.Int("user_id");
    auto user = FindUser(ctx.store, userID);
    auto p = ctx.store.QueryOne("SELECT * FROM profiles WHERE user_id = ?", {userID});
    return Json{
        {"member_id", m.Int("id")},
        {"user_id", userID},
        {"clubhall_id", m.Int("clubhall_id")},
        {"username", user ? user->Text("username") : std::string()},
        {"avatar_id", p ? p->Int("avatar") : 0},
        {"xp", p ? p->Int("xp") : 0},
        {"status", m.Text("status")},
        {"rank_info", p ? RankInfoJson(p->Int("rank_score"), p->Int("rank_level"), p->Int("season_id"))
                        : RankInfoJson(0, 1, 0)},
        {"role_id", m.Int("role_id")}};
}

// An emblem from the body: an object, or the JSON text of one; only the six numbers are kept.
std::optional<Json> EmblemFrom(const Json& value) {
    // Parsing runs with exceptions off: malformed text gives a discarded value, which is not an
    // object and so ends in nullopt on the next line.
    Json emblem = value.is_string() ? Json::parse(value.get<std::string>(), nullptr, false) : value;
    if (!emblem.is_object()) return std::nullopt;
    Json kept = Json::object();
    for (const char* key : {"frameIndex", "shapeColor", "maskIndex", "maskColor", "iconIndex", "iconColor"}) {
        if (emblem.contains(key)) {
            // One known key with a non-integer value refuses the whole emblem, and 3.0 counts as
            // non-integer. Missing keys are allowed and unknown ones dropped: {"maskColor": 3,
            // "x": 1} becomes {"maskColor": 3}.
            if (!emblem[key].is_number_integer()) return std::nullopt;
            kept[key] = emblem[key];
        }
    }
    return kept;
}

HttpResponse CreateClubhall(RouteContext& ctx) {
    auto name = ctx.BodyText("name");
    // The bounds count bytes, not characters: a letter outside ASCII takes two or more of the 40.
    if (!name || name->size() < 3 || name->size() > 40)
        return HttpResponse::FieldError(400, "name", "Enter a valid name.");
    int64_t me = ctx.UserID();
    if (Membership(ctx, me)) return HttpResponse::Error(400, "You are already in a Clubhall.");
    if (ctx.store.QueryOne("SELECT id FROM clubhalls WHERE name = ?", {*name})) {
        return HttpResponse::FieldError(400, "name", "A Clubhall with that name already exists.");
    }
    Json emblem = Json::object();
    if (ctx.body.contains("emblem_json")) {
        auto parsed = EmblemFrom(ctx.body["emblem_json"]);
        if (!parsed) return HttpResponse::FieldError(400, "emblem_json", "Invalid emblem.");
        emblem = *parsed;
    }
    // Looked up before the transaction opens, so a catalogue without a leader role fails before
    // any gems are touched.
    auto leader = RoleOfType(ctx, LeaderType);
    if (!leader) return HttpResponse::Error(500, "ServerError");
    auto user = FindUser(ctx.store, me);
    // Everything from the gem charge to the leader's membership commits as one; any return before
    // Commit gives the gems back.
    StoreTransaction tx(ctx.store);
    // A negative price is raised to 0, so the change passed on is never a credit: a cost of 50 is
    // applied as -50.
    int64_t cost = std::max<int64_t>(0, ConstantInt(ctx, "clubhallCostInGems", 0));
    if (!ChangeBalance(ctx.store, me, 0, -cost))
        return HttpResponse::Error(400, "profile doesn't have enough gems");
    ctx.store.Exec(
        "INSERT INTO clubhalls (leader_id, name, description, is_private, auto_approve, emblem_json, "
        "country) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {me, *name, ctx.BodyText("description").value_or("").substr(0, 500),
         int64_t(ctx.BodyBool("is_private").value_or(false)),
         int64_t(ctx.BodyBool("auto_approve_member_requests").value_or(false)), DumpJson(emblem),
         user ? user->Text("country") : std::string()});
    // Has to be read before the membership is inserted, because that insert replaces the
    // connection's last row id.
    int64_t id = ctx.store.LastInsertId();
    // Joining a Clubhall ends the user's other pending memberships.
    ctx.store.Exec("DELETE FROM memberships WHERE user_id = ?", {me});
    // Must follow the DELETE above, which matches on the user alone and would otherwise remove
    // this new row too.
    ctx.store.Exec(
        "INSERT INTO memberships (clubhall_id, user_id, status, role_id, created_at) VALUES (?, ?, "
        "'accepted', ?, ?)",
        {id, me, *leader, ctx.NowText()});
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(201, ClubhallJson(ctx, id, true, true));
}

HttpResponse PatchClubhall(RouteContext& ctx) {
    // ctx.ids holds the {id} parts of the route in order; the {app} part is not among them.
    int64_t id = ctx.ids[0];
    if (!ctx.store.QueryOne("SELECT id FROM clubhalls WHERE id = ?", {id}))
        return HttpResponse::Error(404, "Not found.");
    auto membership = Membership(ctx, ctx.UserID());
    // Being in some Clubhall is not enough: the caller's membership must belong to the one named
    // in the path.
    if (!membership || membership->Int("clubhall_id") != id) return HttpResponse::Error(403, NotAllowed);
    if (!ctx.body.is_object()) return HttpResponse::Error(400, "Expected an object.");
    struct Change {
        const char* key;
        const char* permission;
    };
    // Every key is checked against its permission before the first write, so a body that mixes
    // allowed and forbidden fields is refused as a whole.
    for (const Change& c :
         {Change{"description", "set-description"}, Change{"is_private", "set-clubhall-public-private"},
          Change{"auto_approve_member_requests", "auto-approve-members"},
          Change{"emblem_json", "set-emblem"}}) {
        if (ctx.body.contains(c.key) && !HasPermission(ctx, *membership, c.permission)) {
            return HttpResponse::Error(403, NotAllowed);
        }
    }
    StoreTransaction tx(ctx.store);
    // Each field is optional, and a key that the body leaves out keeps its column as it was.
    if (auto text = ctx.BodyText("description")) {
        ctx.store.Exec("UPDATE clubhalls SET description = ? WHERE id = ?", {text->substr(0, 500), id});
    }
    if (auto flag = ctx.BodyBool("is_private")) {
        ctx.store.Exec("UPDATE clubhalls SET is_private = ? WHERE id = ?", {int64_t(*flag), id});
    }
    if (auto flag = ctx.BodyBool("auto_approve_member_requests")) {
        ctx.store.Exec("UPDATE clubhalls SET auto_approve = ? WHERE id = ?", {int64_t(*flag), id});
    }
    if (ctx.body.contains("emblem_json")) {
        auto emblem = EmblemFrom(ctx.body["emblem_json"]);
        // Returning here leaves tx uncommitted, so the description and flags updated above are
        // rolled back with it.
        if (!emblem) return HttpResponse::FieldError(400, "emblem_json", "Invalid emblem.");
        ctx.store.Exec("UPDATE clubhalls SET emblem_json = ? WHERE id = ?", {DumpJson(*emblem), id});
    }
    // One message stands for the whole patch, however many fields it carried, and it does not say
    // which of them changed.
    AddMessage(ctx, id, ClubhallValueChanged, ctx.UserID(), ctx.UserID());
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(200, ClubhallJson(ctx, id, false, false));
}

HttpResponse GetClubhall(RouteContext& ctx) {
    // Only the exact text "true" switches these on; an absent parameter, "1" or "True" leaves the
    // extra lists out.
    Json clubhall = ClubhallJson(ctx, ctx.ids[0], ctx.request.QueryValue("fetchMembers") == "true",
                                 ctx.request.QueryValue("fetchProducts") == "true");
    // ClubhallJson reports an unknown id as JSON null, which becomes the 404 here.
    if (clubhall.is_null()) return HttpResponse::Error(404, "Not found.");
    return HttpResponse::FromJson(200, clubhall);
}

// The SQL must select a column named id. Each row then costs further queries in ClubhallJson, so
// the statements passed in carry a LIMIT.
std::vector<Json> ClubhallList(RouteContext& ctx, const std::string& sql,
                               const std::vector<SqlValue>& params) {
    std::vector<Json> list;
    for (const auto& row : ctx.store.Query(sql, params))
        list.push_back(ClubhallJson(ctx, row.Int("id"), false, false));
    return list;
}

HttpResponse Discover(RouteContext& ctx) {
    Json list = Json::array();
    // 0 when the caller is in no Clubhall, in which case the id != ? filter below has nothing to
    // leave out.
    int64_t mine = ClubhallOf(ctx.store, ctx.UserID());
    for (const auto& c : ClubhallList(
             ctx,
             "SELECT id FROM clubhalls WHERE is_private = 0 AND id != ? ORDER BY score DESC, id LIMIT 200",
             {mine})) {
        // Fullness is judged after the query, which is why up to 200 candidates are read for at
        // most 20 results. If only 5 of those 200 have room, 5 are returned.
        if (c["member_count"].get<int64_t>() < MemberLimit(ctx)) list.push_back(c);
        if (list.size() >= 20) break;
    }
    return HttpResponse::FromJson(200, list);
}

HttpResponse ListClubhalls(RouteContext& ctx) {
    if (auto name = ctx.request.QueryValue("name")) {
        std::string pattern = "%";
        for (char c : *name) {
            // LIKE wildcards typed by the user are escaped so that they match themselves: a_b
            // turns into %a\_b%, which finds "xa_by" but not "xacby". The backslash is the escape
            // character and needs the same treatment.
            if (c == '%' || c == '_' || c == '\\') pattern.push_back('\\');
            pattern.push_back(c);
        }
        pattern += "%";
        return HttpResponse::FromJson(
            200,
            ctx.Page(ClubhallList(
                ctx,
                "SELECT id FROM clubhalls WHERE name LIKE ? ESCAPE '\\' ORDER BY score DESC, id LIMIT 1000",
                {pattern})));
    }
    return HttpResponse::FromJson(
        200, ctx.Page(ClubhallList(ctx, "SELECT id FROM clubhalls ORDER BY score DESC, id LIMIT 1000", {})));
}

HttpResponse Members(RouteContext& ctx) {
    int64_t id = ctx.ids[0];
    if (!ctx.store.QueryOne("SELECT id FROM clubhalls WHERE id = ?", {id}))
        return HttpResponse::Error(404, "Not found.");
    auto membership = Membership(ctx, ctx.UserID());
    // True for a member of this very Clubhall who may answer requests or send invitations. Others,
    // including members of another Clubhall, see accepted members only.
    bool answers = membership && membership->Int("clubhall_id") == id &&
                   (HasPermission(ctx, *membership, "accept-reject-request-join") ||
                    HasPermission(ctx, *membership, "invite-user"));
    std::vector<Json> list;
    for (const auto& m :
         ctx.store.Query("SELECT * FROM memberships WHERE clubhall_id = ? ORDER BY id", {id})) {
        if (m.Text("status") == "accepted" || answers) list.push_back(MemberJson(ctx, m));
    }
    return HttpResponse::FromJson(200, ctx.Page(list));
}

HttpResponse Pending(RouteContext& ctx) {
    int64_t me = ctx.UserID();
    std::vector<Json> list;
    // First come the caller's own open invitations and requests; after them, for a member who may
    // answer, the requests waiting at that member's Clubhall.
    for (const auto& m :
         ctx.store.Query("SELECT * FROM memberships WHERE user_id = ? AND status != 'accepted'", {me})) {
        list.push_back(MemberJson(ctx, m));
    }
    // Lacking the permission is no error here; the second part is just left out.
    if (auto membership = Permitted(ctx, "accept-reject-request-join")) {
        for (const auto& m :
             ctx.store.Query("SELECT * FROM memberships WHERE clubhall_id = ? AND status = 'requested'",
                             {membership->Int("clubhall_id")})) {
            list.push_back(MemberJson(ctx, m));
        }
    }
    return HttpResponse::FromJson(200, ctx.Page(list));
}

HttpResponse RequestJoin(RouteContext& ctx) {
    auto id = ctx.BodyInt("clubhall_id");
    if (!id) return HttpResponse::FieldError(400, "clubhall_id", "This field is required.");
    auto clubhall = ctx.store.QueryOne("SELECT * FROM clubhalls WHERE id = ?", {*id});
    if (!clubhall) return HttpResponse::Error(404, "Not found.");
    int64_t me = ctx.UserID();
    if (Membership(ctx, me)) return HttpResponse::Error(400, "You are already in a Clubhall.");
    // A private Clubhall takes no requests, so an invitation is the way in.
    if (clubhall->Int("is_private") != 0) return HttpResponse::Error(400, "This Clubhall is private.");
    // A row of any status blocks a new request. A player who already holds an invitation from this
    // Clubhall has to accept that one instead.
    if (ctx.store.QueryOne("SELECT id FROM memberships WHERE clubhall_id = ? AND user_id = ?", {*id, me})) {
        return HttpResponse::Error(400, "A membership request already exists.");
    }
    if (AcceptedCount(ctx, *id) >= MemberLimit(ctx))
        return HttpResponse::Error(400, "This Clubhall is full.");
    // Automatic approval makes the player a member at once, so the other rows are cleared and a
    // message is posted. A plain request does neither, and a player may have requests open at
    // several Clubhalls.
    bool approve = clubhall->Int("auto_approve") != 0;
    StoreTransaction tx(ctx.store);
    // Runs before the insert, since it deletes by user and would take the new accepted row with
    // it.
    if (approve) ctx.store.Exec("DELETE FROM memberships WHERE user_id = ?", {me});
    ctx.store.Exec(
        "INSERT INTO memberships (clubhall_id, user_id, status, role_id, created_at) VALUES (?, ?, ?, ?, ?)",
        {*id, me, std::string(approve ? "accepted" : "requested"), DefaultRole(ctx), ctx.NowText()});
    if (approve) AddMessage(ctx, *id, MemberJoinedByRequest, me, me);
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return Ok(201);
}

HttpResponse Invite(RouteContext& ctx) {
    auto target = ctx.BodyInt("invited_user");
    if (!target) return HttpResponse::FieldError(400, "invited_user", "This field is required.");
    auto membership = Permitted(ctx, "invite-user");
    if (!membership) return HttpResponse::Error(403, NotAllowed);
    auto user = FindUser(ctx.store, *target);
    if (!user) return HttpResponse::Error(404, "Not found.");
    if (user->Int("is_guest") != 0 || Membership(ctx, *target))
        return HttpResponse::Error(400, "This player cannot be invited.");
    int64_t id = membership->Int("clubhall_id");
    // A request the target has already sent blocks the invitation as well; it is to be answered
    // through React.
    if (ctx.store.QueryOne("SELECT id FROM memberships WHERE clubhall_id = ? AND user_id = ?",
                           {id, *target})) {
        return HttpResponse::Error(400, "A membership request already exists.");
    }
    // An invitation reserves no place. The member limit is tested in React, at the moment the
    // player accepts.
    ctx.store.Exec(
        "INSERT INTO memberships (clubhall_id, user_id, status, role_id, created_at) VALUES (?, ?, "
        "'invited', ?, ?)",
        {id, *target, DefaultRole(ctx), ctx.NowText()});
    AddMessage(ctx, id, MemberInvited, ctx.UserID(), *target);
    return Ok(201);
}

// Answers to a membership: the invited user or, for a join request, a member allowed to answer.
HttpResponse React(RouteContext& ctx, const char* reaction) {
    // The second id is that of the memberships row, not of a user. The query below takes both, so
    // a row of another Clubhall is not found under this path.
    int64_t clubhallID = ctx.ids[0], memberID = ctx.ids[1];
    auto m = ctx.store.QueryOne("SELECT * FROM memberships WHERE id = ? AND clubhall_id = ?",
                                {memberID, clubhallID});
    // Only open rows can be answered. An accepted member therefore cannot be removed through
    // reject or cancel; Kick and Leave do that.
    if (!m || m->Text("status") == "accepted") return HttpResponse::Error(404, "Not found.");
    int64_t me = ctx.UserID();
    bool own = m->Int("user_id") == me;
    std::string status = m->Text("status");
    std::string what = reaction;
    auto answerer = Membership(ctx, me);
    bool ofClubhall = answerer && answerer->Int("clubhall_id") == clubhallID;
    bool allowed = false;
    if (what == "accept" || what == "reject") {
        // The side that did not start the matter accepts or rejects: the player for an invitation,
        // a member with the right for a request. Testing ofClubhall first also ensures that
        // answerer holds a value before it is dereferenced.
        allowed =
            (status == "invited" && own) || (status == "requested" && ofClubhall &&
                                             HasPermission(ctx, *answerer, "accept-reject-request-join"));
    } else {
        // Cancelling is the mirror case and belongs to the side that started it: the player
        // withdraws a request, a member who may invite withdraws an invitation.
        allowed = (status == "requested" && own) ||
                  (status == "invited" && ofClubhall && HasPermission(ctx, *answerer, "invite-user"));
    }
    if (!allowed) return HttpResponse::Error(403, NotAllowed);
    StoreTransaction tx(ctx.store);
    if (what == "accept") {
        int64_t joining = m->Int("user_id");
        // Tested again at this point because the row may have been open for a long time; it keeps
        // the rule of one accepted row per user.
        if (Membership(ctx, joining))
            return HttpResponse::Error(400, "This player is already in a Clubhall.");
        if (AcceptedCount(ctx, clubhallID) >= MemberLimit(ctx))
            return HttpResponse::Error(400, "This Clubhall is full.");
        // Clears the player's other invitations and requests but spares this row, which the next
        // statement turns into the membership.
        ctx.store.Exec("DELETE FROM memberships WHERE user_id = ? AND id != ?", {joining, memberID});
        ctx.store.Exec("UPDATE memberships SET status = 'accepted', role_id = ? WHERE id = ?",
                       {DefaultRole(ctx), memberID});
        // The sender is whoever answered. For an invitation that is the joining player, so from
        // and to are equal; for a request it is the member who let the player in.
        AddMessage(ctx, clubhallID, status == "invited" ? MemberJoinedByInvite : MemberJoinedByRequest, me,
                   joining);
    } else {
        // Rejecting and cancelling leave no trace in the table, so the same player can be invited
        // or can ask again later.
        ctx.store.Exec("DELETE FROM memberships WHERE id = ?", {memberID});
    }
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return Ok();
}

HttpResponse SetRole(RouteContext& ctx) {
    int64_t clubhallID = ctx.ids[0], memberID = ctx.ids[1];
    auto roleID = ctx.BodyInt("role_id");
    if (!roleID || !Role(ctx, *roleID)) return HttpResponse::FieldError(400, "role_id", "Invalid role.");
    auto mine = Membership(ctx, ctx.UserID());
    if (!mine || mine->Int("clubhall_id") != clubhallID || !HasPermission(ctx, *mine, "set-role")) {
        return HttpResponse::Error(403, NotAllowed);
    }
    auto target = ctx.store.QueryOne(
        "SELECT * FROM memberships WHERE id = ? AND clubhall_id = ? AND status = 'accepted'",
        {memberID, clubhallID});
    if (!target) return HttpResponse::Error(404, "Not found.");
    auto clubhall = ctx.store.QueryOne("SELECT leader_id FROM clubhalls WHERE id = ?", {clubhallID});
    int64_t targetUser = target->Int("user_id");
    // The leader's own row cannot be changed here, not even by the leader, as the Clubhall would
    // be left without a holder of the role. The way out is to give the leader role to another
    // member.
    if (targetUser == clubhall->Int("leader_id")) return HttpResponse::Error(403, NotAllowed);
    auto leader = RoleOfType(ctx, LeaderType);
    StoreTransaction tx(ctx.store);
    if (leader && *roleID == *leader) {
        // Only the leader hands the lead over; the former leader becomes a co-leader.
        if (ctx.UserID() != clubhall->Int("leader_id")) return HttpResponse::Error(403, NotAllowed);
        // The caller's own row is demoted, to the default role if the catalogue has no co-leader.
        // With leader A and target B, A's row becomes co-leader, leader_id becomes B, and the
        // update after the branches gives B the leader role.
        ctx.store.Exec("UPDATE memberships SET role_id = ? WHERE id = ?",
                       {RoleOfType(ctx, CoLeaderType).value_or(DefaultRole(ctx)), mine->Int("id")});
        ctx.store.Exec("UPDATE clubhalls SET leader_id = ? WHERE id = ?", {targetUser, clubhallID});
        AddMessage(ctx, clubhallID, NewLeader, ctx.UserID(), targetUser);
    } else {
        // target was read before any update, so its role_id is still the old role.
        AddMessage(ctx, clubhallID, MemberRoleChanged, ctx.UserID(), targetUser,
                   Json{{"old_role", target->Int("role_id")}, {"new_role", *roleID}});
    }
    // Shared by both branches; in a handover it is the step that brings B's role into line with
    // the new leader_id.
    ctx.store.Exec("UPDATE memberships SET role_id = ? WHERE id = ?", {*roleID, memberID});
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return Ok();
}

HttpResponse Kick(RouteContext& ctx) {
    // Takes a user id from the body, unlike SetRole, which takes a membership id from the path.
    auto target = ctx.BodyInt("kicked_user");
    if (!target) return HttpResponse::FieldError(400, "kicked_user", "This field is required.");
    auto mine = Permitted(ctx, "kick-user");
    if (!mine) return HttpResponse::Error(403, NotAllowed);
    // The Clubhall is taken from the caller's own membership, so the request cannot name a
    // different one.
    int64_t clubhallID = mine->Int("clubhall_id");
    auto theirs = Membership(ctx, *target);
    // A player in another Clubhall gets the same answer as one in none.
    if (!theirs || theirs->Int("clubhall_id") != clubhallID) return HttpResponse::Error(404, "Not found.");
    auto clubhall = ctx.store.QueryOne("SELECT leader_id FROM clubhalls WHERE id = ?", {clubhallID});
    // Members cannot kick themselves: leaving goes through LeaveClubhall, which also passes on the
    // lead. The leader cannot be kicked by anyone.
    if (*target == ctx.UserID() || *target == clubhall->Int("leader_id"))
        return HttpResponse::Error(403, NotAllowed);
    ctx.store.Exec("DELETE FROM memberships WHERE id = ?", {theirs->Int("id")});
    AddMessage(ctx, clubhallID, MemberKicked, ctx.UserID(), *target);
    return Ok();
}

HttpResponse Leave(RouteContext& ctx) {
    if (!Membership(ctx, ctx.UserID())) return HttpResponse::Error(400, "You are not in a Clubhall.");
    // LeaveClubhall makes several writes: the removal, the messages and perhaps a new leader or
    // the end of the Clubhall. The transaction keeps a failure at Commit from leaving half of
    // them.
    StoreTransaction tx(ctx.store);
    LeaveClubhall(ctx, ctx.UserID());
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return Ok();
}

HttpResponse DeleteClubhall(RouteContext& ctx) {
    int64_t id = ctx.ids[0];
    if (!ctx.store.QueryOne("SELECT id FROM clubhalls WHERE id = ?", {id}))
        return HttpResponse::Error(404, "Not found.");
    auto mine = Permitted(ctx, "delete-clubhall");
    // Permitted proves the right in the caller's own Clubhall; the id test ties it to the one
    // being deleted.
    if (!mine || mine->Int("clubhall_id") != id) return HttpResponse::Error(403, NotAllowed);
    ctx.store.Exec("DELETE FROM clubhall_messages WHERE clubhall_id = ?", {id});
    ctx.store.Exec("DELETE FROM clubhalls WHERE id = ?", {id});
    // Built by hand because a 204 answer has no body, while Ok and FromJson would put JSON in it.
    HttpResponse done;
    done.status = 204;
    return done;
}

HttpResponse Messages(RouteContext& ctx) {
    // 0 means no Clubhall, and the caller then gets an empty page, not an error.
    int64_t clubhallID = ClubhallOf(ctx.store, ctx.UserID());
    // Text that does not parse or is not an object becomes {}, so clients can rely on the type of
    // message_actions.
    auto actionsOf = [](const SqlRow& m) {
        Json actions = Json::parse(m.Text("actions_json"), nullptr, false);
        return actions.is_object() ? actions : Json::object();
    };
    std::vector<Json> list;
    if (clubhallID > 0) {
        // Newest first. The JSON of up to 1000 messages, with two SuperThin lookups each, is built
        // before ctx.Page receives the list.
        for (const auto& m : ctx.store.Query(
                 "SELECT * FROM clubhall_messages WHERE clubhall_id = ? ORDER BY id DESC LIMIT 1000",
                 {clubhallID})) {
            list.push_back(Json{{"id", m.Int("id")},
                                {"type", m.Int("type")},
                                {"from_user", SuperThin(ctx, m.Int("from_user"))},
                                {"to_user", SuperThin(ctx, m.Int("to_user"))},
                                {"clubhall", clubhallID},
                                {"message_text", m.Text("message_text")},
                                {"message_actions", actionsOf(m)},
                                {"is_read", false},
                                {"created_at", m.Text("created_at")}});
        }
    }
    return HttpResponse::FromJson(200, ctx.Page(list));
}

HttpResponse TopClubhalls(RouteContext& ctx) {
    Json list = Json::array();
    int64_t rank = 1;
    for (const auto& row :
         ctx.store.Query("SELECT id, score FROM clubhalls ORDER BY score DESC, id LIMIT 100")) {
        // Ranks follow the position in the list, so equal scores do not share one: scores 50, 50
        // and 40 get ranks 1, 2 and 3, with the lower id ahead in the tie.
        list.push_back(Json{{"rank", rank++},
                            {"season_id", "1"},
                            {"clubhall", ClubhallJson(ctx, row.Int("id"), false, false)},
                            {"score", row.Int("score")},
                            {"season", ctx.Url(ctx.AppPath("season/1/"))}});
    }
    return HttpResponse::FromJson(200, list);
}

}  // namespace

// Removes a user from their Clubhall and settles who leads it afterwards; it does nothing for a
// user in none. It opens no transaction of its own, so the caller has to provide one, as Leave
// does.
void LeaveClubhall(RouteContext& ctx, int64_t userID) {
    auto mine = Membership(ctx, userID);
    if (!mine) return;
    const int64_t clubhallID = mine->Int("clubhall_id");
    auto clubhall = ctx.store.QueryOne("SELECT leader_id FROM clubhalls WHERE id = ?", {clubhallID});
    // Done before the search for an heir, so that the departing leader is not found among the
    // remaining members.
    ctx.store.Exec("DELETE FROM memberships WHERE id = ?", {mine->Int("id")});
    AddMessage(ctx, clubhallID, MemberLeft, userID, userID);
    if (!clubhall || clubhall->Int("leader_id") != userID) return;
    // The lead passes by role (co-leaders first), then to the longest-standing member.
    std::optional<SqlRow> heir;
    int64_t heirType = 0;
    for (auto& member : ctx.store.Query("SELECT * FROM memberships WHERE clubhall_id = ? AND status = "
                                        "'accepted' ORDER BY created_at, id",
                                        {clubhallID})) {
        auto role = Role(ctx, member.Int("role_id"));
        // A role that is missing from the catalogue, or has no type, sorts behind the known ones,
        // yet such a member can still inherit when nobody better is left.
        const int64_t type = role ? role->value("type", INT64_MAX) : INT64_MAX;
        // Lower types win, and the strict comparison keeps the earlier row on a tie. With members
        // of type 3, 2 and 2 in order of created_at, the second one is chosen.
        if (!heir || type < heirType) {
            heirType = type;
            heir = std::move(member);
        }
    }
    if (!heir) {
        // Nobody is left: the Clubhall ends, its requests and messages with it, and its name is free.
        ctx.store.Exec("DELETE FROM clubhall_messages WHERE clubhall_id = ?", {clubhallID});
        ctx.store.Exec("DELETE FROM clubhalls WHERE id = ?", {clubhallID});
        return;
    }
    // leader_id and the heir's role are updated as a pair. If the catalogue has no leader role,
    // the heir leads while keeping the old role.
    ctx.store.Exec("UPDATE clubhalls SET leader_id = ? WHERE id = ?", {heir->Int("user_id"), clubhallID});
    ctx.store.Exec("UPDATE memberships SET role_id = ? WHERE id = ?",
                   {RoleOfType(ctx, LeaderType).value_or(heir->Int("role_id")), heir->Int("id")});
    AddMessage(ctx, clubhallID, NewLeader, userID, heir->Int("user_id"));
}

// Returns 0 for a user without an accepted membership; callers such as Messages and Discover use
// that as "no Clubhall".
int64_t ClubhallOf(BackendStore& store, int64_t userID) {
    auto row = store.QueryOne("SELECT clubhall_id FROM memberships WHERE user_id = ? AND status = 'accepted'",
                              {userID});
    return row ? row->Int("clubhall_id") : 0;
}

// Gives JSON null for an unknown id. The "members" and "products" keys are present only when asked
// for, so a client can tell "not requested" from an empty list.
Json ClubhallJson(RouteContext& ctx, int64_t clubhallID, bool withMembers, bool withProducts) {
    auto c = ctx.store.QueryOne("SELECT * FROM clubhalls WHERE id = ?", {clubhallID});
    if (!c) return nullptr;
    // As in EmblemFrom, unreadable text does not throw; it is replaced by an empty object in the
    // record below.
    Json emblem = Json::parse(c->Text("emblem_json"), nullptr, false);
    Json record{{"id", clubhallID},
                {"leader_id", c->Int("leader_id")},
                {"name", c->Text("name")},
                {"description", c->Text("description")},
                {"is_private", c->Int("is_private") != 0},
                {"auto_approve_member_requests", c->Int("auto_approve") != 0},
                {"total_wins", c->Int("total_wins")},
                {"total_losses", c->Int("total_losses")},
                {"emblem_json", emblem.is_object() ? emblem : Json::object()},
                {"country", c->Text("country")},
                {"member_count", AcceptedCount(ctx, clubhallID)},
                {"rank_info", RankInfoJson(c->Int("score"), 1, 0)}};
    if (withMembers) {
        Json members = Json::array();
        // Lists accepted members only, so it agrees with member_count, which counts the same rows.
        for (const auto& m : ctx.store.Query(
                 "SELECT * FROM memberships WHERE clubhall_id = ? AND status = 'accepted' ORDER BY id",
                 {clubhallID})) {
            members.push_back(MemberJson(ctx, m));
        }
        record["members"] = members;
    }
    if (withProducts) record["products"] = Json::array();
    return record;
}

// Each route asks for Access::Player and nothing more; whether the player may act on a given
// Clubhall is decided inside the handlers.
void AddClubhallRoutes(Router& r) {
    r.Add("POST", "api/{app}/clubhall/", Access::Player, CreateClubhall);
    r.Add("GET", "api/{app}/clubhall/", Access::Player, ListClubhalls);
    r.Add("GET", "api/{app}/clubhall/discover/", Access::Player, Discover);
    r.Add("GET", "api/{app}/clubhall/pending-memberships/", Access::Player, Pending);
    r.Add("POST", "api/{app}/clubhall/request/", Access::Player, RequestJoin);
    r.Add("POST", "api/{app}/clubhall/invite/", Access::Player, Invite);
    r.Add("POST", "api/{app}/clubhall/kick/", Access::Player, Kick);
    r.Add("POST", "api/{app}/clubhall/leave/", Access::Player, Leave);
    r.Add("GET", "api/{app}/clubhall/{id}/", Access::Player, GetClubhall);
    r.Add("PATCH", "api/{app}/clubhall/{id}/", Access::Player, PatchClubhall);
    r.Add("DELETE", "api/{app}/clubhall/{id}/", Access::Player, DeleteClubhall);
    r.Add("GET", "api/{app}/clubhall/{id}/members/", Access::Player, Members);
    // Accept, reject and cancel share React, and the lambdas supply the word it branches on. Any
    // word other than "accept" or "reject" is treated there as cancel, so a new reaction needs its
    // own branch.
    r.Add("PUT", "api/{app}/clubhall/{id}/members/{id}/accept/", Access::Player,
          [](RouteContext& ctx) { return React(ctx, "accept"); });
    r.Add("PUT", "api/{app}/clubhall/{id}/members/{id}/reject/", Access::Player,
          [](RouteContext& ctx) { return React(ctx, "reject"); });
    r.Add("DELETE", "api/{app}/clubhall/{id}/members/{id}/cancel/", Access::Player,
          [](RouteContext& ctx) { return React(ctx, "cancel"); });
    r.Add("PUT", "api/{app}/clubhall/{id}/members/{id}/set_role/", Access::Player, SetRole);
    r.Add("GET", "api/{app}/clubhallrole/", Access::Player, [](RouteContext& ctx) {
        return HttpResponse::FromJson(200, ctx.Page(CatalogRecords(ctx, "clubhall_roles")));
    });
    r.Add("GET", "api/{app}/clubhall-messages/", Access::Player, Messages);
    r.Add("GET", "api/{app}/{app}seasonleaderboard/top-score/clubhalls/", Access::Player, TopClubhalls);
}

}  // namespace oudiro::localbackend
