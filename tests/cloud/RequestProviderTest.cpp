/*
 * Drives APIRequestProvider through a scripted HTTP client and checks what goes out, what
 * listeners see and what is logged or saved. A call such as Get or Post only queues a request;
 * stepping the engine's frames sends it, a later frame notices the answer, and the listeners run
 * then. So a test scripts its answers in the order the requests go out, steps frames and
 * afterwards reads the client's sent list. The last two tests need no engine: they check how the
 * address of a saved POST is packed into a file name and unpacked for a replay.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "ProviderFixture.h"
#include "TestRecords.h"
#include "cloud/SavedAPIRequests.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"

namespace oudiro {
namespace {

using test::LogCapture;
using test::Venue;

// GoogleTest builds a new fixture for each test, so retry counts, flags and scripted answers set
// on the shared members do not leak from one test into the next.
class RequestProviderTest : public test::ProviderFixture {};

// One row holds the answers the client gives, in order, and the outcome expected. A nullopt answer
// is a send that got no reply; sends counts the first try plus the resends, so two retries allow
// up to three.
struct RetryCase {
    const char* name;
    int retries;
    std::vector<std::optional<HttpResponse>> answers;
    std::size_t sends;
    bool success;
    int status;
    std::string reason;
};

// A missing answer, a 408 and a 504 are resent until the retries are used up, while a 500 is final
// at once. When the retries run out, the last answer decides the result: the row 504, 408, 504
// ends with status 504 and the reason from its last body. A request whose last try got no answer
// reports 503 and NoInternet.
TEST_F(RequestProviderTest, ResendsOnlyWithoutAnswerOr408Or504) {
    const std::vector<RetryCase> cases = {
        {"no answer twice then 200",
         2,
         {std::nullopt, std::nullopt, FakeHttpClient::Reply(200, "{}")},
         3,
         true,
         200,
         "{}"},
        {"no answer three times", 2, {std::nullopt, std::nullopt, std::nullopt}, 3, false, 503, "NoInternet"},
        {"504 after the last retry",
         2,
         {FakeHttpClient::Reply(504), FakeHttpClient::Reply(408),
          FakeHttpClient::Reply(504, R"({"e":"late"})")},
         3,
         false,
         504,
         "late"},
        {"500 at once", 2, {FakeHttpClient::Reply(500, R"({"e":"boom"})")}, 1, false, 500, "boom"},
        {"no retries", 0, {std::nullopt}, 1, false, 503, "NoInternet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client and provider per row let the sent list and FinishedRequests start from
        // zero; the fixture's frames drive this provider as well.
        auto client = std::make_shared<FakeHttpClient>();
        APIRequestProvider p(client);
        p.CurrentAPIServerUrl = "https://backend.test/";
        p.NumberOfRetries = c.retries;
        for (const auto& a : c.answers) client->Script(a);
        int calls = 0;
        std::optional<APIResponse> seen;
        auto request = p.Get("api/trix/venue/");
        request->ContinueWith([&](const APIResponse& r) {
            ++calls;
            seen = r;
        });
        // Resends wait 1 s and then 2 s of the frame clock (0.1 s a frame).
        Frames(static_cast<int>(c.answers.size()) + 35);
        // With three answers, 38 frames have run, or 3.8 s, which covers the 3 s of pauses plus
        // the frames spent on sending and noticing.
        EXPECT_EQ(client->sent.size(), c.sends);
        for (const auto& s : client->sent)
            EXPECT_EQ(s.request.url, "https://backend.test/api/trix/venue/.json");
        // An ASSERT, because seen is empty when no listener ran and the checks below dereference
        // it. One call also shows that the listener hears the final outcome and not each failed
        // try.
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(seen->isSuccess, c.success);
        EXPECT_EQ(seen->StatusCode, c.status);
        EXPECT_EQ(seen->GetFailureReason(), c.reason);
        // Resends belong to the same request, so three sends still count as one finished request.
        EXPECT_EQ(p.FinishedRequests, 1);
    }
}

// Matches the name exactly, including case, and returns the first hit. A missing header gives an
// empty string, which the next test uses to show that a GET carries no key.
std::string HeaderOf(const HttpRequestSpec& spec, const std::string& name) {
    for (const auto& [key, value] : spec.headers)
        if (key == name) return value;
    return {};
}

// The key lets a server recognise a resend as the same POST, so it must stay the same over all
// tries of one request and differ between requests. Four missing answers are scripted: one for the
// first send and three for the resends.
TEST_F(RequestProviderTest, ResendsWaitAGrowingPauseOnTheFrameClockAndReuseThePostsKey) {
    provider.NumberOfRetries = 3;
    for (int i = 0; i < 4; ++i) http->Script(std::nullopt);
    auto post = provider.Post("api/trix/end-game/");
    EXPECT_TRUE(http->sent.empty());  // never during the call that makes it
    // The frame of each send; the session steps 0.1 s a frame.
    std::vector<int> sentAt;
    // Stepping a single frame at a time dates each send exactly. With pauses of 10, 20 and 40
    // frames and one frame to notice each failure, the fourth send falls near frame 74, so the
    // limit of 100 ends a failing run without cutting a good one short.
    for (int frame = 1; frame <= 100 && sentAt.size() < 4; ++frame) {
        Frames(1);
        while (sentAt.size() < http->sent.size()) sentAt.push_back(frame);
    }
    ASSERT_EQ(sentAt.size(), 4u);
    EXPECT_EQ(sentAt[0], 1);
    // Each failure is noticed one frame after its send; the pause after it is 1 s, 2 s, 4 s.
    const float pauses[] = {1.0f, 2.0f, 4.0f};
    for (size_t i = 1; i < sentAt.size(); ++i) {
        // The extra 1 takes off the frame in which the failure is noticed: sends at frames 1 and
        // 12 give 12 - 1 - 1 = 10, and the first pause accepts 9 to 11. The slack of one frame
        // absorbs rounding when 0.1 s steps are added up.
        const int frames = sentAt[i] - sentAt[i - 1] - 1;
        EXPECT_GE(frames, static_cast<int>(pauses[i - 1] * 10) - 1) << "resend " << i;
        EXPECT_LE(frames, static_cast<int>(pauses[i - 1] * 10) + 1) << "resend " << i;
    }
    const std::string key = HeaderOf(http->sent[0].request, "Idempotency-Key");
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key, post->RequestKey());
    for (const auto& attempt : http->sent) EXPECT_EQ(HeaderOf(attempt.request, "Idempotency-Key"), key);

    // Another POST has a key of its own; other methods carry none.
    auto second = provider.Post("api/trix/end-game/");
    // Made after the second POST and sent after it, so the two land at indexes 4 and 5, behind the
    // four tries of the first POST.
    provider.Get("api/trix/venue/");
    http->Script(FakeHttpClient::Reply(200, "{}"));
    http->Script(FakeHttpClient::Reply(200, "{}"));
    Frames(2);
    ASSERT_EQ(http->sent.size(), 6u);
    EXPECT_NE(HeaderOf(http->sent[4].request, "Idempotency-Key"), key);
    EXPECT_EQ(HeaderOf(http->sent[4].request, "Idempotency-Key"), second->RequestKey());
    EXPECT_EQ(HeaderOf(http->sent[5].request, "Idempotency-Key"), "");
}

TEST_F(RequestProviderTest, ARequestWaitingOutItsPauseIsQueuedAndCancelledWithTheQueue) {
    provider.NumberOfRetries = 2;
    http->Script(std::nullopt);
    int calls = 0;
    provider.Post("api/trix/end-game/")->ContinueWith([&](const APIResponse&) { ++calls; });
    // The first frame sends and the second notices the failure. The request is now in its 1 s
    // pause with nothing on the wire, and must still count as outgoing.
    Frames(2);
    EXPECT_EQ(provider.OutgoingRequests(), 1);
    // The second argument is the one that covers waiting requests: with the first one false, the
    // request is dropped all the same.
    provider.CancelRequests(false, true);
    EXPECT_EQ(provider.OutgoingRequests(), 0);
    // 4 s is well past the 1 s pause, so a resend that survived the cancel would show up as a
    // second send.
    Frames(40);
    EXPECT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(calls, 0);
}

// The expected text is the complete address on the wire, once base URL, suffix and query have been
// put together.
struct UrlCase {
    const char* name;
    std::string apiUrl;
    bool noJson;
    std::vector<std::pair<std::string, std::string>> query;
    bool forceHttps;
    std::string expected;
};

// A relative address gets the base URL in front, and .json goes at the end of the path, before the
// query. The suffix is appended as it is, so season/7 becomes season/7.json while venue/ becomes
// venue/.json. An address that already ends in .json gets no second one, and NoJson leaves it out.
TEST_F(RequestProviderTest, WireUrl) {
    const std::vector<UrlCase> cases = {
        {"relative with query",
         "api/trix/venue/",
         false,
         {{"version", "2"}},
         true,
         "https://backend.test/api/trix/venue/.json?version=2"},
        {"season without closing slash",
         CloudUrls::Season(CloudUrls::App::Trix, 7),
         false,
         {},
         true,
         "https://backend.test/api/trix/season/7.json"},
        {"already .json",
         "api/trix/constants/.json",
         false,
         {},
         true,
         "https://backend.test/api/trix/constants/.json"},
        {"NoJson", "account/logout/", true, {}, true, "https://backend.test/account/logout/"},
        {"escaped value and second pair",
         "api/account/user/",
         false,
         {{"username", "a&b c"}, {"page_size", "1000"}},
         true,
         "https://backend.test/api/account/user/.json?username=a%26b%20c&page_size=1000"},
        {"absolute record URL gets .json too",
         "https://backend.test/api/trix/venue/5/",
         false,
         {},
         true,
         "https://backend.test/api/trix/venue/5/.json"},
        {"plain http forced to https",
         "http://backend.test/api/trix/venue/5/",
         false,
         {},
         true,
         "https://backend.test/api/trix/venue/5/.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        provider.ForceHttps = c.forceHttps;
        auto request = provider.Get(c.apiUrl);
        // Nothing is sent before the next frame, so the suffix and the query can still be changed
        // after Get has returned.
        if (c.noJson) request->NoJson();
        for (const auto& [k, v] : c.query) request->AddPostfix(k, v);
        http->Script(FakeHttpClient::Reply(200, "{}"));
        Frames(1);
        EXPECT_EQ(LastSent().url, c.expected);
    }
}

struct RefusalCase {
    const char* name;
    std::string url;
};

TEST_F(RequestProviderTest, RecordUrlOfAnotherHostIsRefusedWithoutARequest) {
    provider.NumberOfRetries = 2;
    const std::vector<RefusalCase> cases = {
        {"another host", "https://evil.test/api/trix/venue/5/"},
        {"another port", "https://backend.test:8443/api/trix/venue/5/"},
        {"plain http kept when not forced", "http://backend.test/api/trix/venue/5/"},
        {"user information", "https://backend.test@evil.test/api/"},
        {"host with a suffix", "https://backend.test.evil.test/api/"},
    };
    provider.ForceHttps = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::optional<APIResponse> seen;
        auto request = provider.Get(c.url, "secret-token");
        request->ContinueWith([&](const APIResponse& r) { seen = r; });
        // Two retries are allowed, yet the listener must have its answer within three frames. The
        // first retry pause alone would take ten, so a refusal is not resent.
        Frames(3);
        EXPECT_TRUE(http->sent.empty());
        ASSERT_TRUE(seen);
        EXPECT_FALSE(seen->isSuccess);
        EXPECT_EQ(seen->ResponseText, "NoInternet");
        EXPECT_TRUE(log.Contains("Refused a request to a host other than the backend"));
        // The refusal is logged, but the token given to the request must not appear with it.
        EXPECT_FALSE(log.Contains("secret-token"));
    }
}

TEST_F(RequestProviderTest, HeadersAndBodyInInsertionOrder) {
    auto request = provider.Get("api/trix/venue/", "tok123");
    request->AddPayloadParameter("zeta", 1);
    request->AddPayloadParameter("alpha", "two");
    request->AddAppPaylodParameter();
    // The app parameter can be added once; a second call throws, and the body checked below still
    // holds a single app entry, filled from the fixture's CurrentApp.
    EXPECT_THROW(request->AddAppPaylodParameter(), std::invalid_argument);
    Frames(1);
    const auto& sent = LastSent();
    EXPECT_EQ(sent.method, HttpMethod::Get);
    // Compared as exact text, because order and indentation are part of the check: a JSON object
    // that sorts its keys would put alpha before zeta.
    EXPECT_EQ(sent.body, "{\n  \"zeta\": 1,\n  \"alpha\": \"two\",\n  \"app\": \"trix\"\n}");
    const std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/json"},
                                                                      {"Authorization", "token tok123"}};
    EXPECT_EQ(sent.headers, headers);

    // Without payload parameters the body is empty rather than {}, and without a token the
    // Authorization header is left out instead of being sent blank.
    provider.Delete("api/v2/account/friend/3/");
    Frames(1);
    EXPECT_TRUE(LastSent().body.empty());
    const std::vector<std::pair<std::string, std::string>> noToken = {{"Content-Type", "application/json"}};
    EXPECT_EQ(LastSent().headers, noToken);
}

TEST_F(RequestProviderTest, FollowUpFromAListenerGoesOutInTheSamePass) {
    http->Script(FakeHttpClient::Reply(200, "{}"));
    std::shared_ptr<APIRequest> followUp;
    // The listener calls back into the provider while answers are being handed out, so the queue
    // must accept a new request at that moment.
    provider.Get("api/trix/constants/")->ContinueWith([&](const APIResponse&) {
        followUp = provider.Get("api/trix/venue/");
    });
    Frames(1);
    ASSERT_EQ(http->sent.size(), 1u);
    Frames(1);  // the answer is noticed and the follow-up sent in this one pass
    ASSERT_TRUE(followUp);
    EXPECT_EQ(http->sent.size(), 2u);
}

// Counts the polls of the client it passes everything on to.
class CountingHttpClient final : public IHttpClient {
public:
    explicit CountingHttpClient(std::shared_ptr<FakeHttpClient> inner) : inner(std::move(inner)) {}
    HttpRequestId Send(HttpRequestSpec request, HttpCompletion onComplete,
                       HttpUploadProgress onUploadProgress) override {
        return inner->Send(std::move(request), std::move(onComplete), std::move(onUploadProgress));
    }
    void Abort(HttpRequestId id) override { inner->Abort(id); }
    void Poll() override {
        ++polls;
        inner->Poll();
    }
    std::size_t PendingCount() const override { return inner->PendingCount(); }
    int polls = 0;

private:
    // The test keeps its own pointer to the same fake and scripts the answers there.
    std::shared_ptr<FakeHttpClient> inner;
};

TEST_F(RequestProviderTest, ProvidersSharingAClientPollItOnceAFrameAndEachGetsItsAnswer) {
    auto fake = std::make_shared<FakeHttpClient>();
    auto client = std::make_shared<CountingHttpClient>(fake);
    std::vector<std::unique_ptr<APIRequestProvider>> providers;
    std::vector<std::string> answers(3);
    for (int i = 0; i < 3; ++i) {
        fake->Script(FakeHttpClient::Reply(200, "{\"n\":" + std::to_string(i) + "}"));
        providers.push_back(std::make_unique<APIRequestProvider>(client));
        providers.back()->CurrentAPIServerUrl = "https://backend.test/";
        // The listener runs in a later frame, when the loop variable is gone, so i is captured by
        // value; answers outlives the requests and is captured by reference.
        providers.back()->Get("api/trix/venue/")->ContinueWith([&answers, i](const APIResponse& r) {
            answers[i] = r.ResponseText;
        });
    }
    // One poll a frame while requests are out (the fake answers at the second), none once all are
    // answered: idle providers leave the frame update.
    Frames(3);
    // If each provider polled for itself, these two frames would count up to six polls.
    EXPECT_EQ(client->polls, 2);
    EXPECT_EQ(answers, (std::vector<std::string>{R"({"n":0})", R"({"n":1})", R"({"n":2})"}));
    fake->Script(FakeHttpClient::Reply(200, "{\"n\":3}"));
    providers[1]->Get("api/trix/venue/")->ContinueWith([&answers](const APIResponse& r) {
        answers[1] = r.ResponseText;
    });
    Frames(3);
    // Two more on top of the first two: a provider that had gone idle is pumped again as soon as
    // it has a new request.
    EXPECT_EQ(client->polls, 4);
    EXPECT_EQ(answers[1], R"({"n":3})");
}

TEST_F(RequestProviderTest, ListenersAreContainedAndCancelInsideAListenerIsSafe) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) http->Script(FakeHttpClient::Reply(200, "{}"));
    std::vector<std::string> calls;
    auto a = provider.Get("api/a/");
    auto b = provider.Get("api/b/");
    auto c = provider.Get("api/c/");
    a->ContinueWith([&](const APIResponse&) {
        calls.push_back("a1");
        // The exception is logged and must not keep the next listener of the same request from
        // running.
        throw std::runtime_error("listener broke");
    });
    a->ContinueWith([&](const APIResponse&) {
        calls.push_back("a2");
        // Cancels from inside the dispatch. Answers are scripted for b and c too, yet their
        // listeners must not run after this, so the provider has to tolerate its requests being
        // dropped while it is handing out answers.
        provider.CancelRequests(true, true);
    });
    b->ContinueWith([&](const APIResponse&) { calls.push_back("b"); });
    c->ContinueWith([&](const APIResponse&) { calls.push_back("c"); });
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_EQ(provider.PendingRequests(), 0u);
}

TEST_F(RequestProviderTest, CancelledAndOrphanedRequestsCallNoListener) {
    int calls = 0;
    auto queued = provider.Get("api/queued/");
    queued->ContinueWith([&](const APIResponse&) { ++calls; });
    queued->Cancel();

    // Goes to the first request that is really sent, which is the finished one, because the queued
    // one was cancelled before any frame ran.
    http->Script(FakeHttpClient::Reply(200, "{}"));
    auto finished = provider.Get("api/finished/");
    finished->ContinueWith([&] { ++calls; });

    auto& view = session.engine.GetScene().CreateObject("view");
    auto orphan = provider.Get<Venue>("api/orphan/");  // answered once its view is gone
    // Passing the view ties the listener to that object's life: once the view is destroyed, the
    // callback is dropped, as it might otherwise use a view that no longer exists.
    orphan->ContinueWith(&view, [&](TypedAPIResponse<Venue>&) { ++calls; });

    auto inFlight = provider.Get("api/in-flight/");  // no answer: it stays in flight
    inFlight->ContinueWith([&] { ++calls; });

    Frames(1);
    // The order is finished, orphan, inFlight at indexes 0, 1 and 2, and the lines below rely on
    // it.
    EXPECT_EQ(http->sent.size(), 3u);  // the cancelled one never went out
    finished->Cancel();                // answered at the next poll, cancelled before dispatch
    view.Destroy();
    Frames(1);  // the view is gone at the end of this frame
    inFlight->Cancel();
    // Cancelling a request that is already on the wire also aborts it at the client, besides
    // silencing its listeners.
    EXPECT_TRUE(http->sent[2].aborted);
    http->Answer(http->sent[1].id, FakeHttpClient::Reply(200, "{}"));
    Frames(3);
    EXPECT_EQ(calls, 0);
    // Neither a cancelled request nor one whose listener lost its object is counted as finished.
    EXPECT_EQ(provider.FinishedRequests, 0);
}

TEST_F(RequestProviderTest, TypedListenersShareOneResponseAndTasksGetTheirTexts) {
    http->Script(FakeHttpClient::Reply(200, R"({"id":5,"name":"Cairo"})"));
    auto request = provider.Get<Venue>("api/trix/venue/5/");
    std::shared_ptr<Venue> first, second;
    request->ContinueWith([&](TypedAPIResponse<Venue>& r) { first = r.Read(); });
    request->ContinueWithAction([&](bool ok, std::shared_ptr<Venue> v) {
        EXPECT_TRUE(ok);
        second = v;
    });
    auto task = request->GetTask();
    // Asking again returns the same task, so several callers can wait on one request.
    EXPECT_EQ(task, request->GetTask());
    Frames(2);
    ASSERT_TRUE(first);
    // Compares pointers, not venue fields. The listeners and the task get one shared object, so a
    // change made through one of them is seen by the others.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(task->isSuccessful);
    EXPECT_EQ(task->response, first);

    http->Script(FakeHttpClient::Reply(400, R"({"detail":"Bad venue"})"));
    auto failing = provider.Get<Venue>("api/trix/venue/6/");
    auto plain = Task<std::shared_ptr<Venue>>::Create();
    failing->ContinueWith(plain);
    auto apiTask = failing->GetTask();
    Frames(2);
    // The plain task receives the raw body as its error, while the API task holds a parsed error
    // that offers just the detail text.
    EXPECT_EQ(plain->error, R"({"detail":"Bad venue"})");
    ASSERT_TRUE(apiTask->apiError);
    EXPECT_EQ(apiTask->apiError->fullError(), "Bad venue");
}

TEST_F(RequestProviderTest, LogLinesMaskSecretsAndFollowTheLogType) {
    LogCapture log;
    provider.logType = APIRequestProvider::LogType::All;
    http->Script(FakeHttpClient::Reply(200, R"({"token":"t-123","user":"ann"})"));
    auto request = provider.Post("api/account/api-token-auth/", "header-token");
    request->AddPayloadParameter("username", "ann");
    request->AddPayloadParameter("password", "hunter2");
    http->Script(FakeHttpClient::Reply(200, "{}"));
    provider.Get("api/trix/venue/");
    Frames(2);
    // The three secrets come from different places: the payload, the body of the answer and the
    // Authorization header. Each could reach the log by its own way.
    EXPECT_FALSE(log.Contains("hunter2"));
    EXPECT_FALSE(log.Contains("t-123"));
    EXPECT_FALSE(log.Contains("header-token"));
    // The payload is logged on one line: its line breaks are dropped but the indent stays, hence
    // the double spaces. The key password stays readable and its value is replaced by asterisks.
    EXPECT_TRUE(
        log.Contains("<color=grey>[Post]</color> "
                     "<color=white>https://backend.test/api/account/api-token-auth/.json</color> | {  "
                     "\"username\": \"ann\",  \"password\": \"********\"}"));
    EXPECT_TRUE(log.Contains("<color=white>https://backend.test/api/trix/venue/.json</color> | [None]"));
    EXPECT_TRUE(
        log.Contains("<color=lime>[Post]</color> https://backend.test/api/account/api-token-auth/.json | "
                     "(Status Code: OK)"));

    // Drops the lines logged under All, so the checks below judge FailedResponses alone.
    log.lines.clear();
    provider.logType = APIRequestProvider::LogType::FailedResponses;
    http->Script(FakeHttpClient::Reply(201, "{}"));  // fails by the method rule only
    provider.Get("api/quiet/");
    http->Script(std::nullopt);
    provider.Get("api/lost/");
    Frames(2);
    // A 201 does not count as success for a GET, yet this log type stays silent about it; the lost
    // answer is reported, with Null Response in place of a status.
    EXPECT_FALSE(log.Contains("api/quiet/"));
    EXPECT_TRUE(
        log.Contains("<color=orange>[Get]</color> https://backend.test/api/lost/.json | (Status Code: Null "
                     "Response) | Payload: "));
}

// Reading the endpoint works from the current base URL, so assigning the URL by hand changes it
// too. The comparison ignores case, as the upper-case address shows.
TEST_F(RequestProviderTest, EndpointFollowsTheBaseUrl) {
    provider.CurrentEndpoint(APIEndpoint::Production);
    EXPECT_EQ(provider.CurrentAPIServerUrl, APIRequestProvider::ProductionServerUrl);
    provider.CurrentAPIServerUrl = "HTTPS://API.OUDIRO.NET/";
    EXPECT_EQ(provider.CurrentEndpoint(), APIEndpoint::Production);
    provider.CurrentEndpoint(APIEndpoint::Staging);
    EXPECT_EQ(provider.CurrentEndpoint(), APIEndpoint::Staging);
}

TEST_F(RequestProviderTest, RedirectModeSavesPostsAndTheReplaySendsThem) {
    namespace fs = std::filesystem;
    provider.redirectPostRequestsToFile = true;
    int calls = 0;
    for (int i = 0; i < 2; ++i) {
        auto post = provider.Post("api/trix/end-game/");
        post->AddPayloadParameter("venue", i);
        post->AddPayloadParameter("password", "hunter2");
        post->AddPostfix("app", "trix");
        post->AddPostfix("version", "1.0.2");
        post->ContinueWith([&] { ++calls; });
    }
    // A GET made in redirect mode is not sent in this frame, and the two sends counted after the
    // replay show that it does not go out later either.
    provider.Get("api/trix/venue/");
    Frames(1);
    EXPECT_TRUE(http->sent.empty());
    EXPECT_EQ(calls, 0);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(BaseAPIRequest::GetSavedAPIRequestsDirectory(false)))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    // Same second: the second name carries (2); they differ only there when the clock did not tick.
    EXPECT_EQ(names[0].rfind("api.trix.end-game.---app=trix&version=1.0.2|", 0), 0u);
    EXPECT_TRUE(names[0].ends_with(".api"));
    if (names[0].substr(0, names[0].size() - 4) == names[1].substr(0, names[0].size() - 4)) {
        EXPECT_TRUE(names[1].ends_with("(2).api"));
    }
    {
        std::ifstream in(fs::path(BaseAPIRequest::GetSavedAPIRequestsDirectory(false)) / names[0]);
        std::stringstream text;
        text << in.rdbuf();
        // The password must not reach the disk in readable form, while ordinary parameters are
        // kept for the replay.
        EXPECT_EQ(text.str().find("hunter2"), std::string::npos);
        // The number is left out of the search, because either of the two posts may be the first
        // name in the list.
        EXPECT_NE(text.str().find("\"venue\": "), std::string::npos);
    }

    // The replay posts through this same provider, so redirection has to be off before it starts.
    provider.redirectPostRequestsToFile = false;
    http->Script(FakeHttpClient::Reply(200, "{}"));
    http->Script(FakeHttpClient::Reply(400, R"({"e":"no"})"));
    // Returns how many saved requests it sent; their outcomes are known only after the frames
    // below.
    EXPECT_EQ(SavedAPIRequests::Replay(provider, "server-token"), 2);
    Frames(3);
    ASSERT_EQ(http->sent.size(), 2u);
    EXPECT_EQ(LastSent().url, "https://backend.test/api/trix/end-game/.json?app=trix&version=1.0.2");
    // Equal to a default-constructed iterator, which is the end, means the folder is empty. Both
    // files have left it: the one answered with 200 is gone, and the one answered with 400 is the
    // single entry in the failed folder.
    EXPECT_EQ(fs::directory_iterator(BaseAPIRequest::GetSavedAPIRequestsDirectory(false)),
              fs::directory_iterator());
    EXPECT_EQ(std::distance(fs::directory_iterator(BaseAPIRequest::GetFailedAPIRequestsDirectory(false)),
                            fs::directory_iterator()),
              1);
}

// The path and query of a row are compared only when its file name is accepted; refused rows leave
// them empty.
struct NameCase {
    const char* name;
    std::string file;
    bool accepted;
    std::string path;
    std::string query;
};

TEST(SavedAPIRequestsTest, AQueryComesBackExactlyAsItWasSaved) {
    for (const std::string query : {"?version=1.0.2", "?a=x/y&b=%2E.%25&c=~", "?v=1|2"}) {
        SCOPED_TRACE(query);
        const std::string name =
            SavedAPIRequests::EncodeFileNamePart("api/trix/end-game/", query) + "|12-20-2026 13-05-07.api";
        EXPECT_EQ(name.find('/'), std::string::npos);
        // First and last bar are the same one, so the name holds just the separator before the
        // time; a bar inside the query must have been escaped.
        EXPECT_EQ(name.find('|'), name.rfind('|'));
        auto target = SavedAPIRequests::DecodeFileName(name);
        if (query.find('|') != std::string::npos) {
            EXPECT_FALSE(target.has_value()) << "a bar is not a character a replay sends";
            continue;
        }
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->path, "api/trix/end-game/");
        // The decoded query comes without its leading question mark, so that is cut from the
        // original before comparing.
        EXPECT_EQ(target->query, query.substr(1));
    }
}

// In the path part dots turn back into slashes, and --- starts the query, whose own dots stay.
// What follows the bar, such as the time or (2), does not affect the target. Escapes are undone
// once: %2520 becomes %20, where a second pass would turn it into a space.
TEST(SavedAPIRequestsTest, ReplayAcceptsOnlyRelativeApiPaths) {
    const std::vector<NameCase> cases = {
        {"plain", "api.trix.end-game.|12-20-2026 13-05-07.api", true, "api/trix/end-game/", ""},
        {"query restored", "api.trix.mission-progress.---app=trix|12-20-2026 13-05-07(2).api", true,
         "api/trix/mission-progress/", "app=trix"},
        {"no bar", "api.trix.end-game..api", false, "", ""},
        {"not under api", "account.logout.|x.api", false, "", ""},
        {"dot dot", "api.....etc.passwd|x.api", false, "", ""},
        {"scheme", "https:..evil.test.api.|x.api", false, "", ""},
        {"other characters", "api.trix.end game.|x.api", false, "", ""},
        {"not .api", "api.trix.end-game.|x.txt", false, "", ""},
        {"dots of a query stay", "api.trix.constants.---version=1.0.2&app=trix|x.api", true,
         "api/trix/constants/", "version=1.0.2&app=trix"},
        {"escaped slash and percent", "api.trix.end-game.---next=a%2Fb&v=%2520|x.api", true,
         "api/trix/end-game/", "next=a/b&v=%20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = SavedAPIRequests::DecodeFileName(c.file);
        ASSERT_EQ(target.has_value(), c.accepted);
        // A refused name has no target to read, so the row ends here.
        if (!target) continue;
        EXPECT_EQ(target->path, c.path);
        EXPECT_EQ(target->query, c.query);
    }
}

}  // namespace
}  // namespace oudiro
