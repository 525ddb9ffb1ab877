/*
 * Answers the account requests of the local backend: log-in and sessions, account creation and
 * changes, blocks, devices, profiles and timed rewards. AddAccountRoutes binds each path to a
 * handler, which reads its input from the RouteContext, checks permission and fields, works on the
 * shared store and returns a response. Password hashing is the one step done with the writer's
 * lock released, so handlers that hash must allow for the store having changed meanwhile. Sessions
 * are rows of token digests, and changes that touch several rows and must stand together run in a
 * StoreTransaction. ProfileJson and ThinProfileJson build the player views, with private values
 * added only on request.
 */
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "localbackend/BackendRoutes.h"
#include "localbackend/BackendSecurity.h"

namespace oudiro::localbackend {

namespace {

constexpr const char* BadCredentials = "Unable to log in with provided credentials.";

// Accepts 6 to 254 bytes containing an '@' anywhere; nothing else about the form is checked.
bool ValidEmail(std::string_view email) {
    return email.size() > 5 && email.size() <= 254 && email.find('@') != std::string_view::npos;
}

// Applied to new passwords only, where the upper limit also bounds what the slow hash is given.
// Log-in does not use it. Lengths are in bytes, not characters.
bool ValidPassword(std::string_view password) {
    return password.size() >= 4 && password.size() <= 128;
}

// Makes the text match literally inside a LIKE pattern, so that a_b finds an underscore and not
// just any character there. The backslash is escaped too, since it is the escape character itself.
// The query must carry the matching ESCAPE clause, as the one in ListUsers does.
std::string EscapeLike(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// Keeps the first character and everything from the '@' on: ab@x becomes a***@x. The three stars
// are fixed, so the length of the name does not show. Without an '@', or with nothing before it,
// the whole text is hidden.
std::string MaskEmail(const std::string& email) {
    size_t at = email.find('@');
    if (at == std::string::npos || at == 0) return "***";
    return email.substr(0, 1) + "***" + email.substr(at);
}

// The first of a new account's username, password and email that is missing or not valid, as the
// answer that names it; none when all three are valid.
std::optional<HttpResponse> NewAccountFieldError(const std::optional<std::string>& name,
                                                 const std::optional<std::string>& password,
                                                 const std::optional<std::string>& email) {
    // ValidUserName sets the character set and the minimum of 4 but no maximum, so the limit of 40
    // is added here. ChangeUsername repeats the same pair of checks, and the two must stay in
    // step.
    if (!name || !ValidUserName(*name) || name->size() > 40) {
        return HttpResponse::FieldError(400, "username", "Enter a valid username.");
    }
    if (!password || !ValidPassword(*password)) {
        return HttpResponse::FieldError(400, "password", "Enter a valid password.");
    }
    if (!email || !ValidEmail(*email))
        return HttpResponse::FieldError(400, "email", "Enter a valid email address.");
    return std::nullopt;
}

// The private part of the account is included only when the caller may act for this user. Handlers
// that have just created the account pass 201 as the status.
HttpResponse AccountOf(RouteContext& ctx, int64_t userID, int status = 200) {
    auto user = FindUser(ctx.store, userID);
    if (!user) return HttpResponse::Error(404, "Not found.");
    return HttpResponse::FromJson(status, AccountJson(ctx, *user, ctx.MayAct(userID)));
}

// The slow hash, computed with the writer's lock released.
std::string HashOutsideLock(RouteContext& ctx, std::string_view password) {
    // Other requests can write to the store while this runs, so anything read before the call may
    // be out of date after it. Callers use the hash only once this returns, and treat an empty one
    // as a failure.
    return ctx.Unlocked([&] {
        if (ctx.config.onPasswordHash) ctx.config.onPasswordHash();
        return BackendSecurity::HashPassword(password);
    });
}

// Checks against the caller's copy of the hash, not the row in the store. A true result therefore
// speaks only for that copy, and LogIn and SetPassword compare it with the row again afterwards.
bool VerifyOutsideLock(RouteContext& ctx, const std::string& stored, std::string_view password) {
    return ctx.Unlocked([&] {
        if (ctx.config.onPasswordHash) ctx.config.onPasswordHash();
        return BackendSecurity::VerifyPassword(stored, password);
    });
}

// A password change ends every other session of the account; the caller's own token stays.
void EndOtherSessions(RouteContext& ctx, int64_t userID) {
    // The tokens table holds digests, so the caller's token has to be digested before it can be
    // compared with the rows.
    auto token = TokenFromHeader(ctx.request.Header("Authorization"));
    ctx.store.Exec("DELETE FROM tokens WHERE user_id = ? AND digest != ?",
                   {userID, token ? BackendSecurity::TokenDigest(*token) : std::string()});
}

// New accounts start with the balances the constants name, when they name any. `hash` is the
// password's slow hash, made before the transaction (HashOutsideLock).
bool CreateUser(RouteContext& ctx, const std::string& name, const std::string& email, const std::string& hash,
                bool guest, int64_t& id) {
    // An empty hash means hashing failed; stopping here keeps an account without a password hash
    // out of the table.
    if (hash.empty()) return false;
    if (!ctx.store.Exec(
            "INSERT INTO users (username, email, password_hash, is_guest, created_at) VALUES (?, ?, ?, ?, ?)",
            {name, email, hash, int64_t(guest), ctx.NowText()})) {
        return false;
    }
    // Read straight after the users insert, because the next insert can move the last id. The user
    // and profile rows belong together, so callers run this inside a transaction and commit only
    // when it returns true.
    id = ctx.store.LastInsertId();
    return ctx.store.Exec(
        "INSERT INTO profiles (user_id, coins, gems) VALUES (?, ?, ?)",
        {id, ConstantInt(ctx, "USER_INITIAL_COINS", 0), ConstantInt(ctx, "USER_INITIAL_GEMS", 0)});
}

// The order of the checks matters. The throttle comes before any hashing, and the account's active
// state and the device are looked at only after the password has proved right, so those answers
// reach only a caller who knows it. The token is made last, once nothing is left to refuse.
HttpResponse LogIn(RouteContext& ctx) {
    auto name = ctx.BodyText("username");
    auto password = ctx.BodyText("password");
    if (!name || name->empty()) return HttpResponse::FieldError(400, "username", "This field is required.");
    if (!password || password->empty())
        return HttpResponse::FieldError(400, "password", "This field is required.");
    // Refused before any hash is computed, so wrong passwords cannot buy CPU time either.
    if (ctx.throttle && !ctx.throttle->Allowed(*name, ctx.request.clientAddress, ctx.Now()))
        return HttpResponse::Error(429, "Too many failed log-ins; try again later.");
    auto user = ctx.store.QueryOne("SELECT * FROM users WHERE username = ?", {*name});
    std::string stored = user ? user->Text("password_hash") : std::string();
    bool verified = user && VerifyOutsideLock(ctx, stored, *password);
    // The lock was released while hashing: the password must still be the one just checked.
    if (verified) {
        // Looked up by id because the name may have changed during hashing. The fresh row also
        // gives the current active flag for the check below.
        user = ctx.store.QueryOne("SELECT * FROM users WHERE id = ?", {user->Int("id")});
        verified = user && user->Text("password_hash") == stored;
    }
    // An unknown name and a wrong password end up here alike: both count as a failure for the
    // throttle and get the same answer.
    if (!verified) {
        if (ctx.throttle) ctx.throttle->Failed(*name, ctx.request.clientAddress, ctx.Now());
        return HttpResponse::FieldError(400, "non_field_errors", BadCredentials);
    }
    // Reported as soon as the password is right, so an inactive account or an unknown device
    // further down does not count as a failed log-in.
    if (ctx.throttle) ctx.throttle->Succeeded(*name);
    if (user->Int("is_active") == 0)
        return HttpResponse::FieldError(400, "non_field_errors", "User inactive or deleted.");
    int64_t id = user->Int("id");
    std::string device;
    // The device is optional: left out or null, the token is stored with an empty one. A device
    // that is named must already be registered for this user.
    if (ctx.body.contains("device") && !ctx.body["device"].is_null()) {
        auto did = ctx.BodyText("device");
        if (!did) return HttpResponse::FieldError(400, "device", "Not a valid string.");
        if (!ctx.store.QueryOne("SELECT id FROM devices WHERE user_id = ? AND did = ?", {id, *did})) {
            return HttpResponse::FieldError(400, "non_field_errors", "Device cannot be found");
        }
        device = *did;
    }
    // Only the digest is stored, so this answer is the one place the token itself appears; it
    // cannot be read back from the store later.
    std::string token = BackendSecurity::NewToken();
    if (!ctx.store.Exec("INSERT INTO tokens (digest, user_id, device, created_at) VALUES (?, ?, ?, ?)",
                        {BackendSecurity::TokenDigest(token), id, device, ctx.NowText()})) {
        return HttpResponse::Error(500, "ServerError");
    }
    return HttpResponse::FromJson(
        200, Json{{"token", token}, {"id", std::to_string(id)}, {"device", device}, {"last_used", nullptr}});
}

// Creates a full account with a name, password and email. The name is looked up before hashing so
// that a taken one is refused without the cost of the slow hash; that look-up is not the final
// word, as the insert after hashing decides.
HttpResponse Register(RouteContext& ctx) {
    auto name = ctx.BodyText("username");
    auto password = ctx.BodyText("password");
    auto email = ctx.BodyText("email");
    if (auto error = NewAccountFieldError(name, password, email)) return *error;
    if (ctx.store.QueryOne("SELECT id FROM users WHERE username = ?", {*name})) {
        return HttpResponse::FieldError(400, "username", "A user with that username already exists.");
    }
    // Hashed before the transaction opens, because the hashing lets go of the writer's lock and no
    // transaction should be open across that gap.
    std::string hash = HashOutsideLock(ctx, *password);
    StoreTransaction tx(ctx.store);
    int64_t id = 0;
    // The name may have been taken while the lock was released; the unique index refuses it then.
    if (!CreateUser(ctx, *name, *email, hash, false, id) || !tx.Commit()) {
        // Looks again to tell a name taken in the meantime, which the client can correct, from a
        // failure of the store.
        if (ctx.store.QueryOne("SELECT id FROM users WHERE username = ?", {*name}))
            return HttpResponse::FieldError(400, "username", "A user with that username already exists.");
        return HttpResponse::Error(500, "ServerError");
    }
    return AccountOf(ctx, id, 201);
}

// The guest's password is the secret its device made; only its hash is kept, like any password.
HttpResponse CreateGuest(RouteContext& ctx) {
    auto name = ctx.BodyText("username");
    // Guest names follow a rule of their own: 1 to 64 letters and digits, with no punctuation. A
    // short or long guest name can therefore fail ValidUserName or the limit of 40 when the
    // account is converted. The cast is needed because isalnum is undefined for negative char
    // values.
    if (!name || name->empty() || name->size() > 64 || !std::all_of(name->begin(), name->end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c));
        })) {
        return HttpResponse::FieldError(400, "username", "Enter a valid username.");
    }
    auto password = ctx.BodyText("password");
    if (!password || !ValidPassword(*password)) {
        return HttpResponse::FieldError(400, "password", "Enter a valid password.");
    }
    if (ctx.store.QueryOne("SELECT id FROM users WHERE username = ?", {*name})) {
        return HttpResponse::FieldError(400, "username", "A user with that username already exists.");
    }
    std::string hash = HashOutsideLock(ctx, *password);
    StoreTransaction tx(ctx.store);
    int64_t id = 0;
    // A guest is stored with an empty email and the guest flag set. ConvertGuest later fills in
    // the one and clears the other.
    if (!CreateUser(ctx, *name, "", hash, true, id) || !tx.Commit()) {
        return HttpResponse::Error(500, "ServerError");
    }
    return AccountOf(ctx, id, 201);
}

