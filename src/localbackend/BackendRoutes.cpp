#include "localbackend/BackendRoutes.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace oudiro::localbackend {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.size() <= 12 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where each catalogue kind lives, for the URL of its records.
std::string CatalogPath(const std::string& kind, const std::string& app, int64_t id) {
    std::string n = std::to_string(id);
    if (kind == "products") return "api/v2/store/product/" + n + "/";
    if (kind == "packages") return "api/" + app + "/package/" + n + "/";
    if (kind == "gemtocoin") return "api/" + app + "/gemtocoin/" + n + "/";
    if (kind == "venues") return "api/" + app + "/venue/" + n + "/";
    if (kind == "missions") return "api/" + app + "/mission/" + n + "/";
    if (kind == "report_types") return "api/guard/report-type/" + n + "/";
    if (kind == "game_servers") return "api/extras/game-server/" + n + "/";
    if (kind == "announcements") return "api/discussion/announcement/" + n + "/";
    if (kind == "campaigns") return "api/ad/campaign/" + n + "/";
    if (kind == "clubhall_roles") return "api/" + app + "/clubhallrole/" + n + "/";
    if (kind == "seasons") return "api/" + app + "/season/" + n + "/";
    if (kind == "ranks") return "api/" + app + "/rank/" + n + "/";
    if (kind == "levels") return "api/" + app + "/level/" + n + "/";
    if (kind == "challenges") return "api/" + app + "/challenge/" + n + "/";
    if (kind == "minigames") return "api/" + app + "/minigame/" + n + "/";
    return "api/" + app + "/" + kind + "/" + n + "/";
}

Json CatalogJson(RouteContext& ctx, const std::string& kind, const SqlRow& row) {
    Json record = Json::parse(row.Text("data"), nullptr, false);
    if (!record.is_object()) record = Json::object();
    int64_t id = row.Int("id");
    record.erase("id");
    record["url"] = ctx.Url(CatalogPath(kind, ctx.config.app, id));
    if (kind == "products" && record.contains("type") && record["type"].is_number_integer()) {
        record["type"] = ctx.Url(fmt::format("api/v2/store/product-type/{}/", record["type"].get<int64_t>()));
    }
    if (kind == "gemtocoin" || kind == "clubhall_roles" || kind == "game_servers" || kind == "ranks") {
        record["id"] = id;
    }
    return record;
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameNameIgnoringCase(key, name)) return value;
    }
    return {};
}

std::optional<std::string> HttpRequest::QueryValue(std::string_view name) const {
    for (const auto& [key, value] : queryPairs) {
        if (key == name) return value;
    }
    return std::nullopt;
}

std::vector<std::string> HttpRequest::QueryValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : queryPairs) {
        if (key == name) values.push_back(value);
    }
    return values;
}

HttpResponse HttpResponse::FromJson(int status, const Json& value) {
    HttpResponse response;
    response.status = status;
    response.body = DumpJson(value);
    return response;
}

HttpResponse HttpResponse::Error(int status, std::string_view text) {
    return FromJson(status, Json{{"detail", std::string(text)}});
}

HttpResponse HttpResponse::FieldError(int status, std::string_view field, std::string_view text) {
    return FromJson(status, Json{{std::string(field), Json::array({std::string(text)})}});
}

std::string IsoTime(int64_t millis) {
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03}Z", text, static_cast<int>(millis % 1000));
}

std::string RouteContext::NowText() const {
    return IsoTime(Now());
}

std::optional<int64_t> RouteContext::BodyInt(const char* key) const {
    if (!body.is_object() || !body.contains(key)) return std::nullopt;
    const Json& v = body[key];
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    if (v.is_number_integer()) return v.get<int64_t>();
    return std::nullopt;
}

std::optional<std::string> RouteContext::BodyText(const char* key) const {
    if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return std::nullopt;
    return body[key].get<std::string>();
}

std::optional<bool> RouteContext::BodyBool(const char* key) const {
    if (!body.is_object() || !body.contains(key) || !body[key].is_boolean()) return std::nullopt;
    return body[key].get<bool>();
}

std::optional<int64_t> RouteContext::QueryInt(std::string_view key) const {
    auto v = request.QueryValue(key);
    if (!v) return std::nullopt;
    std::string_view text = *v;
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (!AllDigits(text)) return std::nullopt;
    int64_t n = std::stoll(std::string(text));
    return negative ? -n : n;
}

Json RouteContext::Page(const std::vector<Json>& items) const {
    return Page(static_cast<int64_t>(items.size()), [&](int64_t i) { return items[static_cast<size_t>(i)]; });
}

