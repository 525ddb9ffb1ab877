#include "localbackend/LocalBackend.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "localbackend/BackendRoutes.h"
#include "localbackend/BackendSecurity.h"
#include "localbackend/RequestKeys.h"

namespace oudiro::localbackend {

namespace {

// Bounds the request log: once it is full the oldest entry is dropped. With MaxRecordedBody this
// keeps recorded bodies to 2000 * 16 KiB, about 31 MiB.
constexpr size_t MaxRecorded = 2000;
constexpr size_t MaxUriBytes = 8192;
// Applied after masking, so a cut cannot fall inside a secret and leave part of it in the log.
constexpr size_t MaxRecordedBody = 16 * 1024;
constexpr size_t MaxFaults = 1000;
// Limits the readers kept between requests, not the readers in use: a burst may open more, and the
// surplus is destroyed as it is handed back.
constexpr size_t MaxIdleReaders = 64;
// A token's last use is stamped at most this often, so reads seldom need the writer.
constexpr int64_t TouchEveryMs = 60 * 1000;
// An 8 KB query of a thousand and more "id=" pairs must fit the HTTP library's per-connection pool.
constexpr size_t ConnectionMemoryBytes = 256 * 1024;

// Malformed escapes are copied as they stand: "%zz" and a trailing "%4" come out unchanged, while
// "a+b%20c" becomes "a b c". Pass plusIsSpace as false for a path, where '+' is an ordinary
// character.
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
            // Both digits were checked above, so stoi cannot throw here. Skipping two more
            // characters keeps a decoded '%' from starting a second escape: "%2541" gives "%41",
            // not "A".
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Order and repeated keys are kept, and empty pieces are skipped: "id=1&id=2&&x" gives (id,1),
// (id,2), (x,""). Splitting comes before decoding, so an encoded "%26" or "%3D" stays inside its
// key or value.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view pair = query.substr(start, end - start);
        if (!pair.empty()) {
            // The first '=' alone separates key from value, so "a=b=c" has the value "b=c".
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

// Brings request paths and fault paths to one form: "//api/info.json" becomes "api/info". The
// prefix tests on "_control/" and "api/account/" depend on the leading slashes being gone.
std::string NormalisePath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    constexpr std::string_view suffix = ".json";
    if (path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix) {
        path.remove_suffix(suffix.size());
    }
    return std::string(path);
}

// Compares paths segment by segment as SplitPath cuts them, the rule by which TakeFault matches a
// fault to a request.
bool SamePath(std::string_view a, std::string_view b) {
    return SplitPath(a) == SplitPath(b);
}

// A fixed mask, so the log does not reveal the length of the value it replaces.
constexpr const char* Masked = "********";

std::string Lower(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values, hence the cast through unsigned char for bytes
    // above 127.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Every secret a request can carry: passwords ("password", "old_password", "pass", ...), account,
// push and upload tokens ("token", "d_token", "uploads"), guest secrets and credentials.
bool IsSecretKey(std::string_view key) {
    std::string lower = Lower(key);
    // These parts match anywhere in the lowered key, so "d_token" and "OldPassword" both count.
    // The names compared below must match whole, because "key" as a part would also mask a member
    // such as "keyboard".
    for (const char* part : {"pass", "token", "secret", "credential", "authorization"}) {
        if (lower.find(part) != std::string::npos) return true;
    }
    return lower == "uploads" || lower == "key" || lower == "api_key" || lower == "apikey";
}

// Secret members of a JSON value become asterisks; other text stays as it is.
void MaskSecrets(Json& value) {
    // Works in place and recurses once per nesting level, so the caller must bound the depth
    // first, as MaskedBody does. Nulls stay null, which keeps "absent" distinguishable from
    // "present but masked".
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (IsSecretKey(key) && member.is_array()) {
                // A list of tokens keeps its shape: each one is masked.
                for (auto& item : member) {
                    // An item that is itself an object or array is replaced whole: {"token": ["a",
                    // null, {"x": 1}]} becomes {"token": ["********", null, "********"]}.
                    if (!item.is_null()) item = Masked;
                }
            } else if (IsSecretKey(key) && !member.is_null()) {
                // Replaces a whole object under a secret key as well, so nothing nested below it
                // reaches the log.
                member = Masked;
            } else {
                MaskSecrets(member);
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) MaskSecrets(item);
    }
}

// "a=1&password=x" with the values of secret keys masked; nullopt when the text is not of that form.
std::optional<std::string> MaskedForm(std::string_view text) {
    if (text.empty() || text.find('=') == std::string_view::npos) return std::nullopt;
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view pair = text.substr(start, end - start);
        size_t eq = pair.find('=');
        std::string_view key = pair.substr(0, eq);
        // Whitespace, a brace, a bracket or a quote in a key means the text is more likely prose
        // or broken JSON that happens to contain '='. Giving up lets MaskedBody choose the
        // fallback for the path.
        for (char c : key) {
            if (std::isspace(static_cast<unsigned char>(c)) || c == '{' || c == '[' || c == '"')
                return std::nullopt;
        }
        if (start > 0) out.push_back('&');
        // The key is decoded for the test, so "pass%77ord" is recognised as "password", but it is
        // written back as it was sent.
        if (eq != std::string_view::npos && IsSecretKey(PercentDecode(key))) {
            out.append(key).append("=").append(Masked);
        } else {
            out.append(pair);
        }
        start = end + 1;
    }
    return out;
}

// Calls whose bodies carry passwords or device tokens: a body of theirs that cannot be read is kept
// as asterisks alone.
bool CarriesCredentials(std::string_view path) {
    // Expects a normalised path: with a leading slash neither prefix would match at position 0.
    return path.rfind("api/account/", 0) == 0 || path.rfind("account/", 0) == 0;
}

// Tries JSON, then form text, then falls back by path. The depth check comes first because
// MaskSecrets and DumpJson walk the value recursively.
std::string MaskedBody(const std::string& path, const std::string& body) {
    if (body.empty()) return body;
    if (JsonDepthWithin(body, MaxJsonDepth)) {
        Json parsed = Json::parse(body, nullptr, false);
        // A bare JSON string or number on a credentials path has no key to judge it by, so it is
        // not accepted as masked JSON and ends as asterisks below unless it reads as form text.
        if (!parsed.is_discarded() && (parsed.is_object() || !CarriesCredentials(path))) {
            MaskSecrets(parsed);
            return DumpJson(parsed).substr(0, MaxRecordedBody);
        }
    }
    if (auto form = MaskedForm(body)) return form->substr(0, MaxRecordedBody);
    if (CarriesCredentials(path)) return Masked;
    return body.substr(0, MaxRecordedBody);
}

std::string MaskedQuery(const std::string& query) {
    return MaskedForm(query).value_or(query);
}

bool IsSecretHeader(std::string_view name) {
    std::string lower = Lower(name);
    return lower == "authorization" || lower == "proxy-authorization" || lower == "cookie" ||
           lower.find("token") != std::string::npos || lower.find("secret") != std::string::npos ||
           lower.find("password") != std::string::npos || lower == "x-api-key";
}

// State of one request across the repeated OnRequest calls. OnUri creates it before the first
// call, and OnCompleted deletes it however the request ends.
struct Connection {
    std::string uri;
    bool started = false;
    // Set once the received bytes pass the limit. The rest of the upload is then read and thrown
    // away, and the 413 goes out after the last chunk.
    bool tooLarge = false;
    std::string body;
};

// Steady rather than wall-clock time, so a change of the system clock neither cuts waiting
// connections nor extends their deadline.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One open connection as the request deadline sees it.
struct Watched {
    // Both marks lie outside the positive range of real timestamps, so the watchdog's test for a
    // value above zero skips connections being served and those already cut.
    static constexpr int64_t Serving = 0;
    static constexpr int64_t Cut = -1;
    int fd = -1;
    // IPv4 address in network byte order, the key under which Release gives the slot back in
    // openPerAddress.
    uint32_t address = 0;
    // Steady milliseconds since the connection began waiting for its next whole request; Serving
    // while a request is answered, Cut once the deadline closed it.
    std::atomic<int64_t> waitingSince{Serving};
};

// Numbers from 2^63 up parse as unsigned and would wrap negative when read as int64_t.
bool IntegersInRange(const Json& value) {
    // 9223372036854775807 passes and 9223372036854775808 does not. Negative integers parse as
    // signed and need no check.
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX);
    if (value.is_structured()) {
        for (const auto& item : value) {
            if (!IntegersInRange(item)) return false;
        }
    }
    return true;
}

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

