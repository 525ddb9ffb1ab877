#include "localbackend/LocalBackend.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "localbackend/BackendRoutes.h"
#include "localbackend/BackendSecurity.h"

namespace oudiro::localbackend {

namespace {

constexpr size_t MaxRecorded = 2000;
constexpr size_t MaxRemembered = 10000;
constexpr size_t MaxUriBytes = 8192;
constexpr size_t MaxRecordedBody = 16 * 1024;
constexpr size_t MaxFaults = 1000;

std::string PercentDecode(std::string_view text, bool plusIsSpace = true) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view pair = query.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            if (eq == std::string_view::npos) {
                pairs.emplace_back(PercentDecode(pair), "");
            } else {
                pairs.emplace_back(PercentDecode(pair.substr(0, eq)), PercentDecode(pair.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return pairs;
}

std::string NormalisePath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    constexpr std::string_view suffix = ".json";
    if (path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix) {
        path.remove_suffix(suffix.size());
    }
    return std::string(path);
}

bool SamePath(std::string_view a, std::string_view b) {
    return SplitPath(a) == SplitPath(b);
}

// Password and token members of a JSON text become asterisks; other text stays as it is.
void MaskSecrets(Json& value) {
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            std::string lower = key;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if ((lower.find("password") != std::string::npos || lower == "token") && !member.is_null()) {
                member = "********";
            } else {
                MaskSecrets(member);
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) MaskSecrets(item);
    }
}

std::string MaskedBody(const std::string& body) {
    if (!JsonDepthWithin(body, MaxJsonDepth)) return body.substr(0, MaxRecordedBody);
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded()) return body.substr(0, MaxRecordedBody);
    MaskSecrets(parsed);
    return DumpJson(parsed).substr(0, MaxRecordedBody);
}

struct Connection {
    std::string uri;
    bool started = false;
    bool tooLarge = false;
    std::string body;
};

const char* FaultKindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::NoAnswer:
            return "no_answer";
        case FaultKind::Delay:
            return "delay";
        case FaultKind::Status:
            return "status";
        case FaultKind::EmptyBody:
            return "empty_body";
        case FaultKind::NonJsonBody:
            return "non_json";
        case FaultKind::AppliedAnswerLost:
            return "applied_answer_lost";
    }
    return "status";
}

std::optional<FaultKind> FaultKindFromName(std::string_view name) {
    for (FaultKind kind : {FaultKind::NoAnswer, FaultKind::Delay, FaultKind::Status, FaultKind::EmptyBody,
                           FaultKind::NonJsonBody, FaultKind::AppliedAnswerLost}) {
        if (name == FaultKindName(kind)) return kind;
    }
    return std::nullopt;
}

}  // namespace

struct LocalBackend::State {
    BackendOptions options;
    ServiceConfig config;
    BackendStore store;
    Router router;
    std::mutex storeMutex;

    MHD_Daemon* daemon = nullptr;
    uint16_t port = 0;

    mutable std::mutex sideMutex;
    std::deque<RecordedRequest> recorded;
    std::vector<Fault> faults;
    struct Remembered {
        int64_t at = 0;
        HttpResponse response;
    };
    std::map<std::string, Remembered> remembered;
    std::condition_variable stopSignal;
    bool stopping = false;

    explicit State(BackendOptions o) : options(std::move(o)), router(options.app) {}

    int64_t Now() const {
        if (options.clock) return options.clock();
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    void Record(const HttpRequest& request) {
        RecordedRequest r{request.method, request.path, request.query, {}, MaskedBody(request.body)};
        for (const auto& [key, value] : request.headers) {
            std::string lower = key;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            bool secret = lower == "authorization" || lower == "cookie" || lower == "proxy-authorization";
            r.headers.emplace_back(key, secret ? "********" : value);
        }
        std::lock_guard lock(sideMutex);
        recorded.push_back(std::move(r));
        while (recorded.size() > MaxRecorded) recorded.pop_front();
    }

    std::optional<Fault> TakeFault(const HttpRequest& request) {
        std::lock_guard lock(sideMutex);
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (it->method == request.method && SamePath(it->path, request.path)) {
                Fault fault = *it;
                if (--it->count <= 0) faults.erase(it);
                return fault;
            }
        }
        return std::nullopt;
    }