// Turns a guest into a full account by updating its row in place, so the user id stays the same
// and whatever is stored under it, such as the profile, balances and devices, remains attached.
HttpResponse ConvertGuest(RouteContext& ctx) {
    int64_t id = ctx.ids[0];
    if (!ctx.MayAct(id))
        return HttpResponse::Error(403, "You do not have permission to perform this action.");
    auto user = FindUser(ctx.store, id);
    if (!user) return HttpResponse::Error(404, "Not found.");
    if (user->Int("is_guest") == 0) return HttpResponse::Error(400, "This account is not a guest account.");
    auto name = ctx.BodyText("username");
    auto password = ctx.BodyText("password");
    auto email = ctx.BodyText("email");
    if (auto error = NewAccountFieldError(name, password, email)) return *error;
    // The guest's own row is left out, so it may keep its present name if that name passes the
    // rules for new accounts.
    if (ctx.store.QueryOne("SELECT id FROM users WHERE username = ? AND id != ?", {*name, id})) {
        return HttpResponse::FieldError(400, "username", "A user with that username already exists.");
    }
    std::string hash = HashOutsideLock(ctx, *password);
    if (hash.empty() ||
        !ctx.store.Exec(
            "UPDATE users SET username = ?, email = ?, password_hash = ?, is_guest = 0 WHERE id = ?",
            {*name, *email, hash, id})) {
        return HttpResponse::Error(500, "ServerError");
    }
    // Conversion replaces the password too, so tokens issued under the guest's old one are ended,
    // except the caller's.
    EndOtherSessions(ctx, id);
    return AccountOf(ctx, id);
}