// Searches the names FaultKindName gives, so the two directions cannot disagree. A new kind must
// be added to this list as well as to the switch, or control calls will answer that it is unknown.
std::optional<FaultKind> FaultKindFromName(std::string_view name) {
    for (FaultKind kind : {FaultKind::NoAnswer, FaultKind::Delay, FaultKind::Status, FaultKind::EmptyBody,
                           FaultKind::NonJsonBody, FaultKind::AppliedAnswerLost}) {
        if (name == FaultKindName(kind)) return kind;
    }
    return std::nullopt;
}

}  // namespace

// Everything the threads share. storeMutex guards the writer connection, readerMutex the idle
// readers, watchMutex the connection counts and the Watched entries, and sideMutex the request
// log, the faults and the stopping flag. None of the four is taken here while another is held;
// keep it so, or fix an order, to avoid a deadlock.
struct LocalBackend::State {
    BackendOptions options;
    ServiceConfig config;
    // The single writer connection. Requests that are not GETs, and GETs that could not finish on
    // a reader, use it one at a time under storeMutex.
    BackendStore store;
    Router router;
    std::mutex storeMutex;

    // Non-null exactly while the HTTP side is up. Start and Stop branch on it, and IsRunning
    // reports it, so a backend started without listening counts as not running although Serve
    // works.
    MHD_Daemon* daemon = nullptr;
    uint16_t port = 0;
    LogInThrottle throttle;

    // Read-only connections for GETs, one per request being served, kept for reuse.
    std::mutex readerMutex;
    std::vector<std::unique_ptr<BackendStore>> idleReaders;
    // False until Start has checked that the database can be opened a second time, and false again
    // in Stop, after which a returned reader is destroyed instead of pooled.
    bool readersEnabled = false;

