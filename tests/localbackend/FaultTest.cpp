#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "BackendTestClient.h"

namespace oudiro::localbackend::test {
namespace {

// A process with many bots keeps more than FD_SETSIZE files open; the backend's sockets then get
// numbers select() cannot wait on.
TEST(LocalBackendFaults, ServesWhileTheProcessHoldsOverAThousandFiles) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit saved = limit;
    const rlim_t wanted = 1400;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) GTEST_SKIP() << "hard file limit too low";
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    std::vector<int> held;
    const int devNull = open("/dev/null", O_RDONLY);
    ASSERT_GE(devNull, 0);
    while (held.size() < 1100) {
        const int fd = dup(devNull);
        if (fd < 0) break;
        held.push_back(fd);
    }
    ASSERT_EQ(held.size(), 1100u);
    {
        TestBackend b;
        ASSERT_TRUE(b.started) << b.error;
        std::string token = b.NewPlayer("crowded");
        EXPECT_FALSE(token.empty());
    }
    for (int fd : held) close(fd);
    close(devNull);
    setrlimit(RLIMIT_NOFILE, &saved);
}

TEST(LocalBackendFaults, InjectedFaultsAndTheRecorder) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t me = 0;
    std::string token = b.NewPlayer("faulty", &me);
    b.backend->ClearRecordedRequests();
    Json convert{{"gemtocoin", "/api/trix/gemtocoin/1/"}};
    const std::string path = "api/trix/convert-gem-to-coin/";

    b.backend->InjectFault({"POST", path, 1, FaultKind::NoAnswer});
    EXPECT_EQ(b.Post(path + ".json", convert, token).status, 0);
    EXPECT_EQ(b.Gems(me), 10) << "no answer: nothing applied";

    b.backend->InjectFault({"POST", path, 1, FaultKind::Status, 503});
    Reply unavailable = b.Post(path + ".json", convert, token);
    EXPECT_EQ(unavailable.status, 503);
    EXPECT_TRUE(unavailable.json().is_object());

    b.backend->InjectFault({"POST", path, 1, FaultKind::EmptyBody, 502});
    Reply empty = b.Post(path + ".json", convert, token);
    EXPECT_EQ(empty.status, 502);
    EXPECT_TRUE(empty.body.empty());

    b.backend->InjectFault({"POST", path, 1, FaultKind::NonJsonBody, 500});
    Reply html = b.Post(path + ".json", convert, token);
    EXPECT_EQ(html.status, 500);
    EXPECT_TRUE(html.json().is_discarded());
    EXPECT_EQ(b.Gems(me), 10);

    // Applied, answer lost: the client's resend within the window gets the answer, applied once.
    b.backend->InjectFault({"POST", path, 1, FaultKind::AppliedAnswerLost});
    EXPECT_EQ(b.Post(path + ".json", convert, token).status, 0);
    EXPECT_EQ(b.Gems(me), 0);
    Reply resent = b.Post(path + ".json", convert, token);
    EXPECT_EQ(resent.status, 200);
    EXPECT_EQ(b.Coins(me), 2000);

    b.backend->InjectFault({"GET", "api/trix/venue", 2, FaultKind::Delay, 0, 50});
    EXPECT_EQ(b.Get("api/trix/venue/.json", token).status, 200);
    EXPECT_EQ(b.Get("api/trix/venue/.json", token).status, 200);

    // The recorder keeps method, path, query and body; secrets are masked.
    b.Post("api/account/api-token-auth/.json",
           {{"username", "faulty"}, {"password", "secret-faulty"}, {"app", "trix"}});
    auto recorded = b.backend->RecordedRequests();
    ASSERT_GE(recorded.size(), 8u);
    EXPECT_EQ(recorded.front().method, "POST");
    EXPECT_EQ(recorded.front().path, path);
    EXPECT_EQ(recorded.back().body.find("secret-faulty"), std::string::npos);
    for (const auto& request : recorded) {
        for (const auto& [name, value] : request.headers) {
            EXPECT_EQ(value.find(token), std::string::npos) << name;
        }
    }
}

TEST(LocalBackendFaults, RepeatedPostIsAppliedOnceWithinTheWindow) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t me = 0;
    std::string token = b.NewPlayer("repeater", &me);
    Json convert{{"gemtocoin", "/api/trix/gemtocoin/1/"}};
    EXPECT_EQ(b.Post("api/trix/convert-gem-to-coin/.json", convert, token).status, 200);
    EXPECT_EQ(b.Post("api/trix/convert-gem-to-coin/.json", convert, token).status, 200);
    EXPECT_EQ(b.Coins(me), 2000);
    EXPECT_EQ(b.Gems(me), 0);
    // Past the window the same body is a new request: now refused, as the gems are spent.
    b.now += 3001;
    EXPECT_EQ(b.Post("api/trix/convert-gem-to-coin/.json", convert, token).status, 400);
    EXPECT_EQ(b.Coins(me), 2000);
}

TEST(LocalBackendFaults, ControlEndpointAndConstantsSwitch) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    std::string token = b.NewPlayer("controller");
    EXPECT_EQ(
        b.Post("_control/faults",
               {{"method", "GET"}, {"path", "api/trix/constants/"}, {"kind", "status"}, {"status", 500}},
               token)
            .status,
        403);
    EXPECT_EQ(
        b.Post("_control/faults",
               {{"method", "GET"}, {"path", "/api/trix/constants/"}, {"kind", "status"}, {"status", 500}},
               AdminToken)
            .status,
        201);
    EXPECT_EQ(b.Get("api/trix/constants/", token).status, 500);
    std::string text = R"({"USER_DAILY_REWARD_AMOUNT": 1, "VERSION_VENUES": 7})";
    EXPECT_EQ(Call("PUT", b.Url("_control/constants"), AdminToken, text).status, 200);
    EXPECT_EQ(b.Get("api/trix/constants/", token).body, text);
    b.backend->SetConstantsText("{}");
    EXPECT_EQ(b.backend->ConstantsText(), "{}");
    Reply recorded = b.Get("_control/requests", AdminToken);
    ASSERT_EQ(recorded.status, 200);
    EXPECT_TRUE(recorded.json().is_array());
}

}  // namespace
}  // namespace oudiro::localbackend::test
