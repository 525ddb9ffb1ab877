/*
 * Drives FriendService through friend lists, requests, answers, removal and search, in both the
 * older and the current record format, checking what is sent and what the cached list holds
 * afterwards. The backend tests start an operation, run frames until its task or callback reports
 * the end, then look at the recorded requests, switching players to see both sides of a
 * friendship. FriendBodies looks at the URL and body handed to the HTTP client instead, and the
 * last test converts records without any request.
 */
#include <gtest/gtest.h>

#include "../ProviderFixture.h"
#include "SocialFixture.h"
#include "cloud/social/FriendService.h"

namespace oudiro::test {
namespace {

// The provider is made in SetUp, after the member services would be: build them on demand.
class FriendsOnBackend : public SocialFixture {
protected:
    std::unique_ptr<FriendService> service;
    void SetUp() override {
        SocialFixture::SetUp();
        service = std::make_unique<FriendService>(*provider, me);
        // The older format is the starting point for these tests; those about the current format
        // switch it off.
        service->useLegacyFriends(true);
    }
    // Returns null when the fetch fails, so callers check the result before using the list.
    std::shared_ptr<FriendList> FetchFriends() {
        bool done = false;
        std::shared_ptr<FriendList> got;
        CloudCachedObject<FriendList>::Callback onFriends([&](const std::shared_ptr<FriendList>& list) {
            got = list;
            done = true;
        });
        service->AllFriends().Fetch(onFriends, FetchStyle::FetchNow);
        // The callback writes to locals of this function, so it has to run before the function
        // returns; the pump waits for that.
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return got;
    }
    // True only means that the task ended. A refused request finishes too, so tests check
    // isSuccessful separately.
    template <class T>
    bool Wait(const std::shared_ptr<Task<T>>& task) {
        return PumpUntil([&] { return task->isFinished; });
    }
};

TEST_F(FriendsOnBackend, PageSizeIsTheLargerOfPerPageAndTheProfilesFriendCount) {
    auto layla = Register("layla2");
    SignIn(layla);
    struct Case {
        std::int32_t friendsCount;
        std::string query;
    };
    // The page is never smaller than 50 and grows with the friend count, so that one page can hold
    // the whole list: 120 stays 120, 3 is raised to 50, and 50 sits on the boundary.
    for (const Case& c : {Case{120, "page_size=120&has_trix_profile=True&app=trix"},
                          Case{3, "page_size=50&has_trix_profile=True&app=trix"},
                          Case{50, "page_size=50&has_trix_profile=True&app=trix"}}) {
        // Cleared for each case, so that the count below covers this fetch alone.
        backend.ClearRecordedRequests();
        me.profile.friendsCount = c.friendsCount;
        ASSERT_TRUE(FetchFriends());
        auto sent = Recorded("api/v2/account/friend/");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "GET");
        EXPECT_EQ(sent[0].query, c.query) << c.friendsCount;
    }
}

TEST_F(FriendsOnBackend, LegacyRequestAcceptAndRejectFollowTheFriendships) {
    auto ali = Register("alia");
    auto hind = Register("hind");
    auto zaid = Register("zaid");
    SignIn(ali);
    // Loads the still empty list first, so that the checks after each Add show the service
    // updating a list it already holds.
    ASSERT_TRUE(FetchFriends());
    EXPECT_TRUE(service->AllFriends().value()->empty());

    backend.ClearRecordedRequests();
    auto toHind = service->Add(hind.id);
    ASSERT_TRUE(Wait(toHind));
    ASSERT_TRUE(toHind->isSuccessful) << toHind->error;
    auto added = Recorded("api/v2/account/friend/");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].method, "POST");
    EXPECT_EQ(added[0].query, "app=trix");
    // The older format names the friend by user URL; the current one sends the bare number. Both
    // sides are nlohmann::json, so key order plays no part here.
    EXPECT_EQ(
        nlohmann::json::parse(added[0].body),
        nlohmann::json({{"friend", backend.BaseUrl() + "api/account/user/" + std::to_string(hind.id) + "/"},
                        {"app", "trix"}}));
    const auto& hindFriend = toHind->response;
    EXPECT_EQ(hindFriend->userID(), hind.id);
    EXPECT_EQ(hindFriend->userName(), "hind");
    // Ali is the one who asked, so he sees Waiting; Hind later sees the same friendship as
    // Pending.
    EXPECT_EQ(hindFriend->status(), FriendStatus::Waiting);
    EXPECT_GT(hindFriend->friendID, 0);
    ASSERT_EQ(service->AllFriends().value()->size(), 1u);
    // Nothing was fetched since the Add: the service itself put the friend into its list, and the
    // equal pointers show it is the very object the task returned.
    EXPECT_EQ(service->AllFriends().value()->front(), hindFriend);

    auto toZaid = service->Add(zaid.id);
    ASSERT_TRUE(Wait(toZaid));
    // Zaid was added last and comes first, so the service puts new friends at the front.
    EXPECT_EQ(service->GetFriendUserIDs(), (std::vector<std::int32_t>{zaid.id, hind.id}));

    // A second request (a new request key) is refused with the backend's own text.
    nowMs += 10'000;
    auto again = service->Add(hind.id);
    ASSERT_TRUE(Wait(again));
    EXPECT_FALSE(again->isSuccessful);
    EXPECT_NE(again->error.find("Friend request already exists."), std::string::npos);

    // Hind accepts; Zaid rejects.
    SignIn(hind);
    // SignIn changes the account only; what the service holds for Ali stays until it is reset or
    // replaced by a new fetch.
    service->ResetAccountSpecificData();
    auto hindList = FetchFriends();
    ASSERT_TRUE(hindList);
    ASSERT_EQ(hindList->size(), 1u);
    // Kept for later, when the same record is answered and removed again after it has been dealt
    // with.
    auto request = hindList->front();
    EXPECT_EQ(request->status(), FriendStatus::Pending);
    EXPECT_EQ(request->userID(), ali.id);
    // The optional tells "no answer yet" from an answer of false, which a plain bool could not.
    std::optional<bool> accepted;
    backend.ClearRecordedRequests();
    service->HandleFriendRequest(request, true, [&](bool ok) { accepted = ok; });
    ASSERT_TRUE(PumpUntil([&] { return accepted.has_value(); }));
    EXPECT_TRUE(*accepted);
    // The path carries the friendship's own id, not the id of either user.
    EXPECT_EQ(Recorded("api/v2/account/friend/" + std::to_string(request->friendID) + "/accept/").size(), 1u);
    // Accepting keeps the entry and changes its status, while the rejection further down takes the
    // entry out; both show in the cached list without a new fetch.
    ASSERT_EQ(service->AllFriends().value()->size(), 1u);
    EXPECT_EQ(service->AllFriends().value()->front()->status(), FriendStatus::Accepted);

    SignIn(zaid);
    auto zaidList = FetchFriends();
    ASSERT_EQ(zaidList->size(), 1u);
    std::optional<bool> rejected;
    service->HandleFriendRequest(zaidList->front(), false, [&](bool ok) { rejected = ok; });
    ASSERT_TRUE(PumpUntil([&] { return rejected.has_value(); }));
    EXPECT_TRUE(*rejected);
    EXPECT_TRUE(service->AllFriends().value()->empty());

    // Answering again fails and changes nothing locally.
    std::optional<bool> twice;
    service->HandleFriendRequest(request, false, [&](bool ok) { twice = ok; });
    ASSERT_TRUE(PumpUntil([&] { return twice.has_value(); }));
    EXPECT_FALSE(*twice);

    // Ali sees Hind as a friend and removes her.
    SignIn(ali);
    auto aliList = FetchFriends();
    ASSERT_EQ(aliList->size(), 1u);
    EXPECT_EQ(aliList->front()->status(), FriendStatus::Accepted);
    auto removed = service->Remove(aliList->front());
    ASSERT_TRUE(Wait(removed));
    EXPECT_TRUE(removed->isSuccessful) << removed->error;
    EXPECT_TRUE(service->AllFriends().value()->empty());
    // This is Hind's record of the friendship just removed, so the backend no longer finds it.
    auto missing = service->Remove(request);
    ASSERT_TRUE(Wait(missing));
    EXPECT_FALSE(missing->isSuccessful);
    EXPECT_EQ(missing->error, "Not found.");
}