HttpResponse SetPassword(RouteContext& ctx) {
    int64_t id = ctx.ids[0];
    // Stricter than the MayAct check used elsewhere: only the player can do this, and an
    // administrator is refused even for the administrator's own account.
    if (!ctx.caller || ctx.caller->userID != id || ctx.IsAdmin()) {
        return HttpResponse::Error(403, "You do not have permission to perform this action.");
    }
    auto user = FindUser(ctx.store, id);
    if (!user) return HttpResponse::Error(404, "Not found.");
    auto old = ctx.BodyText("old_password");
    auto password = ctx.BodyText("password");
    auto confirm = ctx.BodyText("confirm_password");
    // Kept as a copy through both hashing steps, since the update below matches on exactly this
    // value.
    std::string stored = user->Text("password_hash");
    if (!old || !VerifyOutsideLock(ctx, stored, *old)) {
        return HttpResponse::FieldError(400, "old_password", "Wrong password.");
    }
    if (!password || !ValidPassword(*password)) {
        return HttpResponse::FieldError(400, "password", "Enter a valid password.");
    }
    if (!confirm || *confirm != *password) {
        return HttpResponse::FieldError(400, "confirm_password", "The two password fields didn't match.");
    }
    std::string hash = HashOutsideLock(ctx, *password);
    // Only over the password just checked: a change made meanwhile by another session wins.
    if (hash.empty() ||
        !ctx.store.Exec("UPDATE users SET password_hash = ? WHERE id = ? AND password_hash = ?",
                        {hash, id, stored})) {
        return HttpResponse::Error(500, "ServerError");
    }
    // The update can succeed and still match no row. If two sessions both verify hash A and the
    // first stores B, the second finds no row with A, changes 0 rows and is told its old password
    // is wrong. The other sessions are ended only after a real change.
    if (ctx.store.Changes() != 1) return HttpResponse::FieldError(400, "old_password", "Wrong password.");
    EndOtherSessions(ctx, id);
    return HttpResponse::FromJson(200, Json{{"status", "OK"}});
}

HttpResponse EmailHint(RouteContext& ctx) {
    auto name = ctx.BodyText("username");
    if (!name) return HttpResponse::FieldError(400, "username", "This field is required.");
    // Guests are left out by the query, and an account with an empty email gets the same 404 as an
    // unknown name.
    auto user = ctx.store.QueryOne("SELECT email FROM users WHERE username = ? AND is_guest = 0", {*name});
    if (!user || user->Text("email").empty()) return HttpResponse::Error(404, "User not found");
    return HttpResponse::FromJson(200,
                                  Json{{"status", "OK"}, {"email_hint", MaskEmail(user->Text("email"))}});
}

HttpResponse ChangeUsername(RouteContext& ctx) {
    auto name = ctx.BodyText("new_username");
    if (!name || !ValidUserName(*name) || name->size() > 40) {
        return HttpResponse::FieldError(400, "new_username", "Enter a valid username.");
    }
    int64_t id = ctx.UserID();
    // The caller's own row is excluded, so asking for the present name is not refused as taken.
    if (ctx.store.QueryOne("SELECT id FROM users WHERE username = ? AND id != ?", {*name, id})) {
        return HttpResponse::Error(400, "UsernameAlreadyExists");
    }
    StoreTransaction tx(ctx.store);
    // Clamped because the cost is negated below: a constant of -5 would otherwise add 5 gems. The
    // charge and the rename share one transaction, so a player does not pay for a name that was
    // not set.
    int64_t cost = std::max<int64_t>(0, ConstantInt(ctx, "changeUsernameCost", 0));
    if (!ChangeBalance(ctx.store, id, 0, -cost))
        return HttpResponse::Error(400, "profile doesn't have enough gems");
    if (!ctx.store.Exec("UPDATE users SET username = ? WHERE id = ?", {*name, id}) || !tx.Commit()) {
        return HttpResponse::Error(500, "ServerError");
    }
    return HttpResponse::FromJson(200, Json{{"status", "OK"}});
}

HttpResponse DeleteUser(RouteContext& ctx) {
    int64_t id = ctx.ids[0];
    // The administrators' account cannot be deleted, not even by an administrator.
    if (!ctx.MayAct(id) || id == ctx.config.adminUserID) {
        return HttpResponse::Error(403, "You do not have permission to perform this action.");
    }
    if (!FindUser(ctx.store, id)) return HttpResponse::Error(404, "Not found.");
    StoreTransaction tx(ctx.store);
    // Done while the user's row still exists, and in the same transaction, so the membership and
    // the account go together or not at all.
    LeaveClubhall(ctx, id);
    if (!ctx.store.Exec("DELETE FROM users WHERE id = ?", {id}) || !tx.Commit())
        return HttpResponse::Error(500, "ServerError");
    HttpResponse done;
    done.status = 204;
    return done;
}

