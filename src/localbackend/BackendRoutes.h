#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "localbackend/BackendStore.h"
#include "localbackend/LocalBackend.h"

namespace oudiro::localbackend {

using Json = nlohmann::json;

struct HttpRequest {
    std::string method;
    // Normalised: no leading "/", no ".json" suffix.
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> queryPairs;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The peer's numeric address; empty for requests served in-process.
    std::string clientAddress;

    std::string Header(std::string_view name) const;
    std::optional<std::string> QueryValue(std::string_view name) const;
    std::vector<std::string> QueryValues(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Close the connection without answering.
    bool dropConnection = false;

    static HttpResponse FromJson(int status, const Json& value);
    // An error body the client reads as one failure text: {"detail": text}.
    static HttpResponse Error(int status, std::string_view text);
    // {"field": [text]}, the form of a refused member.
    static HttpResponse FieldError(int status, std::string_view field, std::string_view text);
};

// Who is calling: a player by token, or the administrators by their token.
struct Caller {
    int64_t userID = 0;
    bool isAdmin = false;
    bool isGuest = false;
    std::string userName;
};

// Support: the support service's HTTP Basic credential instead of an account token.
enum class Access { Public, Player, Admin, Support };

struct ServiceConfig {
    std::string app;
    std::string baseUrl;
    std::string adminToken;
    std::string supportCredential;
    int64_t adminUserID = 0;
    std::function<int64_t()> clock;
    std::function<void()> onPasswordHash = {};
};

class LogInThrottle;

class RouteContext {
public:
    const HttpRequest& request;
    BackendStore& store;
    const ServiceConfig& config;
    std::optional<Caller> caller;
    std::vector<int64_t> ids;
    // The parsed JSON body; null when the request had none.
    Json body;
    // The writer's lock when this request holds it; slow work runs with it released (Unlocked).
    std::unique_lock<std::mutex>* writeLock = nullptr;
    LogInThrottle* throttle = nullptr;

    RouteContext(const HttpRequest& request, BackendStore& store, const ServiceConfig& config)
        : request(request), store(store), config(config) {}

    int64_t Now() const { return config.clock(); }
    std::string NowText() const;
    bool IsAdmin() const { return caller && caller->isAdmin; }
    int64_t UserID() const { return caller ? caller->userID : 0; }
    // The caller is this user or the administrators.
    bool MayAct(int64_t userID) const { return IsAdmin() || (caller && caller->userID == userID); }

    std::string Url(std::string_view path) const { return config.baseUrl + std::string(path); }
    std::string AppPath(std::string_view rest) const { return "api/" + config.app + "/" + std::string(rest); }

    // Runs slow work that touches no database (password hashing) with the writer's lock released,
    // so other requests go on meanwhile. Inside a transaction the lock stays held: another request
    // must never run its statements in ours.
    template <class F>
    auto Unlocked(F&& work) {
        // A keyed request's held changes are this request's own: another request that takes the
        // writer meanwhile must neither join them nor end them.
        struct Relock {
            std::unique_lock<std::mutex>* lock;
            BackendStore& store;
            bool held;
            ~Relock() {
                if (!lock) return;
                lock->lock();
                if (held) store.HoldChanges(true);
            }
        } relock{writeLock && writeLock->owns_lock() && !store.InTransaction() ? writeLock : nullptr, store,
                 false};
        if (relock.lock) {
            relock.held = store.HoldingChanges();
            store.HoldChanges(false);
            relock.lock->unlock();
        }
        return work();
    }

    // Body members, checked for type: absent or of another type gives nullopt.
    std::optional<int64_t> BodyInt(const char* key) const;
    std::optional<std::string> BodyText(const char* key) const;
    std::optional<bool> BodyBool(const char* key) const;
    std::optional<int64_t> QueryInt(std::string_view key) const;