TEST_F(FriendsOnBackend, CurrentFormatAddsByIdAndSearchPutsTheExactMatchFirstOnce) {
    // All three names contain "samy", and the longer asamy is registered before the exact match,
    // so registration order alone would not put samy first.
    auto asam = Register("asamy");
    auto sam = Register("samy");
    Register("samyra");
    auto me2 = Register("searcher");
    SignIn(me2);
    service->useLegacyFriends(false);

    backend.ClearRecordedRequests();
    // Filled by FindFriends when it starts a request; it stays null when the search is refused at
    // once.
    std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>> req;
    auto found = service->FindFriends("samy", req);
    ASSERT_TRUE(req);
    ASSERT_TRUE(Wait(found));
    ASSERT_TRUE(found->isSuccessful) << found->error;
    auto sent = Recorded("api/v2/account/user/search/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, "app=trix&username=samy&page_size=25&has_trix_profile=True");
    std::vector<std::string> names;
    for (const auto& f : found->response) names.push_back(f->userName());
    // The exact match leads and is not repeated among the partial ones, which makes three names
    // and not four.
    EXPECT_EQ(names, (std::vector<std::string>{"samy", "asamy", "samyra"}));
    EXPECT_EQ(found->response.front()->status(), FriendStatus::NotFriends);

    backend.ClearRecordedRequests();
    auto add = service->Add(sam.id);
    ASSERT_TRUE(Wait(add));
    ASSERT_TRUE(add->isSuccessful) << add->error;
    auto posted = Recorded("api/v2/account/friend/");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(posted[0].body), nlohmann::json({{"friend", sam.id}, {"app", "trix"}}));
    EXPECT_EQ(add->response->userID(), sam.id);
    EXPECT_EQ(add->response->status(), FriendStatus::Waiting);

    // The older search reads user rows as older friend records and has no exact match.
    service->useLegacyFriends(true);
    backend.ClearRecordedRequests();
    auto legacyFound = service->FindFriends("asa", req);
    ASSERT_TRUE(Wait(legacyFound));
    ASSERT_TRUE(legacyFound->isSuccessful) << legacyFound->error;
    ASSERT_EQ(Recorded("api/account/user/").size(), 1u);
    EXPECT_EQ(Recorded("api/account/user/")[0].query,
              "app=trix&username=asa&page_size=25&has_trix_profile=True");
    // Only asamy contains "asa"; samy and samyra do not.
    ASSERT_EQ(legacyFound->response.size(), 1u);
    EXPECT_EQ(legacyFound->response[0]->userID(), asam.id);
}

