#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace oudiro::localbackend {

// One request as the service received it; secrets are replaced by asterisks: credential headers,
// secret members of a JSON or form body and of the query (passwords, tokens, push tokens, upload
// tokens), and the whole body of an account call that cannot be read as either.
struct RecordedRequest {
    std::string method;
    // The path without its leading "/" and without the ".json" suffix, e.g. "api/trix/venue/".
    std::string path;
    // The raw query after "?", empty when there was none.
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// What an injected fault does to a matching request.
enum class FaultKind {
    NoAnswer,           // the connection is closed without an answer; nothing is applied
    Delay,              // the answer is held back for delayMs, then the request is served normally
    Status,             // the answer is the given status with a JSON error body; nothing is applied
    EmptyBody,          // the given status with no body; nothing is applied
    NonJsonBody,        // the given status with an HTML body; nothing is applied
    AppliedAnswerLost,  // the request is applied, then the connection is closed without an answer
};

// A fault for the next `count` requests with this method and path (path as in RecordedRequest;
// a trailing "/" does not matter).
struct Fault {
    std::string method;
    std::string path;
    int count = 1;
    FaultKind kind = FaultKind::Status;
    int status = 500;
    int delayMs = 0;
};

struct BackendOptions {
    // 0 takes a free port; the bound one is Port() after Start().
    uint16_t port = 0;
    // An SQLite file, or ":memory:".
    std::string databasePath = ":memory:";
    // Folder of the fixture files, loaded into an empty database on first start; empty for none.
    std::string fixturesDir;
    // The administrators' token; empty leaves every administrators' call refused.
    std::string adminToken;
    // The support service's HTTP Basic credential (Base64 of user name and API token); empty
    // refuses every support call.
    std::string supportCredential;
    // The application whose per-game paths are served.
    std::string app = "trix";
    // Request bodies above this size are refused with 413.
    size_t maxBodyBytes = 1024 * 1024;
    // Longest injected delay honoured.
    int maxDelayMs = 10000;
    // A token unused this long is expired (30 days).
    int64_t tokenIdleMs = 30LL * 24 * 3600 * 1000;
    // Failed log-ins allowed per account and per address within the window; more get 429.
    int failedLogInsPerAccount = 10;
    int failedLogInsPerAddress = 100;
    int64_t failedLogInWindowMs = 15 * 60 * 1000;
    // Connections served at once; more wait in the listen queue until one closes.
    unsigned maxConnections = 256;
    // Connections one address may hold; more are closed at once.
    unsigned maxConnectionsPerAddress = 128;
    // Each request's headers and body must arrive within this time of the connection's start or of
    // its previous answer; a slower connection is closed.
    int requestTimeoutMs = 10000;
    // Milliseconds since the Unix epoch; the system clock when empty. Tests pass their own.
    std::function<int64_t()> clock;
    // Called before each password hash or check, outside every lock; tests hold log-ins there.
    std::function<void()> onPasswordHash = {};
    // False opens the database and the routes without listening; requests then come only through
    // Serve (fuzzing).
    bool listen = true;
};

// An answer of Serve: the status and body; status 0 when the connection would have been closed.
struct ServedAnswer {
    int status = 0;
    std::string body;
};

// The local stand-in for the game's REST backend: an HTTP/1.1 service on 127.0.0.1 over
// libmicrohttpd, with its state in SQLite. Requests are served on the HTTP library's threads: reads
// (GET) in parallel on read-only connections of a WAL database, everything that writes one at a
// time on the writer connection behind one lock, released while a password is hashed. Tests use the recorder,
// the fault injection and the constants switch directly; process tests reach the same through the "_control/"
// paths with the administrators' token.
//
//   LocalBackend backend({.fixturesDir = "data/backend", .adminToken = token});
//   if (!backend.Start(&error)) ...;
//   curl(backend.BaseUrl() + "api/trix/venue/.json");
class LocalBackend {
public:
    explicit LocalBackend(BackendOptions options);
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    bool Start(std::string* error);
    void Stop();
    bool IsRunning() const;
    uint16_t Port() const;
    // "http://127.0.0.1:{port}/", the base of every record URL.
    std::string BaseUrl() const;

    // Serves one request in this thread as if it had come over HTTP (recorder, faults and request
    // keys included). `target` is the path with its query, as on the request line.
    ServedAnswer Serve(const std::string& method, const std::string& target,
                       const std::vector<std::pair<std::string, std::string>>& headers,
                       const std::string& body);

    std::vector<RecordedRequest> RecordedRequests() const;
    void ClearRecordedRequests();
    void InjectFault(Fault fault);
    void ClearFaults();
    // Replaces the text the constants path answers with (stored, so it survives a restart).
    void SetConstantsText(const std::string& text);
    std::string ConstantsText() const;

    struct State;

private:
    std::unique_ptr<State> state;
};

}  // namespace oudiro::localbackend
