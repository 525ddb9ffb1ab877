/*
 * Sends requests through the provider, or the bare curl client, over loopback and compares what
 * arrives with what was asked for. LocalBackend gives parsed records with the token masked, while
 * WireRecorder shows the body text and token as sent. The tests send, pump the engine or poll the
 * client until callbacks have set a flag, and only then read the results. The last part follows a
 * versioned venue list from constants to cache file, shares the file with a second process, and
 * then raises the version.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../support/LoopbackCloud.h"
#include "../support/RealTimeFrames.h"
#include "SecondProcess.h"
#include "WireRecorder.h"
#include "cloud/APIRequestProvider.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/CurlHttpClient.h"
#include "engine/HeadlessSession.h"
#include "engine/VirtualClock.h"
#include "localbackend/LocalBackend.h"

namespace oudiro {
namespace {

using localbackend::LocalBackend;
using localbackend::RecordedRequest;
using testsupport::MakeBackendProvider;
using testsupport::PumpUntil;

constexpr const char* AdminToken = "cloud-test-administrators-token";

// Matches the whole path, so "api/trix/venue/" does not count "api/trix/venue/1/". The size of the
// result tells whether a fetch went to the backend or was answered from a copy.
std::vector<RecordedRequest> RequestsTo(const LocalBackend& backend, const std::string& path) {
    std::vector<RecordedRequest> out;
    for (const auto& r : backend.RecordedRequests())
        if (r.path == path) out.push_back(r);
    return out;
}

// HTTP header names ignore case, hence strcasecmp. The first match wins, and "(none)" lets a test
// assert with a plain comparison that a header is absent.
std::string Header(const RecordedRequest& r, const std::string& name) {
    for (const auto& [k, v] : r.headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return "(none)";
}

// Members are destroyed in reverse order, so the provider goes first, then the backend, and the
// session with its engine last.
class LocalBackendTest : public ::testing::Test {
protected:
    HeadlessSession session{0.1};
    // The backend must be given the same token that the tests send with their requests.
    LocalBackend backend{[] {
        localbackend::BackendOptions options;
        options.adminToken = AdminToken;
        return options;
    }()};
    std::unique_ptr<APIRequestProvider> provider;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.Start(&error)) << error;
        // Made after Start, because the provider is built from the base URL of the running
        // backend.
        provider = MakeBackendProvider(backend.BaseUrl());
    }
};

TEST_F(LocalBackendTest, EachMethodArrivesWithItsPathQueryBodyAndHeaders) {
    struct Case {
        HttpMethod method;
        std::string path;
        std::string wireMethod;
    };
    const std::vector<Case> cases = {
        {HttpMethod::Get, "api/trix/venue/", "GET"},
        {HttpMethod::Post, "api/trix/venue/", "POST"},
        {HttpMethod::Put, "api/account/user/3/", "PUT"},
        {HttpMethod::Patch, "api/trix/venue/1/", "PATCH"},
        {HttpMethod::Delete, "api/v2/account/friend/9/", "DELETE"},
    };
    int finished = 0;
    for (const auto& c : cases) {
        auto request = provider->EnqueueRequest(c.method, c.path, AdminToken);
        // The ampersand has to arrive as %26; sent bare, it would split the query into username=a
        // and a second parameter b.
        request->AddPostfix("username", "a&b");
        request->AddPayloadParameter("zeta", 1);
        request->AddPayloadParameter("alpha", "two");
        request->ContinueWith([&] { ++finished; });
    }
    // The 5 is the number of cases. A case added to the table needs a higher count here, or the
    // pump can end before the last exchange has finished.
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return finished == 5; }));
    const auto recorded = backend.RecordedRequests();
    ASSERT_EQ(recorded.size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wireMethod);
        // The exchanges run side by side, so they may arrive in any order.
        auto it = std::find_if(recorded.begin(), recorded.end(),
                               [&](const auto& r) { return r.method == c.wireMethod; });
        // Stops the test before the iterator is dereferenced when no request with this method
        // arrived.
        ASSERT_NE(it, recorded.end());
        EXPECT_EQ(it->path, c.path);
        EXPECT_EQ(it->query, "username=a%26b");
        // The recorder rewrites bodies with sorted keys; the key order is checked on the raw wire below.
        EXPECT_EQ(nlohmann::json::parse(it->body), nlohmann::json::parse(R"({"zeta":1,"alpha":"two"})"));
        EXPECT_EQ(Header(*it, "Content-Type"), "application/json");
        EXPECT_EQ(Header(*it, "Authorization"), "********");  // present, and masked by the recorder
        EXPECT_EQ(Header(*it, "Accept"), "(none)");
    }
}

TEST(WireRecorderTest, BodiesKeepTheirKeyOrderAndTheTokenHeaderIsExact) {
    HeadlessSession session(0.1);
    test::WireRecorder wire;
    ASSERT_TRUE(wire.Running());
    auto provider = MakeBackendProvider(wire.BaseUrl());
    int finished = 0;
    for (HttpMethod method :
         {HttpMethod::Get, HttpMethod::Post, HttpMethod::Put, HttpMethod::Patch, HttpMethod::Delete}) {
        auto request = provider->EnqueueRequest(method, "api/trix/end-game/", "tok-1");
        // Neither zeta before alpha nor y before b is alphabetical, so a step that sorted keys
        // would change the body text expected below.
        request->AddPayloadParameter("zeta", 1);
        request->AddPayloadParameter("alpha", CloudJson::object({{"y", 1}, {"b", 2}}));
        request->ContinueWith([&] { ++finished; });
    }
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return finished == 5; }));
    auto requests = wire.Requests();
    ASSERT_EQ(requests.size(), 5u);
    std::vector<std::string> methods;
    for (const auto& r : requests) methods.push_back(r.method);
    // Arrival order is not fixed, so the methods are sorted and compared as a set of five.
    std::sort(methods.begin(), methods.end());
    EXPECT_EQ(methods, (std::vector<std::string>{"DELETE", "GET", "PATCH", "POST", "PUT"}));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].method);
        // The raw path has a leading slash and a .json ending, neither of which appears in the
        // paths LocalBackend records.
        EXPECT_EQ(requests[i].path, "/api/trix/end-game/.json");
        // The body is indented by two spaces and is expected for all five methods, GET and DELETE
        // included.
        EXPECT_EQ(requests[i].body, "{\n  \"zeta\": 1,\n  \"alpha\": {\n    \"y\": 1,\n    \"b\": 2\n  }\n}");
        EXPECT_EQ(requests[i].Header("Authorization"), "token tok-1");
        EXPECT_EQ(requests[i].Header("Content-Type"), "application/json");
        // libcurl sends an Accept header by default and can add Expect for larger bodies, so both
        // have to be suppressed for these checks to hold.
        EXPECT_FALSE(requests[i].HasHeader("Accept"));
        EXPECT_FALSE(requests[i].HasHeader("Expect"));
    }
}

TEST(WireRecorderTest, UploadProgressIsDeliveredFromPoll) {
    test::WireRecorder wire;
    ASSERT_TRUE(wire.Running());
    CurlHttpClient client;
    // The body is 40000 bytes long, the number that both progress values must reach at the end.
    HttpRequestSpec spec{HttpMethod::Post, wire.BaseUrl() + "upload", {}, std::string(40000, 'x'), false};
    std::int64_t lastSent = 0, total = 0;
    std::optional<HttpResponse> answer;
    bool done = false;
    client.Send(
        spec,
        [&](HttpRequestId, const std::optional<HttpResponse>& r) {
            answer = r;
            done = true;
        },
        [&](std::int64_t sent, std::int64_t all) {
            // Only the latest report is kept, so the test does not depend on how many progress
            // calls are made.
            lastSent = sent;
            total = all;
        });
    // No engine runs here, so the loop itself must call Poll. Up to 5000 turns with a sleep of at
    // least 1 ms give the exchange about five seconds or more, and the cap keeps a lost answer
    // from hanging the test.
    for (int i = 0; i < 5000 && !done; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->statusCode, 200);
    EXPECT_EQ(answer->statusText, "OK");
    EXPECT_EQ(total, 40000);
    EXPECT_EQ(lastSent, 40000);
    // A finished exchange must no longer count as pending.
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(LocalBackendTest, RecordUrlsAreFollowedOnlyToTheBackend) {
    std::optional<APIResponse> own, foreign;
    const std::string base = backend.BaseUrl();
    // A port next to the backend's own, for example 8081 when it listens on 8080. After 65535
    // there is no higher port, so 1 is used instead.
    const std::string otherPort =
        "http://127.0.0.1:" + std::to_string(backend.Port() == 65535 ? 1 : backend.Port() + 1) + "/";
    provider->Get(base + "api/trix/venue/1/", AdminToken)->ContinueWith([&](const APIResponse& r) {
        own = r;
    });
    provider->Get(otherPort + "api/trix/venue/1/", AdminToken)->ContinueWith([&](const APIResponse& r) {
        foreign = r;
    });
    // The port is right but the host is spelled as a name, and that is not accepted as the
    // backend's URL. The request has no callback, so only the record below can show that it was
    // not sent.
    provider->Get("http://localhost:" + std::to_string(backend.Port()) + "/api/trix/venue/2/", AdminToken);
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return own && foreign; }));
    // These extra frames give the localhost request time to show up, if it were sent, before the
    // record is read.
    for (int i = 0; i < 20; ++i) session.engine.Tick();
    ASSERT_FALSE(foreign->isSuccess);
    EXPECT_EQ(foreign->ResponseText, "NoInternet");
    const auto recorded = backend.RecordedRequests();
    ASSERT_EQ(recorded.size(), 1u);  // only the backend's own record URL went out
    EXPECT_EQ(recorded[0].path, "api/trix/venue/1/");
}

TEST_F(LocalBackendTest, AStalledExchangeEndsAtTheTotalTimeOut) {
    const auto saved = HttpClientSettings::totalTimeout;
    // The setting is static and shared with the other tests, so the old value is kept for putting
    // back.
    HttpClientSettings::totalTimeout = std::chrono::milliseconds(200);
    // The answer is held back for 5000 ms against a limit of 200 ms, so the time-out comes long
    // before it.
    backend.InjectFault({.method = "GET",
                         .path = "api/trix/venue/",
                         .kind = localbackend::FaultKind::Delay,
                         .delayMs = 5000});
    std::optional<APIResponse> seen;
    provider->Get(CloudUrls::Venue(CloudUrls::App::Trix), AdminToken)
        ->ContinueWith([&](const APIResponse& r) { seen = r; });
    const bool ended = PumpUntil(session.engine, [&] { return seen.has_value(); });
    // Restored before the assertion, since a failing ASSERT_TRUE returns from the test and would
    // leave the short limit in force.
    HttpClientSettings::totalTimeout = saved;
    ASSERT_TRUE(ended);
    EXPECT_EQ(seen->ResponseText, "NoInternet");
}

// ---- versioned copies across processes ----

using Document = CloudJson;

// A missing key and a value that is not an integer both read as version 0: 5 gives 5, while the
// string "5" gives 0.
std::int32_t VersionOf(const Document& constants, std::string_view key) {
    auto it = constants.find(std::string(key));
    return it != constants.end() && it->is_number_integer() ? it->get<std::int32_t>() : 0;
}

// The constants, the versions table and the venue list of one client, fetched through a provider.
struct VenueClient {
    // Member order matters: versions is built from constants, and venues is tied to versions in
    // the constructor. The fetch delegates capture this, so a client must stay at its address
    // while they can run.
    APIRequestProvider& provider;
    CloudCachedObject<Document> constants{
        false, [this](auto done) { Get(CloudUrls::Constants(CloudUrls::App::Trix), done); }};
    CloudCachedVersions versions{false, constants,
                                 std::function<std::int32_t(const Document&, std::string_view)>(&VersionOf)};
    CloudCachedObject<Document> venues{
        false, [this](auto done) { Get(CloudUrls::Venue(CloudUrls::App::Trix), done); }};

    explicit VenueClient(APIRequestProvider& p) : provider(p) {
        // Ties the venue list to its version in the constants, which also names its file: version
        // 5 is stored as Cache_Venues_5.
        venues.EnableVersionCaching(&versions, VersionedCloudModel::Venues);
    }
    // The completion is copied into the callback because the answer comes after this call has
    // returned. On failure it gets null, whatever value came along.
    void Get(const std::string& path, CloudCachedObject<Document>::Completion done) {
        provider.Get<Document>(path, AdminToken)
            ->ContinueWithAction(
                [done](bool ok, std::shared_ptr<Document> value) { done(ok, ok ? value : nullptr); });
    }
};

// The products version stays at 1, so only the venues version differs between two texts.
std::string ConstantsWithVenueVersion(int version) {
    return CloudJson({{"VERSION_VENUES", version}, {"VERSION_PRODUCTS", 1}}).dump();
}

// Run by the test below in a second process: the copy the first process wrote answers the fetch.
TEST(CloudSecondProcess, ReusesTheVersionedCopy) {
    const char* folder = std::getenv("OUDIRO_CLOUD_TEST_FOLDER");
    const char* base = std::getenv("OUDIRO_CLOUD_TEST_BASE");
    // A plain run of the suite sets neither variable, so there is no backend or folder to work
    // with and the test skips instead of failing.
    if (!folder || !base) GTEST_SKIP() << "run by VersionedCopyIsWrittenReusedByASecondProcessAndReplaced";
    EngineOptions options;
    options.clock = std::make_unique<VirtualClock>(0.1);
    // Must be the first process's folder, as that is where the copy lies.
    options.dataFolder = std::filesystem::path(folder);
    Engine engine(std::move(options));
    auto provider = MakeBackendProvider(base);
    VenueClient client(*provider);
    client.venues.Fetch(FetchStyle::Cached);
    // An error ends the wait as well, so a failed fetch shows up in the checks below without using
    // up the pump's time.
    ASSERT_TRUE(PumpUntil(engine, [&] { return client.venues.hasValue() || client.venues.hasError(); }));
    // A value alone would not prove reuse, since a download gives one too; this flag tells the two
    // apart.
    EXPECT_TRUE(client.venues.IsLoadedFromFileCache);
    EXPECT_EQ(client.venues.CurrentVersion, 5);
}

TEST_F(LocalBackendTest, VersionedCopyIsWrittenReusedByASecondProcessAndReplaced) {
    namespace fs = std::filesystem;
    // Set before the first fetch, because the version read from the constants decides the file
    // name.
    backend.SetConstantsText(ConstantsWithVenueVersion(5));
    VenueClient client(*provider);
    client.venues.Fetch(FetchStyle::Cached);
    ASSERT_TRUE(
        PumpUntil(session.engine, [&] { return client.venues.hasValue() || client.venues.hasError(); }));
    ASSERT_TRUE(client.venues.hasValue());
    EXPECT_TRUE(fs::exists(session.dataFolder / "Cache_Venues_5"));
    // The baseline: one download by this process. The second process must not add to it.
    EXPECT_EQ(RequestsTo(backend, "api/trix/venue/").size(), 1u);

    // A second process over the same data folder.
    EXPECT_EQ(test::RunTestInSecondProcess("CloudSecondProcess.ReusesTheVersionedCopy",
                                           {"OUDIRO_CLOUD_TEST_FOLDER=" + session.dataFolder.string(),
                                            "OUDIRO_CLOUD_TEST_BASE=" + backend.BaseUrl()}),
              0);
    EXPECT_EQ(RequestsTo(backend, "api/trix/venue/").size(), 1u);  // the copy answered
    // One request from each process: the second one still reads the constants, to learn which
    // version its copy must have.
    EXPECT_EQ(RequestsTo(backend, "api/trix/constants/").size(), 2u);

    // The version rises: the update pass refetches and replaces the copy.
    backend.SetConstantsText(ConstantsWithVenueVersion(6));
    bool checked = false;
    // The order is constants, then versions, then the check. Checking before versions has been
    // fetched again would compare the list with the old version 5.
    client.constants.Fetch(
        [&](const auto&) {
            client.versions.Fetch(FetchStyle::FetchNow);
            checked = client.venues.CheckForUpdates();
        },
        FetchStyle::FetchNow);
    // checked only says that the callback ran and may have started a download, so the pump also
    // waits until the venues are no longer fetching.
    ASSERT_TRUE(PumpUntil(session.engine, [&] { return checked && !client.venues.isFetching(); }));
    EXPECT_EQ(client.venues.CurrentVersion, 6);
    EXPECT_TRUE(fs::exists(session.dataFolder / "Cache_Venues_6"));
    EXPECT_FALSE(fs::exists(session.dataFolder / "Cache_Venues_5"));
    // The second download is the one caused by the step from version 5 to 6.
    EXPECT_EQ(RequestsTo(backend, "api/trix/venue/").size(), 2u);
}

}  // namespace
}  // namespace oudiro