    std::optional<Caller> ResolveCaller(const HttpRequest& request, bool& invalid) {
        invalid = false;
        std::string header = request.Header("Authorization");
        if (header.empty()) return std::nullopt;
        constexpr std::string_view scheme = "token ";
        if (header.size() <= scheme.size()) {
            invalid = true;
            return std::nullopt;
        }
        std::string prefix = header.substr(0, scheme.size());
        for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (prefix != scheme) {
            invalid = true;
            return std::nullopt;
        }
        std::string token = header.substr(scheme.size());
        if (!config.adminToken.empty() && BackendSecurity::SameSecret(token, config.adminToken)) {
            Caller caller{config.adminUserID, true, false, "administrators"};
            return caller;
        }
        auto row = store.QueryOne(
            "SELECT users.id AS id, users.username AS username, users.is_guest AS is_guest FROM tokens "
            "JOIN users ON users.id = tokens.user_id WHERE tokens.digest = ? AND users.is_active = 1",
            {BackendSecurity::TokenDigest(token)});
        if (!row) {
            invalid = true;
            return std::nullopt;
        }
        return Caller{row->Int("id"), false, row->Int("is_guest") != 0, row->Text("username")};
    }

    HttpResponse Dispatch(const HttpRequest& request) {
        std::lock_guard lock(storeMutex);
        std::vector<int64_t> ids;
        bool pathKnown = false;
        const Route* route = router.Find(request.method, request.path, ids, pathKnown);
        if (!route) {
            return pathKnown ? HttpResponse::Error(405, "Method not allowed.")
                             : HttpResponse::Error(404, "Not found.");
        }
        RouteContext ctx(request, store, config);
        ctx.ids = std::move(ids);
        if (route->access == Access::Support) {
            std::string header = request.Header("Authorization");
            constexpr std::string_view scheme = "Basic ";
            if (config.supportCredential.empty() || header.rfind(scheme, 0) != 0 ||
                !BackendSecurity::SameSecret(header.substr(scheme.size()), config.supportCredential)) {
                return HttpResponse::FromJson(401, Json{{"error", "Couldn't authenticate you"}});
            }
            return Run(*route, ctx, request);
        }
        bool invalid = false;
        ctx.caller = ResolveCaller(request, invalid);
        if (invalid) return HttpResponse::Error(401, "Invalid token.");
        if (route->access != Access::Public && !ctx.caller) {
            return HttpResponse::Error(401, "Authentication credentials were not provided.");
        }
        if (route->access == Access::Admin && !ctx.IsAdmin()) {
            return HttpResponse::Error(403, "You do not have permission to perform this action.");
        }
        return Run(*route, ctx, request);
    }

    static HttpResponse Run(const Route& route, RouteContext& ctx, const HttpRequest& request) {
        if (!route.rawBody && !request.body.empty()) {
            // Nesting is bounded before parsing: every later walk over the value recurses.
            if (!JsonDepthWithin(request.body, MaxJsonDepth))
                return HttpResponse::Error(400, "JSON nested too deeply");
            ctx.body = Json::parse(request.body, nullptr, false);
            if (ctx.body.is_discarded()) return HttpResponse::Error(400, "JSON parse error");
        }
        try {
            return route.handler(ctx);
        } catch (const std::exception&) {
            // Any slip in a handler rolls its transaction back (the transaction guard) and answers 500.
            return HttpResponse::Error(500, "ServerError");
        }
    }

    std::string RepeatKey(const HttpRequest& request) const {
        std::string material = request.method + '\n' + request.path + '\n' + request.query + '\n' +
                               request.Header("Authorization") + '\n' + request.body;
        return BackendSecurity::TokenDigest(material);
    }

