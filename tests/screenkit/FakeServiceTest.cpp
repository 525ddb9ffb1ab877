/*
 * Checks the answer modes shared by the fakes, first on the friend service and then on the HTTP
 * backend. A mode is set on the answers object and holds for the calls that follow, until another
 * is set. Tests measure the delay in engine frames between asking and hearing, so they do not
 * depend on real time. The backend test sends its requests through the real APIRequestProvider,
 * which adds a frame of its own before the scripted delay.
 */
#include <gtest/gtest.h>

#include "cloud/APIRequestProvider.h"
#include "support/FakeBackend.h"
#include "support/FakeFriendService.h"
#include "support/ScreenTest.h"

namespace oudiro::testsupport {
namespace {

class FakeServiceTest : public ScreenTest {
protected:
    FakeFriendService service;
    // The same object seen through its interface: requests go through friends, while the script
    // and the data are set on service.
    IFriendService& friends = service;
};

TEST_F(FakeServiceTest, TasksAnswerAtOnceLaterNeverOrFailing) {
    struct Case {
        const char* name;
        std::function<void(FakeAnswers&)> mode;
        int framesToAnswer;  // -1: never
        bool success;
    };
    const std::vector<Case> cases = {
        {"now", [](FakeAnswers& a) { a.AnswerNow(); }, 0, true},
        {"three frames later", [](FakeAnswers& a) { a.AnswerLater(3); }, 3, true},
        {"never", [](FakeAnswers& a) { a.AnswerNever(); }, -1, false},
        {"failing on the next frame", [](FakeAnswers& a) { a.Fail("offline"); }, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.mode(service.answers);
        auto task = friends.Add(7);
        const std::uint64_t asked = engine.FrameCount();
        // Read before any frame is stepped, since this is what tells an answer inside the call
        // from one that came on a later frame.
        bool finishedDuringCall = task->isFinished;
        // The return value is ignored because the unanswered case is expected to run out of its
        // one virtual second.
        StepUntil([&] { return task->isFinished; }, 1.0);
        if (c.framesToAnswer < 0) {
            EXPECT_FALSE(task->isFinished);
            continue;
        }
        EXPECT_EQ(finishedDuringCall, c.framesToAnswer == 0);
        ASSERT_TRUE(task->isFinished);
        EXPECT_EQ(engine.FrameCount() - asked, static_cast<std::uint64_t>(c.framesToAnswer));
        EXPECT_EQ(task->isSuccessful, c.success);
        if (c.success) {
            EXPECT_EQ(task->response->userID(), 7);
        } else {
            EXPECT_EQ(task->error, "offline");
        }
    }
    // One service is used for all four cases, so its counts add up, and the task from the "never"
    // case stays open.
    EXPECT_EQ(service.answers.CallCount("Add"), 4u);
    EXPECT_EQ(service.answers.Unanswered(), 1u);  // the never one
}

TEST_F(FakeServiceTest, CachedListFetchesTheTestsDataLater) {
    service.friends = {MakeFriend(3, "Sami"), MakeFriend(4, "Lina")};
    service.answers.AnswerLater(2);
    // The IDs come from the cached list, and before the first fetch there is none to read.
    EXPECT_THROW(friends.GetFriendUserIDs(), std::runtime_error);
    std::shared_ptr<FriendList> got;
    friends.AllFriends().Fetch([&](const std::shared_ptr<FriendList>& list) { got = list; },
                               FetchStyle::FetchNow);
    // FetchNow starts the request at once but does not skip the scripted delay of two frames.
    EXPECT_FALSE(got);
    ASSERT_TRUE(StepUntil([&] { return got != nullptr; }, 1.0));
    EXPECT_EQ(got->size(), 2u);
    EXPECT_EQ(friends.GetFriendUserIDs(), (std::vector<std::int32_t>{3, 4}));

    service.answers.Fail();
    // Starts as true, so the final false proves that the callback ran and reported the failure.
    bool accepted = true;
    friends.HandleFriendRequest(got->front(), false, [&](bool ok) { accepted = ok; });
    Step(2);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(service.friends.size(), 2u);  // a failed answer changes nothing
}

TEST_F(FakeServiceTest, LaterAnswersEndWithTheFake) {
    bool answered = false;
    {
        // Destroying the answers object drops what it still had to deliver. The flag lives outside
        // the block, and four frames outlast the two-frame delay.
        FakeAnswers answers;
        answers.AnswerLater(2);
        answers.Answer("Gone", [&](bool, const std::string&) { answered = true; });
    }
    Step(4);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

// The real request path over the scripted backend: answers at once, later, never, or lost.
TEST_F(FakeServiceTest, BackendAnswersRequestsByRouteAndTiming) {
    auto backend = std::make_shared<FakeBackend>();
    backend->Route(HttpMethod::Get, "/api/v1/venues", 200, R"({"id":3})");
    // Both routes fit a request for venues/9. The later one has to win, which shows as a failure;
    // the first would have answered with 200.
    backend->Route(HttpMethod::Get, "/api/v1/venues/9", 503, "{}");
    APIRequestProvider provider(backend);
    provider.CurrentAPIServerUrl = "http://backend.test/";
    // Left off so that the plain http address reaches the backend unchanged, as the last check
    // expects.
    provider.ForceHttps = false;
    struct Case {
        const char* name;
        std::function<void(FakeAnswers&)> mode;
        const char* url;
        // Counted from the request and including the frame in which it is sent: AnswerLater(4)
        // gives 1 + 4 = 5, and a lost request 1 + 1 = 2.
        int frames;  // -1: never
        bool success;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"now", [](FakeAnswers& a) { a.AnswerNow(); }, "api/v1/venues", 1, true, R"({"id":3})"},
        {"later", [](FakeAnswers& a) { a.AnswerLater(4); }, "api/v1/venues", 5, true, R"({"id":3})"},
        {"the latest matching route", [](FakeAnswers& a) { a.AnswerNow(); }, "api/v1/venues/9", 1, false, ""},
        {"unrouted", [](FakeAnswers& a) { a.AnswerNow(); }, "api/v1/other", 1, false, ""},
        {"lost", [](FakeAnswers& a) { a.Fail(); }, "api/v1/venues", 2, false, ""},
        {"never", [](FakeAnswers& a) { a.AnswerNever(); }, "api/v1/venues", -1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the request is made; all cases share one backend, so the mode of the last
        // case would otherwise still apply.
        c.mode(backend->answers);
        std::optional<APIResponse> got;
        auto request = provider.Get(c.url);
        request->ContinueWithUntyped([&](const APIResponse& r) { got = r; });
        const std::uint64_t asked = engine.FrameCount();
        StepUntil([&] { return got.has_value(); }, 1.0);
        if (c.frames < 0) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        // Sent by the pump in the first frame, answered as the mode says.
        EXPECT_LE(engine.FrameCount() - asked, static_cast<std::uint64_t>(c.frames) + 1);
        // Together the two bounds allow one frame of slack: the "later" case may end 5 or 6 frames
        // after asking, but not sooner.
        EXPECT_GE(engine.FrameCount() - asked, static_cast<std::uint64_t>(c.frames));
        EXPECT_EQ(got->isSuccess, c.success);
        if (c.success) {
            EXPECT_EQ(got->ResponseText, c.text);
        }
    }
    // Requests are recorded when sent, so the lost, unrouted and unanswered ones count too.
    ASSERT_EQ(backend->SentRequests().size(), cases.size());
    // The provider joins the base address and the path and appends ".json"; the routes above are
    // written without that ending.
    EXPECT_EQ(backend->SentRequests()[0].url, "http://backend.test/api/v1/venues.json");
}

}  // namespace
}  // namespace oudiro::testsupport