Json RouteContext::Page(int64_t total, const std::function<Json(int64_t)>& item) const {
    int64_t pageSize = std::clamp<int64_t>(QueryInt("page_size").value_or(100), 1, 1000);
    int64_t page = std::max<int64_t>(QueryInt("page").value_or(1), 1);
    int64_t first = std::min(total, (page - 1) * pageSize);
    int64_t last = std::min(total, first + pageSize);
    Json results = Json::array();
    for (int64_t i = first; i < last; ++i) results.push_back(item(i));
    auto pageUrl = [&](int64_t n) {
        return Json(Url(request.path) + fmt::format(".json?page={}&page_size={}", n, pageSize));
    };
    return Json{{"count", total},
                {"next", last < total ? pageUrl(page + 1) : Json(nullptr)},
                {"previous", page > 1 ? pageUrl(page - 1) : Json(nullptr)},
                {"results", results}};
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::optional<std::string> TokenFromHeader(std::string_view header) {
    constexpr std::string_view scheme = "token";
    if (header.size() <= scheme.size() + 1 || header[scheme.size()] != ' ') return std::nullopt;
    if (!SameNameIgnoringCase(header.substr(0, scheme.size()), scheme)) return std::nullopt;
    std::string_view token = header.substr(scheme.size() + 1);
    if (token.empty() || token.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
    return std::string(token);
}

bool JsonDepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<int64_t> UrlToID(std::string_view url) {
    size_t end = url.size();
    while (end > 0 && !(url[end - 1] >= '0' && url[end - 1] <= '9')) --end;
    if (end == 0) return std::nullopt;
    size_t start = end;
    while (start > 0 && url[start - 1] >= '0' && url[start - 1] <= '9') --start;
    if (end - start > 12) return std::nullopt;
    return std::stoll(std::string(url.substr(start, end - start)));
}

void Router::Add(std::string method, std::string_view pattern, Access access, RouteHandler handler,
                 bool rawBody) {
    Route route{std::move(method), {}, access, std::move(handler), rawBody};
    for (std::string segment : SplitPath(pattern)) {
        size_t at;
        while ((at = segment.find("{app}")) != std::string::npos) segment.replace(at, 5, app);
        route.segments.push_back(segment);
    }
    routes.push_back(std::move(route));
}

const Route* Router::Find(const std::string& method, const std::string& path, std::vector<int64_t>& ids,
                          bool& pathKnown) const {
    pathKnown = false;
    std::vector<std::string> parts = SplitPath(path);
    for (const Route& route : routes) {
        if (route.segments.size() != parts.size()) continue;
        std::vector<int64_t> captured;
        bool match = true;
        for (size_t i = 0; i < parts.size() && match; ++i) {
            if (route.segments[i] == "{id}") {
                if (AllDigits(parts[i])) {
                    captured.push_back(std::stoll(parts[i]));
                } else {
                    match = false;
                }
            } else {
                match = route.segments[i] == parts[i];
            }
        }
        if (!match) continue;
        pathKnown = true;
        if (route.method == method) {
            ids = std::move(captured);
            return &route;
        }
    }
    return nullptr;
}

Json RankInfoJson(int64_t score, int64_t level, int64_t season) {
    return Json{{"score", score}, {"rank_level", level}, {"season_id", season}, {"is_active", true}};
}

std::optional<SqlRow> FindUser(BackendStore& store, int64_t userID) {
    return store.QueryOne("SELECT * FROM users WHERE id = ?", {userID});
}

Json AccountJson(RouteContext& ctx, const SqlRow& user, bool withPrivate) {
    int64_t id = user.Int("id");
    Json account{{"url", ctx.Url(fmt::format("api/account/user/{}/", id))},
                 {"id", id},
                 {"username", user.Text("username")},
                 {"is_active", user.Int("is_active") != 0},
                 {"is_guest", user.Int("is_guest") != 0},
                 {"is_superuser", user.Int("is_superuser") != 0},
                 {"country", user.Text("country")}};
    account["email"] = withPrivate ? user.Text("email") : std::string();
    return account;
}

std::optional<Json> CatalogRecord(RouteContext& ctx, const std::string& kind, int64_t id) {
    auto row = ctx.store.QueryOne("SELECT id, data FROM catalog WHERE kind = ? AND id = ?", {kind, id});
    if (!row) return std::nullopt;
    return CatalogJson(ctx, kind, *row);
}

std::vector<Json> CatalogRecords(RouteContext& ctx, const std::string& kind) {
    std::vector<Json> records;
    for (const auto& row :
         ctx.store.Query("SELECT id, data FROM catalog WHERE kind = ? ORDER BY id", {kind})) {
        records.push_back(CatalogJson(ctx, kind, row));
    }
    return records;
}

bool ChangeBalance(BackendStore& store, int64_t userID, int64_t coins, int64_t gems) {
    // One statement, so the check and the change cannot be split by another request.
    if (!store.Exec("UPDATE profiles SET coins = coins + ?, gems = gems + ? "
                    "WHERE user_id = ? AND coins + ? >= 0 AND gems + ? >= 0",
                    {coins, gems, userID, coins, gems})) {
        return false;
    }
    return store.Changes() == 1;
}

int64_t ConstantInt(RouteContext& ctx, const char* key, int64_t fallback) {
    auto row = ctx.store.QueryOne("SELECT value FROM meta WHERE key = 'constants'");
    if (!row) return fallback;
    Json constants = Json::parse(row->Text("value"), nullptr, false);
    if (!constants.is_object() || !constants.contains(key) || !constants[key].is_number_integer())
        return fallback;
    return constants[key].get<int64_t>();
}

int64_t LevelForXp(RouteContext& ctx, int64_t xp) {
    int64_t level = 1;
    for (const auto& record : CatalogRecords(ctx, "levels")) {
        if (xp >= record.value("min_xp", int64_t(0)))
            level = std::max(level, record.value("level", int64_t(1)));
    }
    return level;
}

}  // namespace oudiro::localbackend