    HttpResponse Serve(const HttpRequest& request) {
        bool repeatable = request.method == "POST" && options.repeatWindowMs > 0;
        std::string key;
        if (repeatable) {
            key = RepeatKey(request);
            std::lock_guard lock(sideMutex);
            auto it = remembered.find(key);
            if (it != remembered.end() && Now() - it->second.at <= options.repeatWindowMs)
                return it->second.response;
        }
        HttpResponse response = Dispatch(request);
        if (repeatable && response.status >= 200 && response.status < 300) {
            std::lock_guard lock(sideMutex);
            int64_t now = Now();
            for (auto it = remembered.begin(); it != remembered.end();) {
                it = now - it->second.at > options.repeatWindowMs ? remembered.erase(it) : std::next(it);
            }
            if (remembered.size() < MaxRemembered) remembered[key] = {now, response};
        }
        return response;
    }

    HttpResponse Control(const HttpRequest& request);

    HttpResponse Handle(const HttpRequest& request) {
        if (request.path.rfind("_control/", 0) == 0 || request.path == "_control") return Control(request);
        Record(request);
        std::optional<Fault> fault = TakeFault(request);
        if (fault) {
            switch (fault->kind) {
                case FaultKind::NoAnswer: {
                    HttpResponse drop;
                    drop.dropConnection = true;
                    return drop;
                }
                case FaultKind::Delay: {
                    std::unique_lock lock(sideMutex);
                    int ms = std::clamp(fault->delayMs, 0, options.maxDelayMs);
                    stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
                    break;
                }
                case FaultKind::Status:
                    return HttpResponse::Error(fault->status, "Injected fault");
                case FaultKind::EmptyBody: {
                    HttpResponse empty;
                    empty.status = fault->status;
                    return empty;
                }
                case FaultKind::NonJsonBody: {
                    HttpResponse html;
                    html.status = fault->status;
                    html.contentType = "text/html";
                    html.body = "<html><body><h1>Server Error</h1></body></html>";
                    return html;
                }
                case FaultKind::AppliedAnswerLost: {
                    HttpResponse applied = Serve(request);
                    applied.dropConnection = true;
                    return applied;
                }
            }
        }
        return Serve(request);
    }
};

HttpResponse LocalBackend::State::Control(const HttpRequest& request) {
    std::string header = request.Header("Authorization");
    std::string token = header.size() > 6 ? header.substr(6) : std::string();
    if (config.adminToken.empty() || !BackendSecurity::SameSecret(token, config.adminToken)) {
        return HttpResponse::Error(403, "You do not have permission to perform this action.");
    }
    std::string what = request.path.substr(std::min<size_t>(request.path.size(), 9));
    while (!what.empty() && what.back() == '/') what.pop_back();
    if (what == "requests" && request.method == "GET") {
        Json list = Json::array();
        std::lock_guard lock(sideMutex);
        for (const auto& r : recorded) {
            Json headers = Json::array();
            for (const auto& [k, v] : r.headers) headers.push_back(Json::array({k, v}));
            list.push_back({{"method", r.method},
                            {"path", r.path},
                            {"query", r.query},
                            {"headers", headers},
                            {"body", r.body}});
        }
        return HttpResponse::FromJson(200, list);
    }
    if (what == "requests" && request.method == "DELETE") {
        std::lock_guard lock(sideMutex);
        recorded.clear();
        return HttpResponse::FromJson(200, Json{{"status", "OK"}});
    }
    if (what == "faults" && (request.method == "POST" || request.method == "DELETE")) {
        if (request.method == "DELETE") {
            std::lock_guard lock(sideMutex);
            faults.clear();
            return HttpResponse::FromJson(200, Json{{"status", "OK"}});
        }
        Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("method") || !body["method"].is_string() ||
            !body.contains("path") || !body["path"].is_string()) {
            return HttpResponse::Error(400, "A fault needs method and path.");
        }
        auto kind = FaultKindFromName(Member(body, "kind", std::string("status")));
        if (!kind) return HttpResponse::Error(400, "Unknown fault kind.");
        Fault fault{body["method"].get<std::string>(),
                    NormalisePath(body["path"].get<std::string>()),
                    std::clamp(Member(body, "count", 1), 1, 1000),
                    *kind,
                    std::clamp(Member(body, "status", 500), 100, 599),
                    std::clamp(Member(body, "delay_ms", 0), 0, options.maxDelayMs)};
        std::lock_guard lock(sideMutex);
        if (faults.size() >= MaxFaults) return HttpResponse::Error(400, "Too many faults.");
        faults.push_back(fault);
        return HttpResponse::FromJson(201, Json{{"status", "OK"}});
    }
    if (what == "constants" && request.method == "PUT") {
        std::lock_guard lock(storeMutex);
        store.Exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('constants', ?)", {request.body});
        return HttpResponse::FromJson(200, Json{{"status", "OK"}});
    }
    return HttpResponse::Error(404, "Not found.");
}