    // Open connections (in all and per address), the thread that accepts new ones only while
    // there is room, and the one that closes those past the request deadline.
    std::mutex watchMutex;
    std::condition_variable slotFreed;
    // Entries are created and deleted by OnConnection under watchMutex, so the watchdog can follow
    // these pointers as long as it holds that lock.
    std::set<Watched*> watched;
    std::map<uint32_t, unsigned> openPerAddress;
    unsigned openConnections = 0;
    // Accepted and counted, not yet started by the library: socket to address.
    std::map<int, uint32_t> pending;
    bool accepting = false;
    int listenFd = -1;
    // Stop writes one byte to wake the acceptor out of poll. The byte is not read back, so the
    // read end stays ready and the wakeup cannot be lost.
    int wakePipe[2] = {-1, -1};
    std::thread acceptor;
    std::thread watchdog;

    mutable std::mutex sideMutex;
    std::deque<RecordedRequest> recorded;
    std::vector<Fault> faults;
    std::condition_variable stopSignal;
    // Tells the watchdog and any delayed fault to end their wait on stopSignal.
    bool stopping = false;

    // The router and the throttle are built from the member options, not from the parameter, which
    // has been moved from by then. This depends on options being declared first.
    explicit State(BackendOptions o)
        : options(std::move(o)),
          router(options.app),
          throttle({options.failedLogInsPerAccount, options.failedLogInsPerAddress,
                    options.failedLogInWindowMs}) {}