HttpResponse ListUsers(RouteContext& ctx) {
    std::vector<SqlRow> rows;
    // An exact name takes priority over a partial one when both are given. All three queries
    // return active accounts only, and the partial search and the plain list stop at 1000 rows
    // before paging.
    if (auto exact = ctx.request.QueryValue("exact_username")) {
        rows = ctx.store.Query("SELECT * FROM users WHERE username = ? AND is_active = 1", {*exact});
    } else if (auto part = ctx.request.QueryValue("username")) {
        rows = ctx.store.Query(
            "SELECT * FROM users WHERE username LIKE ? ESCAPE '\\' AND is_active = 1 ORDER BY username LIMIT "
            "1000",
            {"%" + EscapeLike(*part) + "%"});
    } else {
        rows = ctx.store.Query("SELECT * FROM users WHERE is_active = 1 ORDER BY id LIMIT 1000");
    }
    // The game's friend search reads these rows as older friend records, so each also carries the
    // player's experience, avatar, account URL under "friend" and the friendship status.
    std::vector<Json> accounts;
    for (const auto& row : rows) {
        int64_t id = row.Int("id");
        Json account = AccountJson(ctx, row, ctx.MayAct(id));
        auto p = ctx.store.QueryOne("SELECT xp, avatar FROM profiles WHERE user_id = ?", {id});
        account["xp"] = p ? p->Int("xp") : 0;
        account["avatar"] = p ? p->Int("avatar") : 0;
        account["friend"] = account["url"];
        // A friendship is a single row whose direction records who asked, so both directions are
        // searched.
        auto f = ctx.store.QueryOne(
            "SELECT * FROM friends WHERE (from_user = ? AND to_user = ?) OR (from_user = ? AND to_user = ?)",
            {ctx.UserID(), id, id, ctx.UserID()});
        // For caller 7 and listed user 9, an unaccepted row from 7 to 9 reads "Waiting", since the
        // caller asked, and one from 9 to 7 reads "Pending", since the caller has yet to answer.
        // Once accepted, the direction no longer matters.
        account["status"] = !f                                    ? "NotFriends"
                            : f->Int("accepted") != 0             ? "Accepted"
                            : f->Int("from_user") == ctx.UserID() ? "Waiting"
                                                                  : "Pending";
        accounts.push_back(std::move(account));
    }
    return HttpResponse::FromJson(200, ctx.Page(accounts));
}

// The route is public, so a request with no valid session also gets OK. Just the token sent with
// the request is deleted; the player's other sessions go on. An administrator's request deletes
// nothing.
HttpResponse LogOut(RouteContext& ctx) {
    auto token = TokenFromHeader(ctx.request.Header("Authorization"));
    if (ctx.caller && !ctx.IsAdmin() && token) {
        ctx.store.Exec("DELETE FROM tokens WHERE digest = ?", {BackendSecurity::TokenDigest(*token)});
    }
    return HttpResponse::FromJson(200, Json{{"status", "OK"}});
}

// Expects a row from BlockedSelect, whose aliases it reads. The "url" carries the id of the block
// itself, which Unblock takes, while "block" points to the blocked account.
Json BlockedJson(RouteContext& ctx, const SqlRow& row) {
    return Json{{"url", ctx.Url(fmt::format("api/account/blacklist/{}/", row.Int("id")))},
                {"block", ctx.Url(fmt::format("api/account/user/{}/", row.Int("blocked_id")))},
                {"block_username", row.Text("username")},
                {"avatar", row.Int("avatar")},
                {"blocked_at", row.Text("blocked_at")}};
}

// Ends in a space so that a WHERE clause can be appended. The inner join drops a block whose user
// no longer exists, while the left join keeps one whose user has no profile and leaves its avatar
// null.
constexpr const char* BlockedSelect =
    "SELECT blocks.id AS id, blocks.blocked_id AS blocked_id, blocks.blocked_at AS blocked_at, "
    "users.username AS username, profiles.avatar AS avatar FROM blocks JOIN users ON users.id = "
    "blocks.blocked_id "
    "LEFT JOIN profiles ON profiles.user_id = blocks.blocked_id ";

HttpResponse ListBlocked(RouteContext& ctx) {
    std::vector<Json> items;
    for (const auto& row : ctx.store.Query(
             std::string(BlockedSelect) + "WHERE blocks.user_id = ? ORDER BY blocks.id", {ctx.UserID()})) {
        items.push_back(BlockedJson(ctx, row));
    }
    return HttpResponse::FromJson(200, ctx.Page(items));
}

HttpResponse Block(RouteContext& ctx) {
    auto url = ctx.BodyText("block");
    // The client names the user by account URL rather than by id, and a text that yields no id is
    // refused like a missing one.
    auto target = url ? UrlToID(*url) : std::nullopt;
    if (!target) return HttpResponse::FieldError(400, "block", "Invalid user.");
    if (*target == ctx.UserID()) return HttpResponse::FieldError(400, "block", "You cannot block yourself.");
    if (!FindUser(ctx.store, *target)) return HttpResponse::Error(404, "Not found.");
    // There is no separate look-up for an existing block: a failed insert is what reports it.
    if (!ctx.store.Exec("INSERT INTO blocks (user_id, blocked_id, blocked_at) VALUES (?, ?, ?)",
                        {ctx.UserID(), *target, ctx.NowText()})) {
        return HttpResponse::FieldError(400, "block", "User is already blocked.");
    }
    // A block ends a friendship either way, as it bars a new one.
    ctx.store.Exec(
        "DELETE FROM friends WHERE (from_user = ? AND to_user = ?) OR (from_user = ? AND to_user = ?)",
        {ctx.UserID(), *target, *target, ctx.UserID()});
    // Read back through the join to get the name and avatar for the answer. The delete in between
    // adds no row, so the last inserted id is still the block's.
    auto row =
        ctx.store.QueryOne(std::string(BlockedSelect) + "WHERE blocks.id = ?", {ctx.store.LastInsertId()});
    return HttpResponse::FromJson(201, BlockedJson(ctx, *row));
}

