/*
 * Serves friendships, the inbox with its gifts, announcements and user reports. AddSocialRoutes
 * binds paths to handlers, which take the caller, path ids and body from RouteContext, work on the
 * tables through ctx.store and answer with JSON. A friendship is one row in friends whichever side
 * asked, so lookups between two players test both directions. An inbox gift moves from unprocessed
 * to processed once, and that step decides whether it pays out. Where a reply carries a new or
 * changed row, the row is read back from the store first.
 */
#include <fmt/format.h>

#include "localbackend/BackendRoutes.h"

namespace oudiro::localbackend {

namespace {

constexpr const char* NotAllowed = "You do not have permission to perform this action.";
// Counted in bytes; SendMessage cuts longer texts to this length instead of refusing them.
constexpr size_t MaxText = 4000;

HttpResponse NoContent() {
    HttpResponse done;
    done.status = 204;
    return done;
}

// Builds a pattern for SQL LIKE that matches the text anywhere. The wildcards and the backslash
// itself get a backslash in front so that they match literally: a_b becomes %a\_b%, which finds
// xa_by but not a1b. The query must name the backslash in its ESCAPE clause, as SearchUsers does.
std::string LikePattern(std::string_view text) {
    std::string out = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "%";
}

// The newer friend record. The friendship's id is separate from the user, so SearchUsers can send
// 0 where no row exists. If the account is not found, "user" is null and the rest is still sent.
Json FriendJson(RouteContext& ctx, int64_t friendshipID, int64_t other, const std::string& status) {
    auto user = FindUser(ctx.store, other);
    return Json{{"id", friendshipID},
                {"user", user ? AccountJson(ctx, *user, false) : Json(nullptr)},
                {"profile", ThinProfileJson(ctx, other)},
                {"status", status}};
}

// The older friend record, which the game's clients read from the friend list: "user" is the
// friend's name, "friend" the friend's account URL and "url" the friendship's own. The light profile
// travels too, under a key the older record does not have.
Json LegacyFriendJson(RouteContext& ctx, int64_t friendshipID, int64_t other, const std::string& status,
                      const std::string& addedAt) {
    auto user = FindUser(ctx.store, other);
    // A player without a profile row is shown with xp 0 and avatar 0.
    auto p = ctx.store.QueryOne("SELECT xp, avatar FROM profiles WHERE user_id = ?", {other});
    std::string name = user ? user->Text("username") : std::string();
    return Json{{"id", friendshipID},
                {"url", ctx.Url(fmt::format("api/v2/account/friend/{}/", friendshipID))},
                {"friend", ctx.Url(fmt::format("api/account/user/{}/", other))},
                {"user", name},
                {"username", name},
                {"country", user ? user->Text("country") : std::string()},
                {"status", status},
                {"xp", p ? p->Int("xp") : 0},
                {"avatar", p ? p->Int("avatar") : 0},
                {"added_at", addedAt},
                {"profile", ThinProfileJson(ctx, other)}};
}

// The friendship as the viewer sees it: Waiting for a request the viewer sent, Pending for one it got.
Json FriendshipJson(RouteContext& ctx, const SqlRow& row, bool legacy = false) {
    int64_t viewer = ctx.UserID();
    bool sent = row.Int("from_user") == viewer;
    // The other side is whichever column does not hold the viewer. For an open request from 5 to
    // 9, player 5 gets other 9 and Waiting, player 9 gets other 5 and Pending. The viewer must be
    // part of the row, or it would read as a request sent to them.
    int64_t other = sent ? row.Int("to_user") : row.Int("from_user");
    std::string status = row.Int("accepted") != 0 ? "Accepted" : sent ? "Waiting" : "Pending";
    if (legacy) return LegacyFriendJson(ctx, row.Int("id"), other, status, row.Text("added_at"));
    return FriendJson(ctx, row.Int("id"), other, status);
}

HttpResponse ListFriends(RouteContext& ctx) {
    std::vector<Json> items;
    for (const auto& row :
         ctx.store.Query("SELECT * FROM friends WHERE from_user = ? OR to_user = ? ORDER BY id",
                         {ctx.UserID(), ctx.UserID()})) {
        items.push_back(FriendshipJson(ctx, row, true));
    }
    return HttpResponse::FromJson(200, ctx.Page(items));
}

// Sends a friend request. A number in "friend" selects the newer reply, a text URL the older one.
// The insert leaves "accepted" to the table's default; the receiver sets it through AnswerFriend.
HttpResponse AddFriend(RouteContext& ctx) {
    // The older clients name the friend by account URL and read the older record back.
    std::optional<int64_t> target = ctx.BodyInt("friend");
    bool legacy = false;
    if (!target) {
        if (auto url = ctx.BodyText("friend")) {
            target = UrlToID(*url);
            legacy = true;
        }
    }
    if (!target) return HttpResponse::FieldError(400, "friend", "This field is required.");
    int64_t me = ctx.UserID();
    if (*target == me) return HttpResponse::FieldError(400, "friend", "You cannot add yourself.");
    if (!FindUser(ctx.store, *target)) return HttpResponse::Error(404, "Not found.");
    // A block in either direction stops the request, with the same reply for both, so the caller
    // is not told who blocked whom.
    if (ctx.store.QueryOne(
            "SELECT 1 FROM blocks WHERE (user_id = ? AND blocked_id = ?) OR (user_id = ? AND blocked_id = ?)",
            {*target, me, me, *target})) {
        return HttpResponse::FieldError(400, "friend", "You cannot add this user.");
    }
    // If 9 has already asked 5, then 5 asking 9 is refused here rather than adding a second row
    // for the pair.
    if (ctx.store.QueryOne(
            "SELECT 1 FROM friends WHERE (from_user = ? AND to_user = ?) OR (from_user = ? AND to_user = ?)",
            {me, *target, *target, me})) {
        return HttpResponse::FieldError(400, "friend", "Friend request already exists.");
    }
    ctx.store.Exec("INSERT INTO friends (from_user, to_user, added_at) VALUES (?, ?, ?)",
                   {me, *target, ctx.NowText()});
    // LastInsertId refers to the insert just above, so no other insert may come between them.
    auto row = ctx.store.QueryOne("SELECT * FROM friends WHERE id = ?", {ctx.store.LastInsertId()});
    return HttpResponse::FromJson(201, FriendshipJson(ctx, *row, legacy));
}

// Ends a friendship or withdraws a request, from either side. Ownership is part of the WHERE
// clause, so a row between two other players deletes nothing and answers 404, just like a missing
// one.
HttpResponse RemoveFriend(RouteContext& ctx) {
    ctx.store.Exec("DELETE FROM friends WHERE id = ? AND (from_user = ? OR to_user = ?)",
                   {ctx.ids[0], ctx.UserID(), ctx.UserID()});
    if (ctx.store.Changes() == 0) return HttpResponse::Error(404, "Not found.");
    return NoContent();
}

// Accepting sets the flag and returns the friendship; rejecting deletes the row, so either player
// can ask again later. A friendship already accepted is refused here and can only be ended through
// RemoveFriend.
HttpResponse AnswerFriend(RouteContext& ctx, bool accept) {
    auto row = ctx.store.QueryOne("SELECT * FROM friends WHERE id = ?", {ctx.ids[0]});
    if (!row || (row->Int("to_user") != ctx.UserID() && row->Int("from_user") != ctx.UserID())) {
        return HttpResponse::Error(404, "Not found.");
    }
    // Only the player who received the request answers it.
    if (row->Int("to_user") != ctx.UserID() || row->Int("accepted") != 0)
        return HttpResponse::Error(403, NotAllowed);
    if (accept) {
        ctx.store.Exec("UPDATE friends SET accepted = 1 WHERE id = ?", {ctx.ids[0]});
        return HttpResponse::FromJson(
            200,
            FriendshipJson(ctx, *ctx.store.QueryOne("SELECT * FROM friends WHERE id = ?", {ctx.ids[0]})));
    }
    ctx.store.Exec("DELETE FROM friends WHERE id = ?", {ctx.ids[0]});
    return HttpResponse::FromJson(200, Json{{"status", "OK"}});
}

// Finds active players by part of their name, leaving out the caller. Without a name no query
// runs, and the reply is an empty page with a null exact_match.
HttpResponse SearchUsers(RouteContext& ctx) {
    std::string name = ctx.request.QueryValue("username").value_or("");
    int64_t me = ctx.UserID();
    // Runs a friendship query for every match, so the cost of a search grows with the LIMIT below.
    auto entry = [&](const SqlRow& user) {
        int64_t id = user.Int("id");
        auto f = ctx.store.QueryOne(
            "SELECT * FROM friends WHERE (from_user = ? AND to_user = ?) OR (from_user = ? AND to_user = ?)",
            {me, id, id, me});
        return f ? FriendshipJson(ctx, *f) : FriendJson(ctx, 0, id, "NotFriends");
    };
    std::vector<Json> items;
    Json exact = nullptr;
    if (!name.empty()) {
        for (const auto& user :
             ctx.store.Query("SELECT id, username FROM users WHERE username LIKE ? ESCAPE '\\' AND "
                             "id != ? AND is_active = 1 ORDER BY username LIMIT 1000",
                             {LikePattern(name), me})) {
            items.push_back(entry(user));
        }
        // Looked up on its own because the list is cut at 1000 and then paged, so the exact name
        // may not be in the page the client gets.
        if (auto user = ctx.store.QueryOne(
                "SELECT id FROM users WHERE username = ? AND id != ? AND is_active = 1", {name, me})) {
            exact = entry(*user);
        }
    }
    Json page = ctx.Page(items);
    page["exact_match"] = exact;
    return HttpResponse::FromJson(200, page);
}

// MessageJson offers a claim and ClaimGift pays out by this same test; if they differed, a client
// could be offered a claim that is then refused.
bool IsGift(const std::string& type) {
    return type == "CoinGift" || type == "GemGift" || type == "CoinGemGift";
}

Json MessageJson(RouteContext& ctx, const SqlRow& row) {
    int64_t id = row.Int("id");
    auto to = FindUser(ctx.store, row.Int("to_user"));
    // A null from_user means no sender is recorded. A sender whose account is not found is shown
    // the same way, with a null URL and an empty name.
    auto from = row.IsNull("from_user") ? std::nullopt : FindUser(ctx.store, row.Int("from_user"));
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so goes out as an empty one below.
    Json details = Json::parse(row.Text("message_json"), nullptr, false);
    std::string type = row.Text("type_name");
    bool processed = row.Int("is_action_processed") != 0;
    Json actions = Json::object();
    // Once ClaimGift has run, the message no longer carries this action. The path must match the
    // process_action route in AddSocialRoutes.
    if (IsGift(type) && !processed) {
        actions["claim"] = fmt::format("/api/inbox/message/{}/process_action/", id);
    }
    return Json{{"url", ctx.Url(fmt::format("api/inbox/message/{}/", id))},
                {"from_user",
                 from ? Json(ctx.Url(fmt::format("api/account/user/{}/", from->Int("id")))) : Json(nullptr)},
                {"from_username", from ? from->Text("username") : std::string()},
                {"to_user", ctx.Url(fmt::format("api/account/user/{}/", row.Int("to_user")))},
                {"to_username", to ? to->Text("username") : std::string()},
                {"message_text", row.Text("message_text")},
                {"message_text_en", row.Text("message_text")},
                {"message_text_ar", row.Text("message_text_ar")},
                {"type_name", type},
                {"app", ctx.config.app},
                {"is_read", row.Int("is_read") != 0},
                {"is_action_processed", processed},
                {"created_at", row.Text("created_at")},
                {"message_json", details.is_object() ? details : Json::object()},
                {"message_actions", actions}};
}

HttpResponse ListInbox(RouteContext& ctx) {
    std::vector<Json> items;
    for (const auto& row :
         ctx.store.Query("SELECT * FROM inbox WHERE to_user = ? ORDER BY id DESC", {ctx.UserID()})) {
        items.push_back(MessageJson(ctx, row));
    }
    return HttpResponse::FromJson(200, ctx.Page(items));
}

// Loads the message only if the caller is its receiver. An empty result covers both a missing
// message and someone else's, so callers answer 404 to either.
std::optional<SqlRow> OwnMessage(RouteContext& ctx) {
    auto row = ctx.store.QueryOne("SELECT * FROM inbox WHERE id = ?", {ctx.ids[0]});
    if (!row || row->Int("to_user") != ctx.UserID()) return std::nullopt;
    return row;
}

HttpResponse MarkMessage(RouteContext& ctx) {
    auto row = OwnMessage(ctx);
    if (!row) return HttpResponse::Error(404, "Not found.");
    // Without "is_read" nothing is written and the message is returned as it stands; false marks
    // it unread again.
    if (auto read = ctx.BodyBool("is_read")) {
        ctx.store.Exec("UPDATE inbox SET is_read = ? WHERE id = ?", {int64_t(*read), ctx.ids[0]});
    }
    return HttpResponse::FromJson(
        200, MessageJson(ctx, *ctx.store.QueryOne("SELECT * FROM inbox WHERE id = ?", {ctx.ids[0]})));
}

// A gift is claimed once: its coins and gems reach the receiver and the message is done.
HttpResponse ClaimGift(RouteContext& ctx) {
    auto row = OwnMessage(ctx);
    if (!row) return HttpResponse::Error(404, "Not found.");
    if (!IsGift(row->Text("type_name"))) return HttpResponse::Error(400, "This message has no gift.");
    Json details = Json::parse(row->Text("message_json"), nullptr, false);
    // Amounts below zero are raised to 0, so a stored -50 pays nothing instead of taking coins
    // away.
    int64_t coins = std::max<int64_t>(0, Member(details, "coins", int64_t(0)));
    int64_t gems = std::max<int64_t>(0, Member(details, "gems", int64_t(0)));
    // The processed flag and the balance change share one transaction, so a gift is not marked
    // done without being paid, nor paid without being marked.
    StoreTransaction tx(ctx.store);
    ctx.store.Exec(
        "UPDATE inbox SET is_action_processed = 1, is_read = 1 WHERE id = ? AND is_action_processed = 0",
        {ctx.ids[0]});
    // The first claim changes one row; a second finds is_action_processed already 1 and changes
    // none. Changes must be read here, before ChangeBalance works on the store.
    if (ctx.store.Changes() == 0) return HttpResponse::Error(400, "Gift already claimed.");
    if (!ChangeBalance(ctx.store, ctx.UserID(), coins, gems) || !tx.Commit()) {
        return HttpResponse::Error(500, "ServerError");
    }
    return HttpResponse::FromJson(200, Json{{"status", "OK"}, {"coins", coins}, {"gems", gems}});
}

// Puts a message into a player's inbox with the caller as sender. The receiver may be an id or an
// account URL. The type is free text of 1 to 64 bytes; one of the IsGift names makes the message
// claimable, with the amounts read from "coins" and "gems" in message_json.
HttpResponse SendMessage(RouteContext& ctx) {
    std::optional<int64_t> to = ctx.BodyInt("to_user");
    if (!to) {
        if (auto url = ctx.BodyText("to_user")) to = UrlToID(*url);
    }
    auto type = ctx.BodyText("type_name");
    if (!to || !FindUser(ctx.store, *to)) return HttpResponse::FieldError(400, "to_user", "Invalid user.");
    if (!type || type->empty() || type->size() > 64)
        return HttpResponse::FieldError(400, "type_name", "Invalid type.");
    std::string text = ctx.BodyText("message_text").value_or("").substr(0, MaxText);
    std::string textAr = ctx.BodyText("message_text_ar").value_or("").substr(0, MaxText);
    // contains is false for a body that is not an object, so the key is indexed only when it
    // exists.
    Json details = ctx.body.contains("message_json") && ctx.body["message_json"].is_object()
                       ? ctx.body["message_json"]
                       : Json::object();
    ctx.store.Exec(
        "INSERT INTO inbox (to_user, from_user, type_name, message_text, message_text_ar, message_json, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {*to, ctx.UserID(), *type, text, textAr, DumpJson(details), ctx.NowText()});
    auto row = ctx.store.QueryOne("SELECT * FROM inbox WHERE id = ?", {ctx.store.LastInsertId()});
    return HttpResponse::FromJson(201, MessageJson(ctx, *row));
}

// Adds the caller's read mark to a catalog record. The record is taken by value, so the mark stays
// in this copy. It must be a JSON object, since value() throws on other types.
Json AnnouncementJson(RouteContext& ctx, Json record) {
    int64_t id = UrlToID(record.value("url", "")).value_or(0);
    record["marked_as_read"] =
        ctx.store
            .QueryOne("SELECT 1 FROM announcement_reads WHERE announcement_id = ? AND user_id = ?",
                      {id, ctx.UserID()})
            .has_value();
    return record;
}

HttpResponse ListAnnouncements(RouteContext& ctx) {
    std::vector<Json> items;
    for (auto& record : CatalogRecords(ctx, "announcements")) items.push_back(AnnouncementJson(ctx, record));
    return HttpResponse::FromJson(200, ctx.Page(items));
}

// Fetching a single announcement marks it as read, although the route is a GET; listing
// announcements leaves the marks alone.
HttpResponse ReadAnnouncement(RouteContext& ctx) {
    auto record = CatalogRecord(ctx, "announcements", ctx.ids[0]);
    if (!record) return HttpResponse::Error(404, "Not found.");
    // The insert has to come before AnnouncementJson, which looks for this row to set
    // marked_as_read.
    ctx.store.Exec("INSERT OR IGNORE INTO announcement_reads (announcement_id, user_id) VALUES (?, ?)",
                   {ctx.ids[0], ctx.UserID()});
    return HttpResponse::FromJson(200, AnnouncementJson(ctx, *record));
}

HttpResponse ReportUser(RouteContext& ctx) {
    auto user = ctx.BodyText("user");
    auto type = ctx.BodyText("type");
    // Both ids come from URLs; a missing or unreadable one becomes 0, which the checks below
    // refuse.
    int64_t userID = user ? UrlToID(*user).value_or(0) : 0;
    int64_t typeID = type ? UrlToID(*type).value_or(0) : 0;
    if (userID <= 0 || !FindUser(ctx.store, userID))
        return HttpResponse::FieldError(400, "user", "Invalid user.");
    if (userID == ctx.UserID()) return HttpResponse::FieldError(400, "user", "You cannot report yourself.");
    if (typeID <= 0 || !CatalogRecord(ctx, "report_types", typeID)) {
        return HttpResponse::FieldError(400, "type", "Invalid report type.");
    }
    ctx.store.Exec("INSERT INTO reports (reporter, reported, type_id, created_at) VALUES (?, ?, ?, ?)",
                   {ctx.UserID(), userID, typeID, ctx.NowText()});
    return HttpResponse::FromJson(201, Json{{"status", "OK"}});
}

}  // namespace

// Handlers that read ctx.ids[0] belong only on paths with an {id}. Sending inbox messages needs
// Access::Admin; the other routes ask for Access::Player, as their handlers work on the rows of
// ctx.UserID().
void AddSocialRoutes(Router& r) {
    r.Add("GET", "api/v2/account/friend/", Access::Player, ListFriends);
    r.Add("POST", "api/v2/account/friend/", Access::Player, AddFriend);
    r.Add("DELETE", "api/v2/account/friend/{id}/", Access::Player, RemoveFriend);
    r.Add("PATCH", "api/v2/account/friend/{id}/accept/", Access::Player,
          [](RouteContext& ctx) { return AnswerFriend(ctx, true); });
    r.Add("PATCH", "api/v2/account/friend/{id}/reject/", Access::Player,
          [](RouteContext& ctx) { return AnswerFriend(ctx, false); });
    r.Add("GET", "api/v2/account/user/search/", Access::Player, SearchUsers);

    r.Add("GET", "api/inbox/message/", Access::Player, ListInbox);
    r.Add("POST", "api/inbox/message/", Access::Admin, SendMessage);
    r.Add("PATCH", "api/inbox/message/{id}/", Access::Player, MarkMessage);
    r.Add("PATCH", "api/inbox/message/{id}/process_action/", Access::Player, ClaimGift);

    r.Add("GET", "api/discussion/announcement/", Access::Player, ListAnnouncements);
    r.Add("GET", "api/discussion/announcement/{id}/", Access::Player, ReadAnnouncement);

    r.Add("GET", "api/guard/report-type/", Access::Player, [](RouteContext& ctx) {
        return HttpResponse::FromJson(200, ctx.Page(CatalogRecords(ctx, "report_types")));
    });
    r.Add("POST", "api/guard/user-report/", Access::Player, ReportUser);
}

}  // namespace oudiro::localbackend