    // Setting each descriptor to -1 makes a second call harmless and keeps a reused number from
    // being closed. The acceptor must have ended, or not yet started, because it polls two of
    // these.
    void CloseListener() {
        for (int* fd : {&listenFd, &wakePipe[0], &wakePipe[1]}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

    // Returns null when readers are off or the database will not open, and Dispatch then serves
    // the request on the writer. Opening happens outside the lock, so one slow open does not hold
    // up requests that could take an idle reader.
    std::unique_ptr<BackendStore> BorrowReader() {
        {
            std::lock_guard lock(readerMutex);
            if (!readersEnabled) return nullptr;
            if (!idleReaders.empty()) {
                auto reader = std::move(idleReaders.back());
                idleReaders.pop_back();
                return reader;
            }
        }
        auto reader = std::make_unique<BackendStore>();
        if (!reader->Open(options.databasePath, nullptr, true)) return nullptr;
        return reader;
    }

    void ReturnReader(std::unique_ptr<BackendStore> reader) {
        std::lock_guard lock(readerMutex);
        if (readersEnabled && idleReaders.size() < MaxIdleReaders) idleReaders.push_back(std::move(reader));
    }

    // Past the total nothing is accepted, so new connections wait in the listen queue and are
    // served in turn; past an address's share a new connection is closed at once.
    void AcceptConnections() {
        const unsigned total = std::max(1u, options.maxConnections);
        const unsigned perAddress = std::max(1u, options.maxConnectionsPerAddress);
        while (true) {
            {
                std::unique_lock lock(watchMutex);
                slotFreed.wait(lock, [&] { return !accepting || openConnections < total; });
                if (!accepting) return;
            }
            // Rebuilt on each pass, so revents is zero when poll is interrupted by a signal, and
            // the loop simply starts again.
            pollfd waits[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 && errno != EINTR) return;
            if (waits[1].revents != 0) return;
            if ((waits[0].revents & POLLIN) == 0) continue;
            sockaddr_in peer{};
            socklen_t length = sizeof peer;
            int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
            // The listener does not block, so a client that left between poll and accept ends here
            // and not in a stalled thread.
            if (fd < 0) continue;
            {
                // Counted here, before the library starts the connection on its own thread.
                std::lock_guard lock(watchMutex);
                // Creates a zero count for a new address. Since the limit is at least 1, such an
                // entry is raised at once, and no empty entry stays behind on the refusal path.
                unsigned& mine = openPerAddress[peer.sin_addr.s_addr];
                if (mine >= perAddress) {
                    RefuseAtOnce(fd);
                    continue;
                }
                ++mine;
                ++openConnections;
                // Must be stored before MHD_add_connection: OnConnection may run on the library's
                // thread before that call returns, and it looks the address up by this socket.
                pending[fd] = peer.sin_addr.s_addr;
            }
            // The library closes the socket itself when it cannot take it.
            if (MHD_add_connection(daemon, fd, reinterpret_cast<sockaddr*>(&peer), length) != MHD_YES) {
                std::lock_guard lock(watchMutex);
                Uncount(fd);
            }
        }
    }

    // An address past its share gets a short answer of its own and the connection is closed: what
    // it already sent is read first, so closing does not reset the answer away.
    static void RefuseAtOnce(int fd) {
        static const std::string answer = [] {
            std::string body = DumpJson(Json{{"detail", "Too many connections from this address."}});
            return "HTTP/1.1 429 Too Many Requests\r\nContent-Type: application/json\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        }();
        char sink[4096];
        for (int i = 0; i < 4 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
        }
        // MSG_NOSIGNAL keeps a client that has already gone from raising SIGPIPE, which would end
        // the process by default. The result is ignored because the connection is closed either
        // way.
        [[maybe_unused]] ssize_t sent = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    // Gives back the counts of a connection the library never started (under watchMutex).
    void Uncount(int fd) {
        auto it = pending.find(fd);
        if (it == pending.end()) return;
        Release(it->second);
        pending.erase(it);
    }

    // Requires watchMutex. An address is forgotten when its last connection closes, so the map
    // grows with open connections and not with every address ever seen. One notification is enough
    // because the acceptor is the sole waiter.
    void Release(uint32_t address) {
        auto it = openPerAddress.find(address);
        if (it != openPerAddress.end() && --it->second == 0) openPerAddress.erase(it);
        if (openConnections > 0) --openConnections;
        slotFreed.notify_one();
    }

    // Closes every connection that has waited longer than the deadline for a whole request (a
    // slow sender holds a slot only that long); shutting the socket wakes its thread, which ends it.
    void WatchConnections() {
        const int64_t deadline = std::max(1, options.requestTimeoutMs);
        // Looks four times per deadline, within 20 to 250 ms: a deadline of 400 ms is checked
        // every 100 ms, one of 10 s every 250 ms. A connection can therefore outlive its deadline
        // by about one period.
        const auto period = std::chrono::milliseconds(std::clamp<int64_t>(deadline / 4, 20, 250));
        while (true) {
            {
                std::unique_lock stopLock(sideMutex);
                if (stopSignal.wait_for(stopLock, period, [this] { return stopping; })) return;
            }
            int64_t now = SteadyMs();
            std::lock_guard lock(watchMutex);
            for (Watched* w : watched) {
                int64_t since = w->waitingSince.load();
                // The exchange succeeds only if the connection is still waiting since the same
                // moment. If BeginServing or EndServing changed the value after the load, the
                // connection is left alone, so a request being answered is not cut.
                if (since > 0 && now - since > deadline &&
                    w->waitingSince.compare_exchange_strong(since, Watched::Cut)) {
                    ::shutdown(w->fd, SHUT_RDWR);
                }
            }
        }
    }

    // Wall-clock milliseconds for stored times, or the clock given in the options, which then also
    // decides when tokens expire.
    int64_t Now() const {
        if (options.clock) return options.clock();
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // Masking is done before the lock is taken, so large bodies do not hold up other requests, and
    // unmasked text does not enter the log.
    void Record(const HttpRequest& request) {
        RecordedRequest r{request.method,
                          request.path,
                          MaskedQuery(request.query),
                          {},
                          MaskedBody(request.path, request.body)};
        for (const auto& [key, value] : request.headers) {
            r.headers.emplace_back(key, IsSecretHeader(key) ? Masked : value);
        }
        std::lock_guard lock(sideMutex);
        recorded.push_back(std::move(r));
        while (recorded.size() > MaxRecorded) recorded.pop_front();
    }

    // The earliest matching fault wins, and each match uses up one count. A fault with count 3
    // applies to three requests and is then erased. The copy is taken before the erase, which
    // would leave the reference dangling.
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

    // The caller of a request; `invalid` for a malformed header or an unknown or expired token. An
    // expired token is deleted and a live one stamped at most once a minute: on a read-only
    // connection either write is refused, and the request is then served again on the writer.
    std::optional<Caller> ResolveCaller(BackendStore& db, const HttpRequest& request, bool& invalid) {
        // Three outcomes: a caller, no caller with invalid false (no header was sent), and no
        // caller with invalid true. DispatchOn needs the difference, since a public route accepts
        // the second but not the third.
        invalid = false;
        std::string header = request.Header("Authorization");
        if (header.empty()) return std::nullopt;
        auto token = TokenFromHeader(header);
        if (!token) {
            invalid = true;
            return std::nullopt;
        }
        // The configured admin token is checked before the database and has no row there, so it
        // neither expires nor gets stamped. An empty setting turns this path off.
        if (!config.adminToken.empty() && BackendSecurity::SameSecret(*token, config.adminToken)) {
            Caller caller{config.adminUserID, true, false, "administrators"};
            return caller;
        }
        // Tokens are looked up by digest, so the database query does not carry the token itself.
        // The join drops tokens of inactive users, which then count as unknown.
        std::string digest = BackendSecurity::TokenDigest(*token);
        auto row = db.QueryOne(
            "SELECT users.id AS id, users.username AS username, users.is_guest AS is_guest, tokens.last_used "
            "AS "
            "last_used, tokens.created_at AS created_at FROM tokens JOIN users ON users.id = tokens.user_id "
            "WHERE tokens.digest = ? AND users.is_active = 1",
            {digest});
        if (!row) {
            invalid = true;
            return std::nullopt;
        }
        // Times are stored as fixed-width UTC text, so they compare as text.
        int64_t now = Now();
        std::string lastUsed = row->Text("last_used");
        if (lastUsed.empty()) lastUsed = row->Text("created_at");
        // Expiry is measured from the last stamp, which may lag real use by up to a minute. With
        // an idle limit of one hour, a token stamped at 12:00:00 and used again at 12:00:50
        // expires just after 13:00:00. A limit of zero or less turns expiry off.
        if (!lastUsed.empty() && options.tokenIdleMs > 0 && lastUsed < IsoTime(now - options.tokenIdleMs)) {
            db.Exec("DELETE FROM tokens WHERE digest = ?", {digest});
            invalid = true;
            return std::nullopt;
        }
        if (lastUsed.empty() || lastUsed < IsoTime(now - TouchEveryMs))
            db.Exec("UPDATE tokens SET last_used = ? WHERE digest = ?", {IsoTime(now), digest});
        return Caller{row->Int("id"), false, row->Int("is_guest") != 0, row->Text("username")};
    }

    // The route is resolved before any credentials are looked at, so an unknown path gives 404 and
    // a known path with the wrong method 405, whoever asks.
    HttpResponse Dispatch(const HttpRequest& request) {
        std::vector<int64_t> ids;
        bool pathKnown = false;
        const Route* route = router.Find(request.method, request.path, ids, pathKnown);
        if (!route) {
            return pathKnown ? HttpResponse::Error(405, "Method not allowed.")
                             : HttpResponse::Error(404, "Not found.");
        }
        // Reads go on in parallel, each on a read-only connection in one snapshot; a read that
        // turns out to write is served again, from the start, on the writer.
        if (request.method == "GET") {
            if (auto reader = BorrowReader()) {
                // Readers are reused, so a refusal left by an earlier request must be cleared, or
                // this one would be repeated on the writer for no reason.
                reader->ClearRefusedWrite();
                reader->Exec("BEGIN");
                auto answer = DispatchOn(*reader, nullptr, *route, ids, request);
                reader->Exec("COMMIT");
                // Read before the reader is returned, since another thread may borrow it and clear
                // the flag at once.
                bool refused = reader->RefusedWrite();
                ReturnReader(std::move(reader));
                // An answer built while a write was refused is discarded even if it looks
                // complete, because the handler may have gone on without the change it meant to
                // make.
                if (answer && !refused) return *answer;
            }
        }
        std::unique_lock lock(storeMutex);
        // On the writer an empty result has no further fallback, so it becomes a 500.
        return DispatchOn(store, &lock, *route, ids, request)
            .value_or(HttpResponse::Error(500, "ServerError"));
    }

    // Nullopt when a read-only connection refused a write the request needs.
    std::optional<HttpResponse> DispatchOn(BackendStore& db, std::unique_lock<std::mutex>* writeLock,
                                           const Route& route, const std::vector<int64_t>& ids,
                                           const HttpRequest& request) {
        RouteContext ctx(request, db, config);
        ctx.ids = ids;
        // Null on a read-only connection. On the writer it points to the lock Dispatch holds,
        // which is valid for the duration of this call.
        ctx.writeLock = writeLock;
        ctx.throttle = &throttle;
        // Support routes use their own Basic credential and skip token lookup altogether. The part
        // after "Basic " is compared as sent, without decoding, so the configured credential must
        // be in that same form. An empty setting refuses everyone.
        if (route.access == Access::Support) {
            std::string header = request.Header("Authorization");
            constexpr std::string_view scheme = "Basic ";
            if (config.supportCredential.empty() || header.rfind(scheme, 0) != 0 ||
                !BackendSecurity::SameSecret(header.substr(scheme.size()), config.supportCredential)) {
                return HttpResponse::FromJson(401, Json{{"error", "Couldn't authenticate you"}});
            }
            return Run(route, ctx, request);
        }
        bool invalid = false;
        ctx.caller = ResolveCaller(db, request, invalid);
        // Must come before the invalid check: an expired token whose deletion was refused would
        // otherwise get its 401 here, and the row would stay in the database.
        if (db.RefusedWrite()) return std::nullopt;
        // Applies to public routes too: sending a bad token gives 401 where sending none would be
        // accepted.
        if (invalid) return HttpResponse::Error(401, "Invalid token.");
        if (route.access != Access::Public && !ctx.caller) {
            return HttpResponse::Error(401, "Authentication credentials were not provided.");
        }
        if (route.access == Access::Admin && !ctx.IsAdmin()) {
            return HttpResponse::Error(403, "You do not have permission to perform this action.");
        }
        return Run(route, ctx, request);
    }

    static HttpResponse Run(const Route& route, RouteContext& ctx, const HttpRequest& request) {
        // An empty body skips parsing and leaves ctx.body at its default, so handlers see that
        // rather than a parse error. Raw-body routes must read request.body themselves.
        if (!route.rawBody && !request.body.empty()) {
            // Nesting is bounded before parsing: every later walk over the value recurses.
            if (!JsonDepthWithin(request.body, MaxJsonDepth))
                return HttpResponse::Error(400, "JSON nested too deeply");
            ctx.body = Json::parse(request.body, nullptr, false);
            if (ctx.body.is_discarded()) return HttpResponse::Error(400, "JSON parse error");
            if (!IntegersInRange(ctx.body)) return HttpResponse::Error(400, "Integer out of range");
        }
        // The handler runs inside RequestKeys::Serve, and exceptions are caught within the lambda,
        // so that layer receives a 500 response instead of an unwinding stack.
        return RequestKeys::Serve(ctx, [&] {
            try {
                return route.handler(ctx);
            } catch (const std::exception&) {
                // Any slip in a handler rolls its transaction back (the transaction guard) and
                // answers 500.
                return HttpResponse::Error(500, "ServerError");
            }
        });
    }

    HttpResponse Control(const HttpRequest& request);

    HttpResponse Handle(const HttpRequest& request) {
        // Control calls branch off before recording and fault matching, so reading the log does
        // not add to it, and a fault cannot block the call that clears it.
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
                // Waits on stopSignal instead of sleeping, so Stop does not have to sit out the
                // delay. The wait releases sideMutex, so other requests can still be recorded
                // meanwhile. Afterwards the request is dispatched normally.
                case FaultKind::Delay: {
                    std::unique_lock lock(sideMutex);
                    int ms = std::clamp(fault->delayMs, 0, options.maxDelayMs);
                    stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
                    break;
                }
                // This kind and the two body kinds answer without dispatching, so the request has
                // no effect on the database.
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
                // The request is carried out in full, including its writes, and then the
                // connection is dropped. The client cannot tell this from NoAnswer, but a retry
                // meets the changed state.
                case FaultKind::AppliedAnswerLost: {
                    HttpResponse applied = Dispatch(request);
                    applied.dropConnection = true;
                    return applied;
                }
            }
        }
        return Dispatch(request);
    }
};

HttpResponse LocalBackend::State::Control(const HttpRequest& request) {
    auto token = TokenFromHeader(request.Header("Authorization"));
    // With no admin token configured, every control call is refused. The check precedes any look
    // at the path, so unknown control paths also give 403 without the token.
    if (config.adminToken.empty() || !token || !BackendSecurity::SameSecret(*token, config.adminToken)) {
        return HttpResponse::Error(403, "You do not have permission to perform this action.");
    }
    // Cuts the nine characters of "_control/": "_control/requests" leaves "requests". The bare
    // "_control" has eight, so the minimum keeps substr in range and the result is empty, which
    // ends in 404.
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
        // Parsing without exceptions turns broken JSON into a discarded value, which is not an
        // object and so fails the next test with a 400.
        Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("method") || !body["method"].is_string() ||
            !body.contains("path") || !body["path"].is_string()) {
            return HttpResponse::Error(400, "A fault needs method and path.");
        }
        auto kind = FaultKindFromName(Member(body, "kind", std::string("status")));
        if (!kind) return HttpResponse::Error(400, "Unknown fault kind.");
        // Numbers are pulled into range rather than refused: a count of 0 becomes 1, a status of
        // 700 becomes 599. The path is normalised so that "/api/x.json" matches a request recorded
        // as "api/x".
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
        // Stores the body exactly as sent, replacing the previous text under the same key.
        // SetConstantsText writes the same row.
        store.Exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('constants', ?)", {request.body});
        return HttpResponse::FromJson(200, Json{{"status", "OK"}});
    }
    return HttpResponse::Error(404, "Not found.");
}

namespace {

// Null until OnConnection has set the entry, and for connections it did not find in pending.
// Callers treat null as a connection without a deadline.
Watched* WatchedOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Watched*>(info->socket_context) : nullptr;
}

// The deadline stops while a request is answered; false when it has already closed the connection.
bool BeginServing(MHD_Connection* connection) {
    Watched* w = WatchedOf(connection);
    if (!w) return true;
    // Reading the old state and claiming the connection is one atomic step, so it cannot race with
    // the watchdog: either the cut came first and is seen here, or the watchdog's exchange fails.
    if (w->waitingSince.exchange(Watched::Serving) != Watched::Cut) return true;
    // The exchange overwrote the mark, so it is put back and later calls on this connection also
    // see it as closed.
    w->waitingSince = Watched::Cut;
    return false;
}

// The next request's time starts once this answer is queued (a slow reader is bounded too).
void EndServing(MHD_Connection* connection) {
    Watched* w = WatchedOf(connection);
    int64_t serving = Watched::Serving;
    // Moves from Serving to waiting and from nothing else, so a connection that was cut stays cut.
    if (w) w->waitingSince.compare_exchange_strong(serving, SteadyMs());
}

void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                  MHD_ConnectionNotificationCode code) {
    auto* state = static_cast<LocalBackend::State*>(cls);
    std::lock_guard lock(state->watchMutex);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (!info) return;
        // The acceptor stored the address under this socket before passing it on. From here the
        // slot belongs to the Watched entry and no longer to pending.
        auto it = state->pending.find(info->connect_fd);
        if (it == state->pending.end()) return;
        auto* w = new Watched;
        w->fd = info->connect_fd;
        w->address = it->second;
        // The deadline runs from the moment the connection starts, so a client that connects and
        // sends nothing is cut as well.
        w->waitingSince = SteadyMs();
        state->pending.erase(it);
        state->watched.insert(w);
        *socketContext = w;
    } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
        // The library closes the socket only after this returns, so the watchdog (under the same
        // lock) never shuts a number that another file has taken.
        auto* w = static_cast<Watched*>(*socketContext);
        // The connection ended without a Watched entry, so its slot is still held through pending
        // and must be given back there.
        if (!w) {
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            if (info) state->Uncount(info->connect_fd);
            return;
        }
        // Removal, release and delete all happen under watchMutex, so the watchdog cannot be
        // holding this pointer when it is freed.
        state->watched.erase(w);
        state->Release(w->address);
        delete w;
        *socketContext = nullptr;
    }
}

