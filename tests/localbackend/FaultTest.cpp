/*
 * Checks how the backend behaves when things go wrong: crowded file descriptors, injected faults,
 * lost answers, repeated and simultaneous requests, and a restart over the same database file.
 * Most tests spend a new player's ten gems on one conversion, which can succeed only once, so the
 * balance and the status together tell a stored answer from a second application. Repeats are
 * recognised by the request key sent with PostKeyed or as a header to Serve. Faults are queued on
 * the backend just before the request they are meant for.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "BackendTestClient.h"

namespace oudiro::localbackend::test {
namespace {

// How long the stand-in keeps a request key with its answer: a day.
constexpr int64_t RequestKeysKeptMs = 24 * 60 * 60 * 1000;

// A process with many bots keeps more than FD_SETSIZE files open; the backend's sockets then get
// numbers select() cannot wait on.
TEST(LocalBackendFaults, ServesWhileTheProcessHoldsOverAThousandFiles) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The limit belongs to the whole process, so the old value is put back at the end for the
    // tests that follow.
    const rlimit saved = limit;
    const rlim_t wanted = 1400;
    // An ordinary process cannot raise its soft limit past the hard one, so the test is skipped
    // where 1400 is out of reach.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) GTEST_SKIP() << "hard file limit too low";
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    std::vector<int> held;
    const int devNull = open("/dev/null", O_RDONLY);
    ASSERT_GE(devNull, 0);
    // dup() returns the lowest free number, so 1100 copies use up everything below 1024, the usual
    // FD_SETSIZE, and later sockets get higher numbers. The limit of 1400 leaves some 300 for the
    // backend and its client.
    while (held.size() < 1100) {
        const int fd = dup(devNull);
        if (fd < 0) break;
        held.push_back(fd);
    }
    ASSERT_EQ(held.size(), 1100u);
    {
        // The inner block ends the backend while the files are still held, so its whole life is
        // spent on high descriptor numbers.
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
    // Drops the registration and log-in, so that the first recorded request is the first
    // conversion, as checked at the end.
    b.backend->ClearRecordedRequests();
    Json convert{{"gemtocoin", "/api/trix/gemtocoin/1/"}};
    const std::string path = "api/trix/convert-gem-to-coin/";

    // The third value is how many requests the fault applies to. The fault names the path without
    // ".json", though the request is sent with it.
    b.backend->InjectFault({"POST", path, 1, FaultKind::NoAnswer});
    // Status 0 is how the client reports that no HTTP answer came.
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
    // Still ten gems after three error answers: these kinds of fault replace the handling of the
    // request instead of following it.
    EXPECT_EQ(b.Gems(me), 10);

    // Applied, answer lost: the client's resend with the same request key gets the answer, applied
    // once.
    b.backend->InjectFault({"POST", path, 1, FaultKind::AppliedAnswerLost});
    // The client sees the same status 0 as with NoAnswer, but this time the gems are gone.
    EXPECT_EQ(b.PostKeyed(path + ".json", convert, token, "lost-answer").status, 0);
    EXPECT_EQ(b.Gems(me), 0);
    // Only the stored answer can give 200 here; applied anew, the conversion would be refused
    // because no gems are left.
    Reply resent = b.PostKeyed(path + ".json", convert, token, "lost-answer");
    EXPECT_EQ(resent.status, 200);
    EXPECT_EQ(b.Coins(me), 2000);

    // Two requests are each held back 50 ms, well within the 2000 ms that TestBackend allows. Only
    // their success is checked, not the time taken.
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
    // The log-in just above is the last request, and its password must not show in the recorded
    // body.
    EXPECT_EQ(recorded.back().body.find("secret-faulty"), std::string::npos);
    for (const auto& request : recorded) {
        for (const auto& [name, value] : request.headers) {
            // The player's token went out in request headers, so every recorded header value is
            // searched for it.
            EXPECT_EQ(value.find(token), std::string::npos) << name;
        }
    }
}

TEST(LocalBackendFaults, APostIsAppliedOncePerRequestKeyForADayAcrossARestart) {
    // The process id and the time in the name keep separate runs from sharing a database.
    auto folder = std::filesystem::temp_directory_path() /
                  ("oudiro-keys-" + std::to_string(::getpid()) + "-" + std::to_string(std::time(nullptr)));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "backend.sqlite").string();
    int64_t me = 0;
    std::string token;
    Json convert{{"gemtocoin", "/api/trix/gemtocoin/1/"}};
    const std::string path = "api/trix/convert-gem-to-coin/.json";
    // Declared outside both blocks, because the second backend's answer is compared with the one
    // the first gave.
    Reply first;
    {
        TestBackend b(file);
        ASSERT_TRUE(b.started) << b.error;
        token = b.NewPlayer("repeater", &me);
        first = b.PostKeyed(path, convert, token, "k-1");
        EXPECT_EQ(first.status, 200);
        // Resends answer from the stored key, the same answer however often they come.
        for (int i = 0; i < 3; ++i) {
            Reply again = b.PostKeyed(path, convert, token, "k-1");
            EXPECT_EQ(again.status, first.status);
            EXPECT_EQ(again.body, first.body);
        }
        EXPECT_EQ(b.Coins(me), 2000);
        // The same key on another request, or on no key at all, is not a repeat.
        EXPECT_EQ(b.PostKeyed(path, {{"gemtocoin", "/api/trix/gemtocoin/2/"}}, token, "k-1").status, 422);
        EXPECT_EQ(b.PostKeyed(path, convert, token, std::string(256, 'k')).status, 400);
        EXPECT_EQ(b.Post(path, convert, token).status, 400) << "a new request: the gems are spent";
        EXPECT_EQ(b.Coins(me), 2000);
    }
    {
        // A restart over the same file keeps the key with its answer.
        TestBackend b(file);
        ASSERT_TRUE(b.started) << b.error;
        // Each TestBackend starts its clock at the same value, so the key's age is exactly what is
        // added here: 86,399,999 ms, one short of a day. The step of 2 below makes it 86,400,001.
        b.now += RequestKeysKeptMs - 1;
        Reply afterRestart = b.PostKeyed(path, convert, token, "k-1");
        EXPECT_EQ(afterRestart.status, 200);
        EXPECT_EQ(afterRestart.body, first.body);
        EXPECT_EQ(b.Coins(me), 2000);
        // Past a day the key is forgotten: the same request is applied anew (and refused).
        b.now += 2;
        // The 400 is the proof: a remembered key would have answered 200 again, while a fresh
        // attempt finds no gems.
        EXPECT_EQ(b.PostKeyed(path, convert, token, "k-1").status, 400);
        // The store keeps no answer in the clear: a log-in's token is sealed with its key.
        Reply login = b.PostKeyed(
            "api/account/api-token-auth/.json",
            {{"username", "repeater"}, {"password", "secret-repeater"}, {"app", "trix"}}, "", "log-in-1");
        ASSERT_EQ(login.status, 200);
        const std::string issued = login.json()["token"];
        Reply repeat = b.PostKeyed(
            "api/account/api-token-auth/.json",
            {{"username", "repeater"}, {"password", "secret-repeater"}, {"app", "trix"}}, "", "log-in-1");
        EXPECT_EQ(repeat.json()["token"], issued);
        // Another log-in is a new request with a token of its own.
        Reply later = b.PostKeyed(
            "api/account/api-token-auth/.json",
            {{"username", "repeater"}, {"password", "secret-repeater"}, {"app", "trix"}}, "", "log-in-2");
        EXPECT_NE(later.json()["token"], issued);
        // The service is stopped before its database file is read from outside as raw bytes.
        b.backend->Stop();
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes.find(issued), std::string::npos);
    }
    // Comes after the block, when the backend that used the file has been destroyed.
    std::filesystem::remove_all(folder);
}

TEST(LocalBackendFaults, IdenticalKeyedPostsInFlightTogetherApplyOnce) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t me = 0;
    std::string token = b.NewPlayer("together", &me);
    const std::string body = Json{{"gemtocoin", "/api/trix/gemtocoin/1/"}}.dump();
    const std::vector<std::pair<std::string, std::string>> headers = {{"Authorization", "token " + token},
                                                                      {"Idempotency-Key", "together-1"}};
    // Sized in advance: each thread writes to its own element by reference, so the vector must not
    // grow while they run.
    std::vector<ServedAnswer> answers(8);
    std::vector<std::thread> senders;
    for (auto& answer : answers) {
        // Serve is called directly, without HTTP, so the path has its leading slash and the
        // headers are passed by hand. Body and headers are shared but only read.
        senders.emplace_back(
            [&] { answer = b.backend->Serve("POST", "/api/trix/convert-gem-to-coin/.json", headers, body); });
    }
    // All threads must have ended before their answers are read.
    for (auto& sender : senders) sender.join();
    for (const auto& answer : answers) {
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, answers.front().body);
    }
    // A second application would show as a 400 in one of the answers above; the balance confirms
    // that the one conversion took place.
    EXPECT_EQ(b.Coins(me), 2000);
    EXPECT_EQ(b.Gems(me), 0);
}

TEST(LocalBackendFaults, MissionProgressCountsARequestKeyOnce) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t me = 0;
    std::string token = b.NewPlayer("progress", &me);
    Reply missions =
        b.Get("api/trix/user-missions/.json?user_id=" + std::to_string(me) + "&user_level=1", token);
    ASSERT_EQ(missions.status, 200);
    std::string url = missions.json()[1]["url"];
    // The id is the last part of a URL that ends in a slash. The search starts at size - 2 to pass
    // over that slash: in "/a/57/" it finds index 2, the rest is "57/", and stoll stops at the
    // slash and gives 57.
    int64_t userMission = std::stoll(url.substr(url.rfind('/', url.size() - 2) + 1));
    // The extra braces make progresses a list with one entry.
    Json progress{{"user_id", me},
                  {"progresses", {{{"mission_id", userMission}, {"increment_progress_by", 1}}}}};
    // Four posts under two different keys, so the mission moves by 2 and not by 4. The repeats are
    // answered 201 as well, so the sender cannot tell them apart.
    for (const char* key : {"end-of-match-1", "end-of-match-1", "end-of-match-1", "end-of-match-2"})
        EXPECT_EQ(b.PostKeyed("api/trix/mission-progresses/.json", progress, AdminToken, key).status, 201);
    Reply after =
        b.Get("api/trix/user-missions/.json?user_id=" + std::to_string(me) + "&user_level=1", token);
    EXPECT_EQ(after.json()[1]["progress"], 2);
}

TEST(LocalBackendFaults, ControlEndpointAndConstantsSwitch) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    std::string token = b.NewPlayer("controller");
    // A player's token may not inject faults; the same request with the administrator's token is
    // accepted next.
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
    // The fault was posted without a count and covers this one request; the next read of the
    // constants succeeds.
    EXPECT_EQ(b.Get("api/trix/constants/", token).status, 500);
    std::string text = R"({"USER_DAILY_REWARD_AMOUNT": 1, "VERSION_VENUES": 7})";
    // Sent with Call because the text must go out as it stands; Send would parse and rewrite it.
    // The next line expects the same bytes back, spaces included.
    EXPECT_EQ(Call("PUT", b.Url("_control/constants"), AdminToken, text).status, 200);
    EXPECT_EQ(b.Get("api/trix/constants/", token).body, text);
    // The same switch from inside the process, without a request.
    b.backend->SetConstantsText("{}");
    EXPECT_EQ(b.backend->ConstantsText(), "{}");
    Reply recorded = b.Get("_control/requests", AdminToken);
    ASSERT_EQ(recorded.status, 200);
    EXPECT_TRUE(recorded.json().is_array());
}

}  // namespace
}  // namespace oudiro::localbackend::test