TEST_F(FriendsOnBackend, NobodySignedInFailsAtOnceWithoutARequest) {
    auto add = service->Add(5);
    // No frame has run yet, so the task was already finished when Add returned.
    EXPECT_TRUE(add->isFinished);
    EXPECT_EQ(add->error, "You must be logged in to add a friend.");
    std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>> req;
    auto find = service->FindFriends("x", req);
    EXPECT_TRUE(find->isFinished);
    EXPECT_EQ(find->error, "You are not logged in.");
    EXPECT_FALSE(req);
    bool called = false;
    // Starts out non-null, so the check below proves that the callback delivered null and did not
    // merely leave the variable alone.
    std::shared_ptr<FriendList> got = std::make_shared<FriendList>();
    CloudCachedObject<FriendList>::Callback onFriends([&](const std::shared_ptr<FriendList>& list) {
        called = true;
        got = list;
    });
    service->AllFriends().Fetch(onFriends, FetchStyle::FetchNow);
    EXPECT_TRUE(called);
    EXPECT_FALSE(got);
    EXPECT_TRUE(service->AllFriends().hasError());
    // After the failed fetch there is no list, and the call throws instead of returning an empty
    // one that would look like having no friends.
    EXPECT_THROW(service->GetFriendUserIDs(), std::runtime_error);
    // A few frames give a request that was queued by mistake the chance to go out before the
    // backend is checked.
    session.engine.StepFrames(3);
    EXPECT_TRUE(backend.RecordedRequests().empty());
}