namespace {

void* OnUri(void*, const char* uri, MHD_Connection*) {
    auto* connection = new Connection;
    if (uri) connection->uri.assign(uri, strnlen(uri, MaxUriBytes + 1));
    return connection;
}

void OnCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Connection*>(*context);
    *context = nullptr;
}

MHD_Result Send(MHD_Connection* connection, const HttpResponse& reply) {
    MHD_Response* response = MHD_create_response_from_buffer(
        reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, "Content-Type", reply.contentType.c_str());
    MHD_Result result = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    MHD_destroy_response(response);
    return result;
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* uploadData, size_t* uploadSize, void** context) {
    auto* state = static_cast<LocalBackend::State*>(cls);
    auto* conn = static_cast<Connection*>(*context);
    if (!conn) return MHD_NO;
    if (!conn->started) {
        conn->started = true;
        if (conn->uri.size() > MaxUriBytes)
            return Send(connection, HttpResponse::Error(414, "URI too long."));
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
        if (length && std::strtoull(length, nullptr, 10) > state->options.maxBodyBytes) {
            return Send(connection, HttpResponse::Error(413, "Request body too large."));
        }
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        if (!conn->tooLarge && conn->body.size() + *uploadSize <= state->options.maxBodyBytes) {
            conn->body.append(uploadData, *uploadSize);
        } else {
            conn->tooLarge = true;
            conn->body.clear();
        }
        *uploadSize = 0;
        return MHD_YES;
    }
    if (conn->tooLarge) return Send(connection, HttpResponse::Error(413, "Request body too large."));

    HttpRequest request;
    request.method = method ? method : "";
    request.path = NormalisePath(url ? url : "");
    size_t q = conn->uri.find('?');
    if (q != std::string::npos) request.query = conn->uri.substr(q + 1);
    request.queryPairs = ParseQuery(request.query);
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* target, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
            auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(target);
            if (headers->size() < 100) headers->emplace_back(key ? key : "", value ? value : "");
            return MHD_YES;
        },
        &request.headers);
    request.body = std::move(conn->body);

    HttpResponse reply;
    try {
        reply = state->Handle(request);
    } catch (const std::exception&) {
        // Nothing thrown while serving may reach the HTTP library's C callback.
        reply = HttpResponse::Error(500, "ServerError");
    }
    if (reply.dropConnection) return MHD_NO;
    return Send(connection, reply);
}

}  // namespace

LocalBackend::LocalBackend(BackendOptions options) : state(std::make_unique<State>(std::move(options))) {}

LocalBackend::~LocalBackend() {
    Stop();
}