HttpResponse Unblock(RouteContext& ctx) {
    // Matching on the owner as well means another player's block is left alone and answered with
    // 404, as if it did not exist.
    ctx.store.Exec("DELETE FROM blocks WHERE id = ? AND user_id = ?", {ctx.ids[0], ctx.UserID()});
    if (ctx.store.Changes() == 0) return HttpResponse::Error(404, "Not found.");
    HttpResponse done;
    done.status = 204;
    return done;
}

Json DeviceJson(RouteContext& ctx, const SqlRow& row) {
    // Parsing with exceptions off turns unreadable text into a discarded value, which is not an
    // object and so becomes an empty one here. The columns are written after the stored data, so
    // they win over members of the same name.
    Json device = Json::parse(row.Text("data"), nullptr, false);
    if (!device.is_object()) device = Json::object();
    device["url"] = ctx.Url(fmt::format("api/account/user-device/{}/", row.Int("id")));
    device["did"] = row.Text("did");
    device["created_at"] = row.Text("created_at");
    device["updated_at"] = row.Text("updated_at");
    device["last_used"] = row.Text("updated_at");
    return device;
}

// The members a device keeps; any other member of the body is ignored.
Json DeviceData(const Json& body, Json data) {
    // Works on top of the data passed in: a member missing from the body keeps its stored value,
    // null stores an empty text, and a value of another type is ignored. Texts are cut to 512
    // bytes.
    for (const char* key : {"d_token", "name", "n_channel", "model", "type", "resolution", "os"}) {
        if (body.contains(key) && (body[key].is_string() || body[key].is_null())) {
            std::string text = body[key].is_string() ? body[key].get<std::string>() : std::string();
            data[key] = text.substr(0, 512);
        }
    }
    if (body.contains("no_buttons") && body["no_buttons"].is_number_integer())
        data["no_buttons"] = body["no_buttons"];
    return data;
}

// Registers a device or refreshes it. A device is identified by user and did together, so
// repeating the call updates the existing row instead of adding one, and the same did under two
// users gives two rows. Both cases answer 201.
HttpResponse RegisterDevice(RouteContext& ctx) {
    auto did = ctx.BodyText("did");
    if (!did || did->empty() || did->size() > 256)
        return HttpResponse::FieldError(400, "did", "This field is required.");
    int64_t user = ctx.UserID();
    auto existing = ctx.store.QueryOne("SELECT * FROM devices WHERE user_id = ? AND did = ?", {user, *did});
    if (existing) {
        Json data = DeviceData(ctx.body, Json::parse(existing->Text("data"), nullptr, false));
        ctx.store.Exec("UPDATE devices SET data = ?, updated_at = ? WHERE id = ?",
                       {DumpJson(data), ctx.NowText(), existing->Int("id")});
    } else {
        Json data = DeviceData(ctx.body, Json::object());
        ctx.store.Exec(
            "INSERT INTO devices (user_id, did, data, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
            {user, *did, DumpJson(data), ctx.NowText(), ctx.NowText()});
    }
    auto row = ctx.store.QueryOne("SELECT * FROM devices WHERE user_id = ? AND did = ?", {user, *did});
    return HttpResponse::FromJson(201, DeviceJson(ctx, *row));
}

HttpResponse ListDevices(RouteContext& ctx) {
    // Without a "user" value the caller's own devices are listed; naming someone else needs the
    // right to act for them.
    int64_t user = ctx.QueryInt("user").value_or(ctx.UserID());
    if (!ctx.MayAct(user))
        return HttpResponse::Error(403, "You do not have permission to perform this action.");
    std::vector<SqlRow> rows;
    if (auto did = ctx.request.QueryValue("did")) {
        rows = ctx.store.Query("SELECT * FROM devices WHERE user_id = ? AND did = ?", {user, *did});
    } else {
        rows = ctx.store.Query("SELECT * FROM devices WHERE user_id = ? ORDER BY id", {user});
    }
    std::vector<Json> items;
    for (const auto& row : rows) items.push_back(DeviceJson(ctx, row));
    return HttpResponse::FromJson(200, ctx.Page(items));
}

HttpResponse PatchDevice(RouteContext& ctx) {
    auto row = ctx.store.QueryOne("SELECT * FROM devices WHERE id = ?", {ctx.ids[0]});
    if (!row) return HttpResponse::Error(404, "Not found.");
    if (!ctx.MayAct(row->Int("user_id"))) {
        return HttpResponse::Error(403, "You do not have permission to perform this action.");
    }
    // Merged into the stored data, so a patch with only "name" leaves the other members as they
    // were.
    Json data = DeviceData(ctx.body, Json::parse(row->Text("data"), nullptr, false));
    ctx.store.Exec("UPDATE devices SET data = ?, updated_at = ? WHERE id = ?",
                   {DumpJson(data), ctx.NowText(), ctx.ids[0]});
    return HttpResponse::FromJson(
        200, DeviceJson(ctx, *ctx.store.QueryOne("SELECT * FROM devices WHERE id = ?", {ctx.ids[0]})));
}

// An exact version match ends the search at once; otherwise the first default entry of this app is
// used. With 1.0 as the default followed by 2.0, asking for 2.0 gives the second entry and asking
// for 3.0 gives the first. Versions are compared as text, so 1.0 and 1.0.0 differ.
std::optional<Json> GameServerFor(RouteContext& ctx, const std::string& version) {
    std::optional<Json> fallback;
    for (const auto& entry : CatalogRecords(ctx, "game_servers")) {
        if (Member(entry, "app", std::string()) != ctx.config.app) continue;
        if (Member(entry, "version", std::string()) == version) return entry;
        if (!fallback && Member(entry, "is_default", false)) fallback = entry;
    }
    return fallback;
}

// The member has three states: absent when the client sent no version, null when no server fits
// the version, and an object with ip and port otherwise.
void AddGameServer(RouteContext& ctx, Json& profile) {
    auto version = ctx.request.QueryValue("version");
    if (!version || version->empty()) return;
    auto entry = GameServerFor(ctx, *version);
    if (entry) {
        profile["game_server"] =
            Json{{"ip", entry->value("ip_address", "")}, {"port", entry->value("port", 0)}};
    } else {
        profile["game_server"] = nullptr;
    }
}