class FriendBodies : public ProviderFixture {};

// The key order of a body is part of what the backend receives.
TEST_F(FriendBodies, AddSendsTheFriendThenTheApp) {
    TestSocialAccount account;
    account.loggedIn = true;
    account.token = "t";
    FriendService service(provider, account);
    struct Case {
        bool legacy;
        std::string body;
    };
    for (const auto& c :
         {Case{true, R"({"friend":"https://backend.test/api/account/user/42/","app":"trix"})"},
          Case{false, R"({"friend":42,"app":"trix"})"}}) {
        service.useLegacyFriends(c.legacy);
        service.Add(42);
        Frames(2);
        ASSERT_FALSE(http->sent.empty());
        EXPECT_EQ(LastSent().url, "https://backend.test/api/v2/account/friend/.json?app=trix");
        // CloudJson keeps keys in the order of the text, so this comparison does check order;
        // sorted keys would put "app" first. Parsing and dumping only evens out the spacing.
        EXPECT_EQ(CloudJson::parse(LastSent().body).dump(), c.body);
    }
}

TEST(SocialFriendConversion, LegacyRecordsBecomeFriendRecords) {
    struct Case {
        std::string json;
        std::int32_t friendID, userID, avatar;
        std::string userName;
        FriendStatus status;
    };
    // In the first row friendID 8 comes from the record's url, the user id 17 from the friend URL
    // and the name from "user" ahead of "username"; its id, 3, goes unused. The other rows have no
    // friend URL, so id becomes the user's id, and a missing or empty url gives friendID 0. A
    // missing or null avatar gives 0.
    const std::vector<Case> cases = {
        {R"({"url":"https://b.test/api/v2/account/friend/8/","friend":"https://b.test/api/account/user/17/",
             "id":3,"user":"hind","username":"ali","status":"accepted","xp":40,"avatar":4,"country":"JO"})",
         8, 17, 4, "hind", FriendStatus::Accepted},
        {R"({"id":21,"username":"ali","xp":0})", 0, 21, 0, "ali", FriendStatus::NotFriends},
        {R"({"url":"","id":2,"user":"zaid","avatar":null,"status":"Pending"})", 0, 2, 0, "zaid",
         FriendStatus::Pending},
    };
    for (const auto& c : cases) {
        auto f = FriendService::ConvertLegacyFriend(CloudJson::parse(c.json).get<LegacyFriend>());
        EXPECT_EQ(f->friendID, c.friendID) << c.json;
        EXPECT_EQ(f->userID(), c.userID) << c.json;
        EXPECT_EQ(f->userName(), c.userName) << c.json;
        EXPECT_EQ(f->avatarID(), c.avatar) << c.json;
        EXPECT_EQ(f->status(), c.status) << c.json;
        EXPECT_FALSE(f->user->isGuest);
        // The stored text is the enum's name, not the text that was read: the second row has no
        // status and still stores the name of NotFriends.
        EXPECT_EQ(f->storedStatus(), FriendStatusName(c.status));
    }
}

}  // namespace
}  // namespace oudiro::test
