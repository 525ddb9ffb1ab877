// Requests are outside input: whatever a peer sends, every route answers with a status and never
// crashes, and no balance goes below zero.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "localbackend/LocalBackend.h"

namespace {

using oudiro::localbackend::BackendOptions;
using oudiro::localbackend::LocalBackend;

// Shared by the backend's options, the header of case 1 and the balance check at the end, which
// must all agree.
constexpr const char* AdminToken = "fuzz-admin-token";

// Paths of every kind of route; "{n}" takes a small id from the input.
const char* const Paths[] = {
    "api/account/api-token-auth/",
    "api/account/user/current/",
    "api/account/user/",
    "api/account/user/{n}/",
    "api/account/user/{n}/convert/",
    "api/account/user/{n}/set-password/",
    "api/account/user/create-guest/",
    "api/account/forgot-password-v2/",
    "api/account/change-username/",
    "api/account/blacklist/",
    "api/account/blacklist/{n}/",
    "api/account/user-device/",
    "api/account/user-device/{n}/",
    "api/v2/trix/trixprofile/{n}/",
    "api/v2/trix/trixprofile/",
    "api/trix/trixprofile/{n}/",
    "api/trix/claim-daily-reward/",
    "api/trix/trix-purchase/",
    "api/trix/convert-gem-to-coin/",
    "api/trix/refund-backgrounds/",
    "api/trix/validate-coins/",
    "api/trix/start-game/",
    "api/trix/end-game/",
    "api/trix/start-game/multi-venue/",
    "api/trix/end-game/multi-venue/",
    "api/trix/venue/",
    "api/trix/venue/{n}/",
    "api/trix/user-missions/",
    "api/trix/mission-progresses/",
    "api/trix/mission/",
    "api/trix/mission/{n}/",
    "api/v2/account/friend/",
    "api/v2/account/friend/{n}/",
    "api/v2/account/friend/{n}/accept/",
    "api/v2/account/user/search/",
    "api/inbox/message/",
    "api/inbox/message/{n}/",
    "api/inbox/message/{n}/process_action/",
    "api/guard/user-report/",
    "api/trix/clubhall/",
    "api/trix/clubhall/{n}/",
    "api/trix/clubhall/{n}/members/{n}/accept/",
    "api/trix/clubhall/{n}/members/{n}/set_role/",
    "api/trix/clubhall/request/",
    "api/trix/clubhall/invite/",
    "api/trix/clubhall/kick/",
    "api/trix/clubhall/leave/",
    "api/trix/userset/available/",
    "api/trix/userset/select/",
    "api/trix/skip-mission/",
    "api/trix/mission-progress/",
    "api/trix/collect-mission-rewards/",
    "api/trix/collect-set-rewards/",
    "api/trix/userset/regenerate/",
    "api/trix/trixchallenge/",
    "api/trix/trixchallenge/{n}/",
    "api/trix/start-mini-game/",
    "api/trix/end-mini-game/",
    "api/trix/trixleaderboard/top-score/",
    "support/api/v2/tickets",
    "support/api/v2/tickets/{n}",
    "support/api/v2/uploads",
    "support/api/v2/search",
    "_control/faults",
};
// Picked independently of the path, so a route also meets methods it may not support.
const char* const Methods[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};

// One backend with one registered player, kept for the whole process. Changes made by one input
// are still there for the next, so a failure can depend on earlier inputs as well as the last one.
struct Service {
    LocalBackend backend{[] {
        BackendOptions options;
        // Requests are handed straight to Serve, so the backend needs no listening socket.
        options.listen = false;
        options.adminToken = AdminToken;
        // Has to equal the text after "Basic " in case 2 below, or that case stops presenting the
        // configured credential.
        options.supportCredential = "c3VwcG9ydA";
        options.fixturesDir = FIXTURES_DIR;
        return options;
    }()};
    // Stays empty when the login answer holds no token; case 0 then sends "token " with nothing
    // after it.
    std::string player;

    Service() {
        std::string error;
        backend.Start(&error);
        // The account must exist before the login that follows, which uses the same name and
        // password.
        backend.Serve("POST", "api/account/user/", {},
                      R"({"username": "fuzzer", "password": "fuzz-pass", "email": "f@example.org"})");
        auto login = backend.Serve("POST", "api/account/api-token-auth/", {},
                                   R"({"username": "fuzzer", "password": "fuzz-pass"})");
        // The search text is 9 characters long, so at + 9 is the first character of the token, and
        // at most 40 are taken. It matches only JSON written without a space after the colon.
        size_t at = login.body.find("\"token\":\"");
        if (at != std::string::npos) player = login.body.substr(at + 9, 40);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Service service;
    // Four bytes pick the path, method, id and credentials; an input of exactly four sends an
    // empty query and body.
    if (size < 4) return 0;
    // Adding or removing a path changes the modulus, so a saved input may then reach a different
    // route.
    std::string path = Paths[data[0] % std::size(Paths)];
    const char* method = Methods[data[1] % std::size(Methods)];
    // Each pass replaces one placeholder with a single digit, so the loop ends. All placeholders
    // of a path get the same id: data[2] = 13 gives 5, as in clubhall/5/members/5/accept/.
    for (size_t at; (at = path.find("{n}")) != std::string::npos;)
        path.replace(at, 3, std::to_string(data[2] % 8));
    std::vector<std::pair<std::string, std::string>> headers;
    switch (data[3] % 4) {
        case 0:
            headers.emplace_back("Authorization", "token " + service.player);
            break;
        case 1:
            headers.emplace_back("Authorization", std::string("token ") + AdminToken);
            break;
        case 2:
            headers.emplace_back("Authorization", "Basic c3VwcG9ydA");
            break;
        // Sends no Authorization header at all.
        default:
            break;
    }
    std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
    // The part up to the first newline is the query; the remainder the body.
    size_t newline = rest.find('\n');
    // The text a=1, a newline and {} gives the query a=1 and the body {}. Without a newline the
    // whole rest is the body; a leading newline leaves the query empty, and the path then gets no
    // question mark.
    std::string query = newline == std::string::npos ? std::string() : rest.substr(0, newline);
    std::string body = newline == std::string::npos ? rest : rest.substr(newline + 1);
    auto answer = service.backend.Serve(method, path + (query.empty() ? "" : "?" + query), headers, body);
    // Status 0 is accepted besides 200 to 599; any other value traps.
    if (answer.status != 0 && (answer.status < 200 || answer.status > 599)) __builtin_trap();
    // The balance check reads a whole profile; every 32nd input is enough.
    static unsigned runs = 0;
    if (++runs % 32 != 0) return 0;
    auto profile = service.backend.Serve("GET", "api/v2/trix/trixprofile/60/",
                                         {{"Authorization", std::string("token ") + AdminToken}}, "");
    // A negative JSON number has its minus sign right after the colon, so "coins":-5 matches and
    // "coins":5 does not.
    if (profile.body.find("\"coins\":-") != std::string::npos ||
        profile.body.find("\"gems\":-") != std::string::npos) {
        __builtin_trap();
    }
    return 0;
}