// The library calls this with the request line's URI before the first OnRequest, and the returned
// pointer becomes that call's context. The raw text is kept because the url passed later has no
// query string.
void* OnUri(void*, const char* uri, MHD_Connection*) {
    auto* connection = new Connection;
    // Keeps one byte more than allowed, which is enough for OnRequest to see that the limit was
    // passed without copying the rest.
    if (uri) connection->uri.assign(uri, strnlen(uri, MaxUriBytes + 1));
    return connection;
}

void OnCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Connection*>(*context);
    *context = nullptr;
}

MHD_Result Send(MHD_Connection* connection, const HttpResponse& reply) {
    // MUST_COPY is needed because the reply is destroyed when OnRequest returns, while the library
    // may still be sending the body.
    MHD_Response* response = MHD_create_response_from_buffer(
        reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, "Content-Type", reply.contentType.c_str());
    MHD_Result result = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    // Drops this function's own reference. A queued response is held by the library until it has
    // been sent.
    MHD_destroy_response(response);
    return result;
}

// Called several times per request: once when the headers are in, once for each chunk of body, and
// once more with an upload size of zero when the request is whole. Just that last call builds the
// HttpRequest and serves it.
MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* uploadData, size_t* uploadSize, void** context) {
    auto* state = static_cast<LocalBackend::State*>(cls);
    auto* conn = static_cast<Connection*>(*context);
    if (!conn) return MHD_NO;
    // An early answer (too long, too large) also ends the wait for this request.
    auto answerNow = [&](const HttpResponse& reply) {
        if (!BeginServing(connection)) return MHD_NO;
        MHD_Result result = Send(connection, reply);
        EndServing(connection);
        return result;
    };
    if (!conn->started) {
        conn->started = true;
        if (conn->uri.size() > MaxUriBytes) return answerNow(HttpResponse::Error(414, "URI too long."));
        // Refuses a declared oversize before any body is read. A chunked upload declares no
        // length, so the received bytes are counted below as well.
        const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
        if (length && std::strtoull(length, nullptr, 10) > state->options.maxBodyBytes) {
            return answerNow(HttpResponse::Error(413, "Request body too large."));
        }
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        // The sum is tested before appending, so the buffer does not grow past maxBodyBytes.
        // Clearing it and setting the flag drops the chunks that follow too.
        if (!conn->tooLarge && conn->body.size() + *uploadSize <= state->options.maxBodyBytes) {
            conn->body.append(uploadData, *uploadSize);
        } else {
            conn->tooLarge = true;
            conn->body.clear();
        }
        *uploadSize = 0;
        return MHD_YES;
    }
    if (conn->tooLarge) return answerNow(HttpResponse::Error(413, "Request body too large."));
    if (!BeginServing(connection)) return MHD_NO;

    HttpRequest request;
    request.method = method ? method : "";
    // The library has already decoded the percent escapes in url, so decoding again here would
    // turn "%2541" into "A". Serve, which receives the raw target, decodes it itself.
    request.path = NormalisePath(url ? url : "");
    size_t q = conn->uri.find('?');
    if (q != std::string::npos) request.query = conn->uri.substr(q + 1);
    request.queryPairs = ParseQuery(request.query);
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* target, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
            auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(target);
            // Headers past the hundredth are ignored. The callback still returns MHD_YES, as
            // MHD_NO would merely stop the iteration.
            if (headers->size() < 100) headers->emplace_back(key ? key : "", value ? value : "");
            return MHD_YES;
        },
        &request.headers);
    request.body = std::move(conn->body);
    const MHD_ConnectionInfo* peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (peer && peer->client_addr && peer->client_addr->sa_family == AF_INET) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(peer->client_addr);
        if (inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) request.clientAddress = text;
    }

    HttpResponse reply;
    try {
        reply = state->Handle(request);
    } catch (const std::exception&) {
        // Nothing thrown while serving may reach the HTTP library's C callback.
        reply = HttpResponse::Error(500, "ServerError");
    }
    // Returning MHD_NO makes the library close the connection without an answer, which is how
    // NoAnswer and AppliedAnswerLost reach the client.
    if (reply.dropConnection) return MHD_NO;
    MHD_Result result = Send(connection, reply);
    // Restarts the deadline for the next request on a kept-alive connection. Leaving it in Serving
    // would exempt the connection from the watchdog.
    EndServing(connection);
    return result;
}

}  // namespace