bool LocalBackend::Start(std::string* error) {
    if (state->daemon || state->store.IsOpen()) return true;
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        state->store.Close();
        return false;
    };
    if (!BackendSecurity::Initialise()) return fail("libsodium could not start");
    if (!state->store.Open(state->options.databasePath, error)) return false;
    if (!CreateSchema(state->store, error)) return fail(error ? *error : "schema");
    try {
        if (!LoadFixtures(state->store, state->options.fixturesDir, state->options.app, error)) {
            return fail(error ? *error : "fixtures");
        }
    } catch (const std::exception& e) {
        return fail(std::string("fixture of the wrong form: ") + e.what());
    }
    state->router = Router(state->options.app);
    auto admin = state->store.QueryOne("SELECT value FROM meta WHERE key = 'admin_user'");
    state->config = ServiceConfig{state->options.app,
                                  "",
                                  state->options.adminToken,
                                  state->options.supportCredential,
                                  admin ? std::stoll(admin->Text("value")) : 0,
                                  [s = state.get()] { return s->Now(); }};
    AddAccountRoutes(state->router);
    AddEconomyRoutes(state->router);
    AddSocialRoutes(state->router);
    AddClubhallRoutes(state->router);
    AddProgressionRoutes(state->router);
    AddSeasonRoutes(state->router);
    AddMissionSetRoutes(state->router);
    AddSupportRoutes(state->router);

    if (!state->options.listen) {
        std::lock_guard lock(state->storeMutex);
        state->config.baseUrl = "http://127.0.0.1:" + std::to_string(state->options.port) + "/";
        return true;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(state->options.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    state->stopping = false;
    // One thread per connection, at most 256 (the game server alone keeps up to 64 open), each idle
    // connection closed after 30 s. poll(), not select(): a process full of bots holds more files
    // than select() can wait on.
    state->daemon = MHD_start_daemon(
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL_INTERNAL_THREAD, state->options.port, nullptr, nullptr,
        &OnRequest, state.get(), MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
        MHD_OPTION_URI_LOG_CALLBACK, &OnUri, nullptr, MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, nullptr,
        MHD_OPTION_CONNECTION_LIMIT, 256u, MHD_OPTION_CONNECTION_TIMEOUT, 30u, MHD_OPTION_END);
    if (!state->daemon) return fail("cannot listen on 127.0.0.1 port " + std::to_string(state->options.port));
    const MHD_DaemonInfo* info = MHD_get_daemon_info(state->daemon, MHD_DAEMON_INFO_BIND_PORT);
    state->port = info ? info->port : state->options.port;

    std::lock_guard lock(state->storeMutex);
    state->config.baseUrl = "http://127.0.0.1:" + std::to_string(state->port) + "/";
    return true;
}

void LocalBackend::Stop() {
    if (!state->daemon) {
        state->store.Close();
        return;
    }
    {
        std::lock_guard lock(state->sideMutex);
        state->stopping = true;
    }
    state->stopSignal.notify_all();
    MHD_stop_daemon(state->daemon);
    state->daemon = nullptr;
    state->store.Close();
}

bool LocalBackend::IsRunning() const {
    return state->daemon != nullptr;
}

ServedAnswer LocalBackend::Serve(const std::string& method, const std::string& target,
                                 const std::vector<std::pair<std::string, std::string>>& headers,
                                 const std::string& body) {
    if (!state->store.IsOpen()) return {};
    if (body.size() > state->options.maxBodyBytes) return {413, ""};
    HttpRequest request;
    request.method = method;
    size_t q = target.find('?');
    request.path = NormalisePath(PercentDecode(target.substr(0, q), false));
    if (q != std::string::npos) request.query = target.substr(q + 1);
    request.queryPairs = ParseQuery(request.query);
    request.headers = headers;
    request.body = body;
    HttpResponse reply;
    try {
        reply = state->Handle(request);
    } catch (const std::exception&) {
        reply = HttpResponse::Error(500, "ServerError");
    }
    if (reply.dropConnection) return {};
    return {reply.status, reply.body};
}

uint16_t LocalBackend::Port() const {
    return state->port;
}

std::string LocalBackend::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(state->port) + "/";
}

std::vector<RecordedRequest> LocalBackend::RecordedRequests() const {
    std::lock_guard lock(state->sideMutex);
    return {state->recorded.begin(), state->recorded.end()};
}

void LocalBackend::ClearRecordedRequests() {
    std::lock_guard lock(state->sideMutex);
    state->recorded.clear();
}

void LocalBackend::InjectFault(Fault fault) {
    fault.path = NormalisePath(fault.path);
    std::lock_guard lock(state->sideMutex);
    state->faults.push_back(std::move(fault));
}

void LocalBackend::ClearFaults() {
    std::lock_guard lock(state->sideMutex);
    state->faults.clear();
}

void LocalBackend::SetConstantsText(const std::string& text) {
    std::lock_guard lock(state->storeMutex);
    state->store.Exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('constants', ?)", {text});
}

std::string LocalBackend::ConstantsText() const {
    std::lock_guard lock(state->storeMutex);
    auto row = state->store.QueryOne("SELECT value FROM meta WHERE key = 'constants'");
    return row ? row->Text("value") : std::string();
}

}  // namespace oudiro::localbackend