HttpResponse GetProfile(RouteContext& ctx) {
    int64_t id = ctx.ids[0];
    if (!FindUser(ctx.store, id)) return HttpResponse::Error(404, "Not found.");
    Json profile = ProfileJson(ctx, id, ctx.MayAct(id));
    // The flags in the body choose parts of the profile already built above. The selection can
    // only narrow it, so what the caller may not see stays out whatever flags are sent.
    if (Member(ctx.body, "selected_only", false)) {
        Json selected{{"url", profile["url"]}};
        if (Member(ctx.body, "base_fields", false)) {
            for (const char* key :
                 {"user", "rank_info", "old_rank_info", "best_rank_info", "friends_count", "challenges_count",
                  "clubhall", "xp", "avatar", "must_resolve_season_reward", "level", "max_level"}) {
                selected[key] = profile[key];
            }
        }
        // The balance exists only in a profile built with private values, so the request for it is
        // dropped silently for other players' profiles.
        if (Member(ctx.body, "balance", false) && profile.contains("balance"))
            selected["balance"] = profile["balance"];
        if (Member(ctx.body, "statistics", false)) {
            for (const char* key : {"tricks_1st", "tricks_2nd", "tricks_3rd", "tricks_4th", "team_wins",
                                    "team_losses", "elo_score"}) {
                selected[key] = profile[key];
            }
        }
        if (Member(ctx.body, "products", false)) selected["products"] = profile["products"];
        profile = std::move(selected);
    }
    // Added after the trimming, so that a selected-only answer carries the game server too.
    AddGameServer(ctx, profile);
    return HttpResponse::FromJson(200, profile);
}

// Builds the older profile shape, with flat "score", "wins" and "loses" members. The user and
// profile rows are read without a check, so callers must first make sure that the user exists.
Json LegacyProfileJson(RouteContext& ctx, int64_t id, bool withPrivate) {
    auto user = FindUser(ctx.store, id);
    auto p = ctx.store.QueryOne("SELECT * FROM profiles WHERE user_id = ?", {id});
    Json products = Json::array();
    for (const auto& row :
         ctx.store.Query("SELECT product_id FROM owned WHERE user_id = ? ORDER BY product_id", {id})) {
        // Gives whole catalog records where ProfileJson gives ids; an owned product that the
        // catalog no longer has is left out.
        if (auto product = CatalogRecord(ctx, "products", row.Int("product_id")))
            products.push_back(*product);
    }
    int64_t friends =
        ctx.store
            .QueryOne(
                "SELECT COUNT(*) AS n FROM friends WHERE accepted = 1 AND (from_user = ? OR to_user = ?)",
                {id, id})
            ->Int("n");
    Json profile{{"url", ctx.Url(ctx.AppPath(fmt::format("{}profile/{}/", ctx.config.app, id)))},
                 {"user",
                  {{"username", user->Text("username")},
                   {"id", id},
                   {"country", user->Text("country")},
                   {"is_guest", user->Int("is_guest") != 0},
                   {"is_active", user->Int("is_active") != 0}}},
                 {"xp", p->Int("xp")},
                 {"score", p->Int("rank_score")},
                 {"avatar", p->Int("avatar")},
                 {"friends_count", friends},
                 {"challenges_count", 0},
                 {"wins", p->Int("wins")},
                 {"loses", p->Int("losses")},
                 {"product", products}};
    for (const char* key :
         {"tricks_1st", "tricks_2nd", "tricks_3rd", "tricks_4th", "team_wins", "team_losses", "elo_score"}) {
        profile[key] = p->Int(key);
    }
    if (withPrivate) profile["balance_coins"] = p->Int("coins");
    return profile;
}

HttpResponse GetLegacyProfile(RouteContext& ctx) {
    int64_t id = ctx.ids[0];
    if (!FindUser(ctx.store, id)) return HttpResponse::Error(404, "Not found.");
    Json profile = LegacyProfileJson(ctx, id, ctx.MayAct(id));
    AddGameServer(ctx, profile);
    return HttpResponse::FromJson(200, profile);
}

// Serves both profile shapes: the legacy flag changes only the form of the answer, not what is
// stored. The avatar is the one member that can be changed, from 0 to 1000000, and other members
// are ignored.
HttpResponse PatchProfile(RouteContext& ctx, bool legacy) {
    int64_t id = ctx.ids[0];
    if (!FindUser(ctx.store, id)) return HttpResponse::Error(404, "Not found.");
    if (!ctx.MayAct(id))
        return HttpResponse::Error(403, "You do not have permission to perform this action.");
    if (!ctx.body.is_object()) return HttpResponse::Error(400, "Expected an object.");
    if (ctx.body.contains("avatar")) {
        auto avatar = ctx.BodyInt("avatar");
        if (!avatar || *avatar < 0 || *avatar > 1000000)
            return HttpResponse::FieldError(400, "avatar", "Invalid avatar.");
        ctx.store.Exec("UPDATE profiles SET avatar = ? WHERE user_id = ?", {*avatar, id});
    }
    return HttpResponse::FromJson(200,
                                  legacy ? LegacyProfileJson(ctx, id, true) : ProfileJson(ctx, id, true));
}

HttpResponse SearchProfiles(RouteContext& ctx) {
    std::vector<Json> items;
    auto ids = ctx.request.QueryValues("id");
    if (!ids.empty()) {
        // Every id the URL limit admits is counted; whole profiles are built only for the page asked
        // for ("page", "page_size"), so a long list costs one cheap look-up per id.
        std::vector<int64_t> found;
        // Ids that are unreadable or unknown are skipped without an error, while order and repeats
        // are kept: 5, 9, 5 with no user 9 gives two entries for 5. Unlike the search by name,
        // this also finds inactive accounts.
        for (const auto& text : ids) {
            auto id = UrlToID(text);
            if (id && ctx.store.QueryOne("SELECT id FROM users WHERE id = ?", {*id})) found.push_back(*id);
        }
        return HttpResponse::FromJson(200, ctx.Page(static_cast<int64_t>(found.size()), [&](int64_t i) {
            int64_t id = found[static_cast<size_t>(i)];
            return ProfileJson(ctx, id, ctx.MayAct(id));
        }));
    } else if (auto name = ctx.request.QueryValue("username")) {
        for (const auto& row :
             ctx.store.Query("SELECT id FROM users WHERE username = ? AND is_active = 1", {*name})) {
            items.push_back(ProfileJson(ctx, row.Int("id"), ctx.MayAct(row.Int("id"))));
        }
    }
    // Reached by a name search or by a request with neither ids nor a name, which gets an empty
    // page.
    return HttpResponse::FromJson(200, ctx.Page(items));
}