    // The paging envelope over all items, one page of them chosen by "page" and "page_size".
    Json Page(const std::vector<Json>& items) const;
    // The same over `total` items of which only the page's are built (item(i) for each index i).
    Json Page(int64_t total, const std::function<Json(int64_t)>& item) const;
};

using RouteHandler = std::function<HttpResponse(RouteContext&)>;

struct Route {
    std::string method;
    std::vector<std::string> segments;
    Access access;
    RouteHandler handler;
    // The body is not JSON (uploads).
    bool rawBody = false;
};

class Router {
public:
    explicit Router(std::string app) : app(std::move(app)) {}
    // Pattern segments: literal text, "{app}" (the application name, also inside a segment, as in
    // "{app}profile") and "{id}" (decimal digits, captured in order).
    void Add(std::string method, std::string_view pattern, Access access, RouteHandler handler,
             bool rawBody = false);
    // The route for a method and path; `pathKnown` tells whether another method would match.
    const Route* Find(const std::string& method, const std::string& path, std::vector<int64_t>& ids,
                      bool& pathKnown) const;

private:
    std::string app;
    std::vector<Route> routes;
};

std::vector<std::string> SplitPath(std::string_view path);
// The account token of an "Authorization" header: exactly the scheme "token" (any case), one space
// and a non-empty token; nullopt for any other form.
std::optional<std::string> TokenFromHeader(std::string_view header);
// Whether JSON text nests arrays and objects no deeper than `limit` (strings are skipped).
bool JsonDepthWithin(std::string_view text, int limit);
constexpr int MaxJsonDepth = 32;
// The id at the end of a record URL or path ("/api/trix/venue/3/" gives 3); nullopt without one.
std::optional<int64_t> UrlToID(std::string_view url);
std::string IsoTime(int64_t millis);

// JSON text of a value; text from outside that is not UTF-8 comes out as U+FFFD instead of throwing.
inline std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A member of a JSON object when it is there with the expected type, else the fallback; body
// members of the wrong type must not throw.
template <class T>
T Member(const Json& object, const char* key, T fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else if constexpr (std::is_integral_v<T>) {
        // Out of the type's range would wrap (2^63 as a negative number): taken as absent.
        if (it->is_number_unsigned()) {
            return it->template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                       ? static_cast<T>(it->template get<uint64_t>())
                       : fallback;
        }
        if (!it->is_number_integer()) return fallback;
        int64_t n = it->template get<int64_t>();
        return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max() ? static_cast<T>(n)
                                                                                        : fallback;
    } else {
        return it->is_string() ? it->template get<std::string>() : fallback;
    }
}

// Shared record forms.
Json AccountJson(RouteContext& ctx, const SqlRow& user, bool withPrivate);
std::optional<SqlRow> FindUser(BackendStore& store, int64_t userID);
// The v2 profile; private parts (balance, timings) only for the owner and the administrators.
Json ProfileJson(RouteContext& ctx, int64_t userID, bool withPrivate);
Json ThinProfileJson(RouteContext& ctx, int64_t userID);
Json RankInfoJson(int64_t score, int64_t level, int64_t season);
// A fixture record of a catalogue kind ("products", "venues", ...), with its "url".
std::optional<Json> CatalogRecord(RouteContext& ctx, const std::string& kind, int64_t id);
std::vector<Json> CatalogRecords(RouteContext& ctx, const std::string& kind);
// Adds coins and gems (negative to take); false, changing nothing, when a balance would go below 0.
bool ChangeBalance(BackendStore& store, int64_t userID, int64_t coins, int64_t gems);
int64_t ConstantInt(RouteContext& ctx, const char* key, int64_t fallback);
int64_t LevelForXp(RouteContext& ctx, int64_t xp);

void AddAccountRoutes(Router& router);
void AddEconomyRoutes(Router& router);
void AddSocialRoutes(Router& router);
void AddClubhallRoutes(Router& router);
void AddProgressionRoutes(Router& router);
void AddSeasonRoutes(Router& router);
void AddMissionSetRoutes(Router& router);
void AddSupportRoutes(Router& router);

// Schema and fixtures.
bool CreateSchema(BackendStore& store, std::string* error);
bool LoadFixtures(BackendStore& store, const std::string& folder, const std::string& app, std::string* error);

}  // namespace oudiro::localbackend

namespace oudiro::localbackend {

// The Clubhall record; members and products only when asked for. Null when there is none.
Json ClubhallJson(RouteContext& ctx, int64_t clubhallID, bool withMembers, bool withProducts);
// The Clubhall the user is an accepted member of, or 0.
int64_t ClubhallOf(BackendStore& store, int64_t userID);
// Takes the user out of their Clubhall (leaving, or the account's deletion): a leader's lead passes
// to the next member by role, then seniority; a Clubhall left empty is deleted and its name freed.
void LeaveClubhall(RouteContext& ctx, int64_t userID);
bool ValidUserName(std::string_view name);
// A game the game server reports the user finished (a place from first to fourth): the missions of the user's
// current set whose template counts games ("counts": "games") or wins ("counts": "wins") advance one step.
void CountMatchForMissionSet(RouteContext& ctx, int64_t userID, bool won);

}  // namespace oudiro::localbackend
