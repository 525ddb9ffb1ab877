/*
 * Acts as a support-ticket service and as the game backend's proxy to it, both over the same
 * tables. The shared handlers take a Via value or an e-mail address, so the same code serves the
 * support account and proxy callers. The proxy first settles who is asking: a player becomes an
 * address made from the account id, a guest a device address under rate limits, and this replaces
 * what the body claims before CreateTicket or Comment reads it. Files go through Upload first, and
 * the token it returns is then named in a ticket or comment.
 */
#include <fmt/format.h>

#include <algorithm>

#include "localbackend/BackendRoutes.h"
#include "localbackend/BackendSecurity.h"

namespace oudiro::localbackend {

namespace {

// The support-ticket service's REST API, under its own prefix. It knows users by e-mail address;
// every call carries the support account's credential.
constexpr const char* Prefix = "support/api/v2/";
// Lengths are in bytes. Tags, subjects and names over the limit are cut, but an address over
// MaxEmail is refused, since a cut address would name a different user.
constexpr size_t MaxTags = 20, MaxTagBytes = 100, MaxSubject = 300, MaxEmail = 254, MaxName = 200;

// Callers without an account: a ticket carries the diagnostics log and one picture.
constexpr const char* GuestEmailDomain = "guests.oudiro.invalid";
constexpr int64_t MinuteMs = 60 * 1000, HourMs = 60 * MinuteMs;
constexpr int64_t MaxGuestTicketsPerDevice = 3, MaxGuestTicketsPerMinute = 20;
// This comes to 40 files a minute for all guests together, two for each of the 20 tickets; every
// file is its own row in uploads.
constexpr int64_t MaxGuestUploadsPerMinute = 2 * MaxGuestTicketsPerMinute, MaxGuestFilesPerUpload = 2;

// The client's device identifier: 32 lower-case hexadecimal digits.
bool IsDeviceIdentifier(const std::string& text) {
    // The length test also rejects empty text, for which all_of alone would be true.
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Whether the rows the query counts since `windowMs` ago (its last parameter) stay under `limit`.
bool GuestWithinBounds(RouteContext& ctx, const std::string& countQuery, std::vector<SqlValue> params,
                       int64_t limit, int64_t windowMs = MinuteMs) {
    // The time is appended last, so it fills the final placeholder of countQuery, and the query
    // must name its count n. IsoTime has to sort like the created_at values it is compared with.
    params.emplace_back(IsoTime(ctx.Now() - windowMs));
    auto row = ctx.store.QueryOne(countQuery, params);
    // The row about to be added is not counted yet, so the test is strictly below: with a limit of
    // 3, counts 0 to 2 pass and a fourth ticket is refused. If no row comes back, the request is
    // refused too.
    return row && row->Int("n") < limit;
}

// Reads the source one character at a time, so the ampersands it writes are not escaped again:
// a<b&c becomes a&lt;b&amp;c. Single quotes stay as they are; CommentJson uses the result as
// element text, not inside an attribute.
std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

HttpResponse SupportError(int status, const std::string& text) {
    return HttpResponse::FromJson(status, Json{{"error", text}, {"description", text}});
}

// The requester is also given as the submitter, even when the support account opened the ticket.
// Stored tags that do not parse to an array go out as an empty one. The URL is built from Prefix
// for proxy replies as well.
Json TicketJson(RouteContext& ctx, const SqlRow& t) {
    Json tags = Json::parse(t.Text("tags"), nullptr, false);
    return Json{{"url", ctx.Url(fmt::format("{}tickets/{}.json", Prefix, t.Int("id")))},
                {"id", t.Int("id")},
                {"created_at", t.Text("created_at")},
                {"updated_at", t.Text("updated_at")},
                {"subject", t.Text("subject")},
                {"status", t.Text("status")},
                {"recipient", ""},
                {"requester_id", t.Int("requester_id")},
                {"submitter_id", t.Int("requester_id")},
                {"assignee_id", nullptr},
                {"has_incidents", false},
                {"tags", tags.is_array() ? tags : Json::array()}};
}

// html_body is made from the body on each read, so only the plain text is stored. "uploads" holds
// the tokens as the client named them, without the prefix StoredUploadToken adds.
Json CommentJson(const SqlRow& c) {
    Json uploads = Json::parse(c.Text("uploads"), nullptr, false);
    return Json{{"id", c.Int("id")},
                {"public", true},
                {"body", c.Text("body")},
                {"html_body", "<p>" + HtmlEscaped(c.Text("body")) + "</p>"},
                {"uploads", uploads.is_array() ? uploads : Json::array()},
                {"attachments", Json::array()},
                {"author_id", c.Int("author_id")},
                {"created_at", c.Text("created_at")}};
}

// Finds the support user for an address or creates one, so later tickets from that address get the
// same id. The name is used only on creation; a different one later does not change the row. An
// address that is empty, too long or without an @ gives an empty result.
std::optional<int64_t> SupportUser(RouteContext& ctx, const std::string& name, const std::string& email) {
    if (email.empty() || email.size() > MaxEmail || email.find('@') == std::string::npos) return std::nullopt;
    if (auto row = ctx.store.QueryOne("SELECT id FROM support_users WHERE email = ?", {email}))
        return row->Int("id");
    ctx.store.Exec("INSERT INTO support_users (name, email) VALUES (?, ?)", {name.substr(0, MaxName), email});
    return ctx.store.LastInsertId();
}

// Who a request comes from: the support account itself, or a caller of the proxy on the game
// backend (a player, or someone without an account).
enum class Via { Support, Proxy };

// A player's uploads are kept under the player's id, and those of callers without an account
// under their own prefix, so a token names only the caller's kind of files; the support
// account's uploads keep the bare token.
std::string StoredUploadToken(RouteContext& ctx, Via via, const std::string& token) {
    if (via == Via::Support) return token;
    // With token abc, player 7 gets player-7/abc and a guest guest/abc. Inserts and lookups must
    // both use this form, while the client is given the bare token.
    return ctx.caller ? fmt::format("player-{}/{}", ctx.UserID(), token) : "guest/" + token;
}

// Upload tokens named in a comment; unknown ones, and another player's, are refused.
std::optional<Json> Uploads(RouteContext& ctx, Via via, const Json& comment) {
    // A comment without "uploads" gives an empty array, whereas an empty optional means refusal.
    // The list may hold at most 10 tokens, and each must have a stored file. The bare token is
    // kept, ready to be saved with the comment.
    Json uploads = Json::array();
    if (!comment.contains("uploads")) return uploads;
    if (!comment["uploads"].is_array() || comment["uploads"].size() > 10) return std::nullopt;
    for (const auto& token : comment["uploads"]) {
        if (!token.is_string() ||
            !ctx.store.QueryOne("SELECT id FROM uploads WHERE token = ?",
                                {StoredUploadToken(ctx, via, token.get<std::string>())})) {
            return std::nullopt;
        }
        uploads.push_back(token);
    }
    return uploads;
}

// Checks the body, then stores the ticket with its first comment. Proxy callers arrive with the
// requester already replaced by GuestCreate or ProxyCreate.
HttpResponse CreateTicket(RouteContext& ctx, Via via) {
    if (!ctx.body.is_object() || !ctx.body.contains("ticket") || !ctx.body["ticket"].is_object()) {
        return SupportError(400, "A ticket is required.");
    }
    const Json& t = ctx.body["ticket"];
    // On a const Json, operator[] requires the key to exist, so each contains check has to stand
    // before the index that depends on it.
    if (!t.contains("comment") || !t["comment"].is_object() || !t["comment"].contains("body") ||
        !t["comment"]["body"].is_string() || !t.contains("requester") || !t["requester"].is_object()) {
        return SupportError(422, "A ticket needs a comment body and a requester.");
    }
    std::string subject = Member(t, "subject", std::string()).substr(0, MaxSubject);
    Json tags = Json::array();
    if (t.contains("tags") && t["tags"].is_array()) {
        for (const auto& tag : t["tags"]) {
            // Tags that are not strings are skipped, and those after the twentieth are dropped
            // without an error.
            if (tag.is_string() && tags.size() < MaxTags)
                tags.push_back(tag.get<std::string>().substr(0, MaxTagBytes));
        }
    }
    auto uploads = Uploads(ctx, via, t["comment"]);
    if (!uploads) return SupportError(422, "Unknown upload token.");
    // Covers the support user, the ticket and the comment, so none is kept without the others. The
    // tokens are checked before it starts.
    StoreTransaction tx(ctx.store);
    auto requester = SupportUser(ctx, Member(t["requester"], "name", std::string()),
                                 Member(t["requester"], "email", std::string()));
    if (!requester) return SupportError(422, "The requester needs an e-mail address.");
    ctx.store.Exec(
        "INSERT INTO tickets (requester_id, subject, status, tags, created_at, updated_at) VALUES (?, ?, "
        "'new', ?, ?, ?)",
        {*requester, subject, DumpJson(tags), ctx.NowText(), ctx.NowText()});
    // Must be read before the comment is inserted, as that moves LastInsertId on.
    int64_t id = ctx.store.LastInsertId();
    ctx.store.Exec(
        "INSERT INTO ticket_comments (ticket_id, author_id, body, uploads, created_at) VALUES (?, ?, ?, ?, "
        "?)",
        {id, *requester, t["comment"]["body"].get<std::string>(), DumpJson(*uploads), ctx.NowText()});
    if (!tx.Commit()) return SupportError(500, "ServerError");
    return HttpResponse::FromJson(
        201,
        Json{{"ticket", TicketJson(ctx, *ctx.store.QueryOne("SELECT * FROM tickets WHERE id = ?", {id}))}});
}

HttpResponse GetTicket(RouteContext& ctx) {
    auto t = ctx.store.QueryOne("SELECT * FROM tickets WHERE id = ?", {ctx.ids[0]});
    if (!t) return SupportError(404, "RecordNotFound");
    return HttpResponse::FromJson(200, Json{{"ticket", TicketJson(ctx, *t)}});
}

// Adds a comment and can change the status in the same call. It does not check whose ticket it is,
// so proxy requests must come through ProxyComment.
HttpResponse Comment(RouteContext& ctx, Via via) {
    auto t = ctx.store.QueryOne("SELECT * FROM tickets WHERE id = ?", {ctx.ids[0]});
    if (!t) return SupportError(404, "RecordNotFound");
    if (!ctx.body.is_object() || !ctx.body.contains("ticket") || !ctx.body["ticket"].is_object()) {
        return SupportError(400, "A ticket is required.");
    }
    const Json& update = ctx.body["ticket"];
    if (!update.contains("comment") || !update["comment"].is_object() ||
        !update["comment"].contains("body") || !update["comment"]["body"].is_string()) {
        return SupportError(422, "A comment needs a body.");
    }
    // Without an author_id the comment counts as the requester's.
    int64_t author = Member(update["comment"], "author_id", t->Int("requester_id"));
    if (!ctx.store.QueryOne("SELECT id FROM support_users WHERE id = ?", {author})) {
        return SupportError(422, "Unknown author.");
    }
    auto uploads = Uploads(ctx, via, update["comment"]);
    if (!uploads) return SupportError(422, "Unknown upload token.");
    // Without a status the ticket keeps its present one, and the UPDATE below only moves
    // updated_at.
    std::string status = Member(update, "status", t->Text("status"));
    if (status != "new" && status != "open" && status != "pending" && status != "solved" &&
        status != "closed") {
        return SupportError(422, "Unknown status.");
    }
    StoreTransaction tx(ctx.store);
    ctx.store.Exec(
        "INSERT INTO ticket_comments (ticket_id, author_id, body, uploads, created_at) VALUES (?, ?, ?, ?, "
        "?)",
        {ctx.ids[0], author, update["comment"]["body"].get<std::string>(), DumpJson(*uploads),
         ctx.NowText()});
    ctx.store.Exec("UPDATE tickets SET status = ?, updated_at = ? WHERE id = ?",
                   {status, ctx.NowText(), ctx.ids[0]});
    if (!tx.Commit()) return SupportError(500, "ServerError");
    // Reads the ticket again, so the reply has the new status and time. The comment itself is not
    // in it; Comments lists those.
    return GetTicket(ctx);
}

HttpResponse Comments(RouteContext& ctx) {
    // Without this check a missing ticket would look like one that has no comments.
    if (!ctx.store.QueryOne("SELECT id FROM tickets WHERE id = ?", {ctx.ids[0]}))
        return SupportError(404, "RecordNotFound");
    Json list = Json::array();
    for (const auto& c :
         ctx.store.Query("SELECT * FROM ticket_comments WHERE ticket_id = ? ORDER BY id", {ctx.ids[0]})) {
        list.push_back(CommentJson(c));
    }
    return HttpResponse::FromJson(200, Json{{"comments", list}, {"count", list.size()}});
}

// An unknown address gives an empty list rather than an error. "count" is the number of tickets
// returned, at most 100, and both page links are null.
HttpResponse SearchFor(RouteContext& ctx, const std::string& email) {
    Json results = Json::array();
    if (auto user = ctx.store.QueryOne("SELECT id FROM support_users WHERE email = ?", {email})) {
        for (const auto& t :
             ctx.store.Query("SELECT * FROM tickets WHERE requester_id = ? ORDER BY id DESC LIMIT 100",
                             {user->Int("id")})) {
            results.push_back(TicketJson(ctx, t));
        }
    }
    return HttpResponse::FromJson(
        200,
        Json{
            {"results", results}, {"count", results.size()}, {"prev_page", nullptr}, {"next_page", nullptr}});
}

// "requester:{email} type:ticket": the requester's tickets, newest first.
HttpResponse Search(RouteContext& ctx) {
    std::string query = ctx.request.QueryValue("query").value_or("");
    std::string email;
    size_t at = query.find("requester:");
    if (at != std::string::npos) {
        // The 10 is the length of "requester:", and the address runs to the next space or the end.
        // In "requester:abc type:ticket" start is 10, end is 13 and the email is abc. The type
        // part is not read.
        size_t start = at + 10;
        size_t end = query.find(' ', start);
        email = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return SearchFor(ctx, email);
}

HttpResponse UsersFor(RouteContext& ctx, const std::string& email) {
    Json users = Json::array();
    if (auto user = ctx.store.QueryOne("SELECT * FROM support_users WHERE email = ?", {email})) {
        users.push_back(
            Json{{"name", user->Text("name")}, {"email", user->Text("email")}, {"id", user->Int("id")}});
    }
    return HttpResponse::FromJson(200, Json{{"users", users}, {"count", users.size()}});
}

HttpResponse SearchUsers(RouteContext& ctx) {
    return UsersFor(ctx, ctx.request.QueryValue("query").value_or(""));
}

// A file joins the upload named by "token", or starts a new one. Only its name, type and size are
// kept: this stand-in serves no files back.
HttpResponse Upload(RouteContext& ctx, Via via) {
    std::string name = ctx.request.QueryValue("filename").value_or("");
    if (name.empty() || name.size() > 255) return SupportError(422, "A file name is required.");
    std::string token = ctx.request.QueryValue("token").value_or("");
    // Via::Proxy alone would include signed-in players, who are not held to the guest limits.
    const bool guest = via == Via::Proxy && !ctx.caller;
    if (!token.empty()) {
        // Counting under the stored form means a player's token can join only that player's files,
        // and a guest's only those of guests.
        auto files = ctx.store.QueryOne("SELECT COUNT(*) AS n FROM uploads WHERE token = ?",
                                        {StoredUploadToken(ctx, via, token)});
        if (!files || files->Int("n") == 0) return SupportError(422, "Unknown upload token.");
        if (guest && files->Int("n") >= MaxGuestFilesPerUpload)
            return SupportError(422, "Too many files in one upload.");
    }
    // Counts the files of all guests together, as they share one prefix. Adding to an existing
    // upload counts just like starting one.
    if (guest && !GuestWithinBounds(ctx,
                                    "SELECT COUNT(*) AS n FROM uploads WHERE token LIKE 'guest/%' AND "
                                    "created_at > ?",
                                    {}, MaxGuestUploadsPerMinute)) {
        return SupportError(429, "TooManyRequests");
    }
    if (token.empty()) token = BackendSecurity::NewToken();
    std::string stored = StoredUploadToken(ctx, via, token);
    std::string type = ctx.request.Header("Content-Type");
    ctx.store.Exec(
        "INSERT INTO uploads (token, file_name, content_type, size, created_at) VALUES (?, ?, ?, ?, ?)",
        {stored, name, type.substr(0, 100), int64_t(ctx.request.body.size()), ctx.NowText()});
    Json attachments = Json::array();
    // Reads back every file under the token, earlier ones included. In id order the last is the
    // one just added, which attachments.back() relies on; the insert above keeps the list from
    // being empty.
    for (const auto& u : ctx.store.Query("SELECT * FROM uploads WHERE token = ? ORDER BY id", {stored})) {
        attachments.push_back(
            Json{{"file_name", u.Text("file_name")},
                 {"content_type", u.Text("content_type")},
                 {"content_url", ctx.Url(fmt::format("support/attachments/{}", u.Int("id")))},
                 {"thumbnails", Json::array()}});
    }
    return HttpResponse::FromJson(201, Json{{"upload",
                                             {{"token", token},
                                              {"expires_at", IsoTime(ctx.Now() + 3 * 86400000LL)},
                                              {"attachments", attachments},
                                              {"attachment", attachments.back()}}}});
}

// The proxy on the game backend: the player signs in with the game token, never with the support
// account's credential, and reaches only the player's own tickets. A player is known at support by
// an address made from the account id (an account's e-mail address is not proven, so it names no
// one); whatever requester or author a body names is replaced by that identity.
std::string PlayerEmail(RouteContext& ctx) {
    return fmt::format("player-{}@players.oudiro.invalid", ctx.UserID());
}

// The support user is created the first time a player is seen, even on a read, because OwnsTicket
// calls this too. The username matters only at that moment.
std::optional<int64_t> PlayerIdentity(RouteContext& ctx) {
    auto user = FindUser(ctx.store, ctx.UserID());
    return SupportUser(ctx, user ? user->Text("username") : std::string(), PlayerEmail(ctx));
}

// False for a missing ticket as well as for another player's, so callers answer both with the same
// 404.
bool OwnsTicket(RouteContext& ctx) {
    auto identity = PlayerIdentity(ctx);
    auto t = ctx.store.QueryOne("SELECT requester_id FROM tickets WHERE id = ?", {ctx.ids[0]});
    return identity && t && t->Int("requester_id") == *identity;
}

// Someone without an account (nobody logged in) may only open tickets: as the device identifier at
// the guests' placeholder domain, a few an hour per device and a few a minute in all.
HttpResponse GuestCreate(RouteContext& ctx) {
    if (!ctx.body.is_object() || !ctx.body.contains("ticket") || !ctx.body["ticket"].is_object())
        return SupportError(400, "A ticket is required.");
    // A reference into the body, so the requester set below is the one CreateTicket reads.
    Json& t = ctx.body["ticket"];
    const std::string email = t.contains("requester") && t["requester"].is_object()
                                  ? Member(t["requester"], "email", std::string())
                                  : std::string();
    // Without an @ the whole text becomes the device, and the comparison below fails for want of
    // the domain. Rebuilding the address from its two parts also refuses anything added after the
    // domain.
    const std::string device = email.substr(0, email.find('@'));
    if (!IsDeviceIdentifier(device) || email != device + "@" + GuestEmailDomain)
        return SupportError(422, "The requester needs a device's placeholder address.");
    // First this device's tickets in the last hour, then those of all guests in the last minute.
    // Both queries end with the created_at placeholder that GuestWithinBounds fills. The domain
    // joined into the SQL text is a constant, not caller input.
    if (!GuestWithinBounds(ctx,
                           "SELECT COUNT(*) AS n FROM tickets JOIN support_users ON support_users.id = "
                           "tickets.requester_id WHERE support_users.email = ? AND tickets.created_at > ?",
                           {email}, MaxGuestTicketsPerDevice, HourMs) ||
        !GuestWithinBounds(ctx,
                           "SELECT COUNT(*) AS n FROM tickets JOIN support_users ON support_users.id = "
                           "tickets.requester_id WHERE support_users.email LIKE '%@" +
                               std::string(GuestEmailDomain) + "' AND tickets.created_at > ?",
                           {}, MaxGuestTicketsPerMinute)) {
        return SupportError(429, "TooManyRequests");
    }
    t["requester"] = Json{{"name", device}, {"email", email}};
    return CreateTicket(ctx, Via::Proxy);
}

HttpResponse ProxyCreate(RouteContext& ctx) {
    if (!ctx.caller) return GuestCreate(ctx);
    // A body without a ticket object passes unchanged, and CreateTicket answers 400. A player may
    // leave out the requester, since one is put in here; only its name is taken from the body.
    if (ctx.body.is_object() && ctx.body.contains("ticket") && ctx.body["ticket"].is_object()) {
        Json& t = ctx.body["ticket"];
        std::string name = t.contains("requester") && t["requester"].is_object()
                               ? Member(t["requester"], "name", std::string())
                               : std::string();
        t["requester"] = Json{{"name", name}, {"email", PlayerEmail(ctx)}};
    }
    return CreateTicket(ctx, Via::Proxy);
}

// Puts the ownership check in front of a support handler that has none of its own, such as
// GetTicket or Comments.
HttpResponse ProxyOwnTicket(RouteContext& ctx, HttpResponse (*handler)(RouteContext&)) {
    if (!OwnsTicket(ctx)) return SupportError(404, "RecordNotFound");
    return handler(ctx);
}

HttpResponse ProxyComment(RouteContext& ctx) {
    if (!OwnsTicket(ctx)) return SupportError(404, "RecordNotFound");
    // OwnsTicket has just resolved the same identity, so the user exists by now and the optional
    // is read below without a further check.
    auto identity = PlayerIdentity(ctx);
    if (ctx.body.is_object() && ctx.body.contains("ticket") && ctx.body["ticket"].is_object() &&
        ctx.body["ticket"].contains("comment") && ctx.body["ticket"]["comment"].is_object()) {
        // Replaces any author_id sent; Comment itself would accept the id of any existing support
        // user.
        ctx.body["ticket"]["comment"]["author_id"] = *identity;
    }
    return Comment(ctx, Via::Proxy);
}

}  // namespace

// The first group serves the support account, the second the proxy under api/. The first group's
// paths spell out what Prefix holds, and TicketJson builds its URLs from Prefix, so the two must
// change together.
void AddSupportRoutes(Router& r) {
    r.Add("POST", "support/api/v2/tickets", Access::Support,
          [](RouteContext& ctx) { return CreateTicket(ctx, Via::Support); });
    r.Add("GET", "support/api/v2/tickets/{id}", Access::Support, GetTicket);
    r.Add("PUT", "support/api/v2/tickets/{id}", Access::Support,
          [](RouteContext& ctx) { return Comment(ctx, Via::Support); });
    r.Add("GET", "support/api/v2/tickets/{id}/comments", Access::Support, Comments);
    r.Add("GET", "support/api/v2/search", Access::Support, Search);
    r.Add("GET", "support/api/v2/users/search", Access::Support, SearchUsers);
    r.Add(
        "POST", "support/api/v2/uploads", Access::Support,
        [](RouteContext& ctx) { return Upload(ctx, Via::Support); }, true);

    // Opening a ticket, and uploading its files, also works without an account token.
    r.Add("POST", "api/support/api/v2/tickets", Access::Public, ProxyCreate);
    r.Add("GET", "api/support/api/v2/tickets/{id}", Access::Player,
          [](RouteContext& ctx) { return ProxyOwnTicket(ctx, GetTicket); });
    r.Add("PUT", "api/support/api/v2/tickets/{id}", Access::Player, ProxyComment);
    r.Add("GET", "api/support/api/v2/tickets/{id}/comments", Access::Player,
          [](RouteContext& ctx) { return ProxyOwnTicket(ctx, Comments); });
    // The query parameter is not read here: a player's search covers only the address made from
    // their own id.
    r.Add("GET", "api/support/api/v2/search", Access::Player,
          [](RouteContext& ctx) { return SearchFor(ctx, PlayerEmail(ctx)); });
    r.Add("GET", "api/support/api/v2/users/search", Access::Player,
          [](RouteContext& ctx) { return UsersFor(ctx, PlayerEmail(ctx)); });
    r.Add(
        "POST", "api/support/api/v2/uploads", Access::Public,
        [](RouteContext& ctx) { return Upload(ctx, Via::Proxy); }, true);
}

}  // namespace oudiro::localbackend