// Daily and video rewards: granted when the wait since the last claim has passed.
HttpResponse Reward(RouteContext& ctx, bool video, bool claim) {
    int64_t id = ctx.UserID();
    auto p = ctx.store.QueryOne("SELECT * FROM profiles WHERE user_id = ?", {id});
    if (!p) return HttpResponse::Error(404, "Not found.");
    int64_t amount = video ? ConstantInt(ctx, "USER_VIDEO_REWARD_AMOUNT", 0)
                           : ConstantInt(ctx, "USER_DAILY_REWARD_AMOUNT", 0);
    // Both waits are brought to milliseconds, the unit of the stored claim times: a daily wait of
    // 24 hours becomes 86400000.
    int64_t waitMs = video ? ConstantInt(ctx, "USER_VIDEO_REWARD_WAITING_MINUTES", 0) * 60000
                           : ConstantInt(ctx, "USER_DAILY_REWARD_WAITING_HOURS", 0) * 3600000;
    int64_t last = p->Int(video ? "video_claimed_ms" : "daily_claimed_ms");
    // A stored 0 means never claimed, so there is no wait. With a wait of 24 hours and a claim one
    // hour ago, 82800000 ms remain, reported below as 82800 seconds.
    int64_t remaining = last == 0 ? 0 : std::max<int64_t>(0, last + waitMs - ctx.Now());
    if (remaining > 0) {
        return HttpResponse::FromJson(200, Json{{"status", "WAIT"},
                                                {"non_field_errors", "Reward is not available yet."},
                                                {"reward_amount", 0},
                                                {"time_remaining", (remaining + 999) / 1000}});
    }
    if (!claim) {
        return HttpResponse::FromJson(
            200, Json{{"status", "OK"}, {"reward_amount", amount}, {"time_remaining", 0}});
    }
    // The payment and the new claim time are committed together; otherwise a failure between them
    // could pay without starting the next wait.
    StoreTransaction tx(ctx.store);
    ChangeBalance(ctx.store, id, std::max<int64_t>(0, amount), 0);
    if (video) {
        ctx.store.Exec("UPDATE profiles SET video_claimed_ms = ?, last_watched_ad = ? WHERE user_id = ?",
                       {ctx.Now(), ctx.NowText(), id});
    } else {
        ctx.store.Exec(
            "UPDATE profiles SET daily_claimed_ms = ?, claimed_daily_reward_on = ? WHERE user_id = ?",
            {ctx.Now(), ctx.NowText(), id});
    }
    if (!tx.Commit()) return HttpResponse::Error(500, "ServerError");
    return HttpResponse::FromJson(
        200, Json{{"status", "OK"}, {"reward_amount", amount}, {"time_remaining", (waitMs + 999) / 1000}});
}

HttpResponse MetaText(RouteContext& ctx, const char* key) {
    auto row = ctx.store.QueryOne("SELECT value FROM meta WHERE key = ?", {std::string(key)});
    HttpResponse response;
    // The stored text is sent as it is, without being parsed, and a missing row gives an empty
    // object.
    response.body = row ? row->Text("value") : "{}";
    return response;
}

}  // namespace

// Requires at least 4 characters, all of them ASCII letters, digits, '-', '_' or '.'. The ranges
// are spelled out, so the result does not depend on the locale. There is no upper limit here;
// callers in need of one check it themselves.
bool ValidUserName(std::string_view name) {
    if (name.size() < 4) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '_' || c == '.';
    });
}

Json ProfileJson(RouteContext& ctx, int64_t userID, bool withPrivate) {
    auto user = FindUser(ctx.store, userID);
    auto p = ctx.store.QueryOne("SELECT * FROM profiles WHERE user_id = ?", {userID});
    // Callers get JSON null when either the user or its profile row is missing, so they must check
    // for it before reading members.
    if (!user || !p) return nullptr;
    Json products = Json::array();
    for (const auto& row :
         ctx.store.Query("SELECT product_id FROM owned WHERE user_id = ? ORDER BY product_id", {userID})) {
        products.push_back(row.Int("product_id"));
    }
    // The count gives one row even when there are no friends, so its result is read directly.
    // Either side of the row may be this user.
    int64_t friends =
        ctx.store
            .QueryOne(
                "SELECT COUNT(*) AS n FROM friends WHERE accepted = 1 AND (from_user = ? OR to_user = ?)",
                {userID, userID})
            ->Int("n");
    int64_t clubhall = ClubhallOf(ctx.store, userID);
    int64_t level = LevelForXp(ctx, p->Int("xp"));
    Json profile{{"url", ctx.Url(fmt::format("api/v2/{0}/{0}profile/{1}/", ctx.config.app, userID))},
                 {"user", AccountJson(ctx, *user, withPrivate)},
                 {"rank_info", RankInfoJson(p->Int("rank_score"), p->Int("rank_level"), p->Int("season_id"))},
                 {"old_rank_info", nullptr},
                 {"best_rank_info",
                  RankInfoJson(p->Int("best_rank_score"), p->Int("best_rank_level"), p->Int("season_id"))},
                 {"products", products},
                 {"friends_count", friends},
                 {"challenges_count", 0},
                 {"clubhall", clubhall > 0 ? ClubhallJson(ctx, clubhall, false, false) : Json(nullptr)},
                 {"xp", p->Int("xp")},
                 {"avatar", p->Int("avatar")},
                 {"must_resolve_season_reward", false},
                 {"level", level},
                 {"max_level", std::max(level, p->Int("max_level"))}};
    for (const char* key :
         {"tricks_1st", "tricks_2nd", "tricks_3rd", "tricks_4th", "team_wins", "team_losses", "elo_score"}) {
        profile[key] = p->Int(key);
    }
    if (withPrivate) {
        profile["balance"] = Json{{"gems", p->Int("gems")}, {"coins", p->Int("coins")}};
        // Keeps a time that was never set as null, so that clients can tell it from an empty text.
        auto time = [&](const char* key) { return p->IsNull(key) ? Json(nullptr) : Json(p->Text(key)); };
        profile["timings"] = Json{{"last_watched_ad", time("last_watched_ad")},
                                  {"claimed_daily_reward_on", time("claimed_daily_reward_on")},
                                  {"last_played_mini_game", time("last_played_mini_game")}};
    }
    return profile;
}