LocalBackend::LocalBackend(BackendOptions options) : state(std::make_unique<State>(std::move(options))) {}

LocalBackend::~LocalBackend() {
    // Must run before the members are destroyed: the threads use State through a raw pointer, and
    // destroying a joinable std::thread ends the process.
    Stop();
}

// Opens the database, creates the schema, loads fixtures, registers routes and then, if asked,
// starts listening. A second call while the store is open returns true and changes nothing. On
// failure the store is closed again, so Start can be retried.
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
    // Starts from an empty router, so a Start after a Stop does not register the routes twice.
    state->router = Router(state->options.app);
    auto admin = state->store.QueryOne("SELECT value FROM meta WHERE key = 'admin_user'");
    state->config = ServiceConfig{state->options.app,
                                  "",
                                  state->options.adminToken,
                                  state->options.supportCredential,
                                  admin ? std::stoll(admin->Text("value")) : 0,
                                  [s = state.get()] { return s->Now(); },
                                  state->options.onPasswordHash};
    AddAccountRoutes(state->router);
    AddEconomyRoutes(state->router);
    AddSocialRoutes(state->router);
    AddClubhallRoutes(state->router);
    AddProgressionRoutes(state->router);
    AddSeasonRoutes(state->router);
    AddMissionSetRoutes(state->router);
    AddSupportRoutes(state->router);

    // Without listening, no thread or socket is created and Serve is the way in. Readers stay off,
    // so GETs run on the writer too.
    if (!state->options.listen) {
        std::lock_guard lock(state->storeMutex);
        state->config.baseUrl = "http://127.0.0.1:" + std::to_string(state->options.port) + "/";
        return true;
    }
    {
        std::lock_guard lock(state->readerMutex);
        // Each connection to ":memory:" gets a database of its own, so a reader would not see the
        // writer's data. Paths starting with "file:" are left out as well, since such a URI can
        // also name an in-memory database.
        state->readersEnabled =
            state->options.databasePath != ":memory:" && state->options.databasePath.rfind("file:", 0) != 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(state->options.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string cannotListen = "cannot listen on 127.0.0.1 port " + std::to_string(state->options.port);
    int one = 1;
    state->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets a restart bind the port while connections of the previous run are still in
    // TIME_WAIT.
    if (state->listenFd < 0 ||
        ::setsockopt(state->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(state->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state->listenFd, 1024) != 0 || ::pipe2(state->wakePipe, O_CLOEXEC) != 0) {
        state->CloseListener();
        return fail(cannotListen);
    }
    socklen_t length = sizeof address;
    ::getsockname(state->listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    // Read back from the socket because port 0 in the options lets the kernel choose a free one.
    state->port = ntohs(address.sin_port);
    // Stop leaves this true. It must be cleared before the watchdog starts, or that thread would
    // end at once.
    state->stopping = false;
    // One thread per connection, at most maxConnections (the game server alone keeps up to 64
    // open), taken from our own listening socket (AcceptConnections); each request must arrive
    // whole within the request deadline (WatchConnections) and an idle connection is closed after
    // 30 s. The library's own limit only backs ours up: it counts closed connections until its
    // thread has cleaned them up. poll(), not select(): a process full of bots holds more files
    // than select() can wait on.
    state->daemon = MHD_start_daemon(
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL_INTERNAL_THREAD | MHD_USE_NO_LISTEN_SOCKET, 0, nullptr,
        nullptr, &OnRequest, state.get(), MHD_OPTION_URI_LOG_CALLBACK, &OnUri, nullptr,
        MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, nullptr, MHD_OPTION_NOTIFY_CONNECTION, &OnConnection,
        state.get(), MHD_OPTION_CONNECTION_LIMIT, std::max(1u, state->options.maxConnections) + 4096,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, ConnectionMemoryBytes, MHD_OPTION_CONNECTION_TIMEOUT, 30u,
        MHD_OPTION_END);
    if (!state->daemon) {
        state->CloseListener();
        return fail(cannotListen);
    }
    // Set before the thread exists: the acceptor returns as soon as it finds this false.
    state->accepting = true;
    state->acceptor = std::thread([s = state.get()] { s->AcceptConnections(); });
    state->watchdog = std::thread([s = state.get()] { s->WatchConnections(); });

    std::lock_guard lock(state->storeMutex);
    state->config.baseUrl = "http://127.0.0.1:" + std::to_string(state->port) + "/";
    return true;
}

// The order matters: stop the watchdog and delayed faults, stop the acceptor, close the listening
// socket, stop the library, which ends the connection threads, and close the databases last.
// Closing the store earlier would take it away from requests still being served.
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
    if (state->watchdog.joinable()) state->watchdog.join();
    {
        std::lock_guard lock(state->watchMutex);
        state->accepting = false;
    }
    // The acceptor can be blocked in two places, waiting for a slot or in poll, so both the
    // condition variable and the pipe are signalled.
    state->slotFreed.notify_all();
    char wake = 1;
    if (::write(state->wakePipe[1], &wake, 1) < 0) {
        // The acceptor also sees accepting == false at its next wait.
    }
    // Must end before the descriptors it polls are closed and before the daemon it adds
    // connections to is stopped.
    if (state->acceptor.joinable()) state->acceptor.join();
    state->CloseListener();
    MHD_stop_daemon(state->daemon);
    state->daemon = nullptr;
    {
        std::lock_guard lock(state->readerMutex);
        state->readersEnabled = false;
        state->idleReaders.clear();
    }
    state->store.Close();
}

bool LocalBackend::IsRunning() const {
    return state->daemon != nullptr;
}

// Follows the same path as an HTTP request, including recording, faults and access checks, but on
// the caller's thread and without a client address. An empty answer means the store is closed or
// the connection would have been dropped.
ServedAnswer LocalBackend::Serve(const std::string& method, const std::string& target,
                                 const std::vector<std::pair<std::string, std::string>>& headers,
                                 const std::string& body) {
    if (!state->store.IsOpen()) return {};
    if (body.size() > state->options.maxBodyBytes) return {413, ""};
    HttpRequest request;
    request.method = method;
    size_t q = target.find('?');
    // With no '?', q is npos and substr takes the whole target. The query is cut off before
    // decoding, so an encoded "%3F" stays part of the path.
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

// Returns a copy made under the lock, so the caller can walk it while new requests are being
// recorded.
std::vector<RecordedRequest> LocalBackend::RecordedRequests() const {
    std::lock_guard lock(state->sideMutex);
    return {state->recorded.begin(), state->recorded.end()};
}

void LocalBackend::ClearRecordedRequests() {
    std::lock_guard lock(state->sideMutex);
    state->recorded.clear();
}

void LocalBackend::InjectFault(Fault fault) {
    // Requests are matched by their normalised path, so a fault given as "/api/x.json" has to be
    // brought to the same form.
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

// Empty when no row has been stored. It waits for storeMutex like any write, since it reads
// through the writer connection.
std::string LocalBackend::ConstantsText() const {
    std::lock_guard lock(state->storeMutex);
    auto row = state->store.QueryOne("SELECT value FROM meta WHERE key = 'constants'");
    return row ? row->Text("value") : std::string();
}

}  // namespace oudiro::localbackend