// A short view without account, balance or other private values, so it takes no permission flag.
// It needs just the profile row and gives JSON null when there is none.
Json ThinProfileJson(RouteContext& ctx, int64_t userID) {
    auto p = ctx.store.QueryOne("SELECT * FROM profiles WHERE user_id = ?", {userID});
    if (!p) return nullptr;
    int64_t clubhall = ClubhallOf(ctx.store, userID);
    return Json{{"id", userID},
                {"rank_info", RankInfoJson(p->Int("rank_score"), p->Int("rank_level"), p->Int("season_id"))},
                {"level", LevelForXp(ctx, p->Int("xp"))},
                {"clubhall", clubhall > 0 ? ClubhallJson(ctx, clubhall, false, false) : Json(nullptr)},
                {"xp", p->Int("xp")},
                {"avatar", p->Int("avatar")}};
}

// The access level is the first gate, and handlers check ownership themselves with MayAct or the
// caller's id. Public handlers can run without a caller, which is why LogOut tests for one. The
// {app} parts of a path take no place in ctx.ids, so the profile handlers find their {id} at index
// 0.
void AddAccountRoutes(Router& r) {
    r.Add("POST", "api/account/api-token-auth/", Access::Public, LogIn);
    r.Add("GET", "api/account/user/current/", Access::Player,
          [](RouteContext& ctx) { return AccountOf(ctx, ctx.UserID()); });
    r.Add("POST", "api/account/user/", Access::Public, Register);
    r.Add("GET", "api/account/user/", Access::Player, ListUsers);
    r.Add("POST", "api/account/user/create-guest/", Access::Public, CreateGuest);
    r.Add("GET", "api/account/user/{id}/", Access::Player,
          [](RouteContext& ctx) { return AccountOf(ctx, ctx.ids[0]); });
    r.Add("DELETE", "api/account/user/{id}/", Access::Player, DeleteUser);
    r.Add("PUT", "api/account/user/{id}/convert/", Access::Player, ConvertGuest);
    r.Add("PUT", "api/account/user/{id}/set-password/", Access::Player, SetPassword);
    r.Add("POST", "api/account/forgot-password/", Access::Public, [](RouteContext& ctx) {
        // The answer never tells whether the address is known; no mail leaves this machine.
        if (!ctx.BodyText("email")) return HttpResponse::FieldError(400, "email", "This field is required.");
        return HttpResponse::FromJson(200, Json{{"status", "OK"}});
    });
    r.Add("POST", "api/account/forgot-password-v2/", Access::Public, EmailHint);
    r.Add("POST", "api/account/change-username/", Access::Player, ChangeUsername);
    r.Add("GET", "account/logout/", Access::Public, LogOut);
    r.Add("GET", "api/account/blacklist/", Access::Player, ListBlocked);
    r.Add("POST", "api/account/blacklist/", Access::Player, Block);
    r.Add("DELETE", "api/account/blacklist/{id}/", Access::Player, Unblock);
    r.Add("POST", "api/account/user-device/", Access::Player, RegisterDevice);
    r.Add("GET", "api/account/user-device/", Access::Player, ListDevices);
    r.Add("PATCH", "api/account/user-device/{id}/", Access::Player, PatchDevice);

    // The v2 paths and the older ones below share PatchProfile but have separate GET handlers,
    // because the two profile shapes differ.
    r.Add("GET", "api/v2/{app}/{app}profile/{id}/", Access::Player, GetProfile);
    r.Add("PATCH", "api/v2/{app}/{app}profile/{id}/", Access::Player,
          [](RouteContext& ctx) { return PatchProfile(ctx, false); });
    r.Add("GET", "api/v2/{app}/{app}profile/", Access::Player, SearchProfiles);
    r.Add("GET", "api/{app}/{app}profile/{id}/", Access::Player, GetLegacyProfile);
    r.Add("PATCH", "api/{app}/{app}profile/{id}/", Access::Player,
          [](RouteContext& ctx) { return PatchProfile(ctx, true); });

    // The two flags passed to Reward are video and claim. The check route passes false for claim,
    // so it reports the state without granting anything.
    r.Add("GET", "api/{app}/claim-daily-reward/", Access::Player,
          [](RouteContext& ctx) { return Reward(ctx, false, true); });
    r.Add("GET", "api/{app}/check-video-reward/", Access::Player,
          [](RouteContext& ctx) { return Reward(ctx, true, false); });
    r.Add("GET", "api/{app}/claim-video-reward/", Access::Player,
          [](RouteContext& ctx) { return Reward(ctx, true, true); });

    r.Add("GET", "api/{app}/constants/", Access::Player,
          [](RouteContext& ctx) { return MetaText(ctx, "constants"); });
    r.Add("GET", "api/{app}/server-constants/", Access::Player,
          [](RouteContext& ctx) { return MetaText(ctx, "server_constants"); });
    r.Add("GET", "api/extras/game-server/", Access::Admin, [](RouteContext& ctx) {
        // Lists the servers of every app in the catalog, whereas GameServerFor keeps to the
        // configured one.
        return HttpResponse::FromJson(200, ctx.Page(CatalogRecords(ctx, "game_servers")));
    });
}

}  // namespace oudiro::localbackend
