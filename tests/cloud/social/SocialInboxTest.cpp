/*
 * Runs the player's inbox, the announcements and the user reports against a local backend,
 * checking both the state the services hold and the requests they send. The fixture signs one
 * registered player in, plants messages through the admin token, and turns callback-style calls
 * into waits that pump until a flag is set. Tests clear the recorded requests just before the step
 * under test, so that setup traffic does not enter the counts. The last test needs no backend and
 * only parses a page of report categories.
 */
#include <gtest/gtest.h>

#include "SocialFixture.h"
#include "cloud/social/MessagesService.h"
#include "cloud/social/ReportService.h"

namespace oudiro::test {
namespace {

// The three services share one provider and one `me`, which is why a claim made through the inbox
// can be observed in me.refreshes.
class InboxOnBackend : public SocialFixture {
protected:
    std::unique_ptr<MessagesService> inbox;
    std::unique_ptr<AnnouncementService> news;
    std::unique_ptr<ReportService> reports;
    Player player;

    void SetUp() override {
        // The base fixture comes first because the next lines dereference its provider to build
        // the services.
        SocialFixture::SetUp();
        inbox = std::make_unique<MessagesService>(*provider, me);
        news = std::make_unique<AnnouncementService>(*provider, me);
        reports = std::make_unique<ReportService>(*provider, me);
        player = Register("reader");
        SignIn(player);
    }

    // Moves the shared clock to atMs and leaves it there; the request itself carries no time. A
    // later `nowMs + 1000` therefore counts from the previous Send, not from the start of the
    // test.
    void Send(const std::string& type, std::int64_t atMs, const std::string& text,
              CloudJson details = CloudJson::object()) {
        nowMs = atMs;
        auto sent = Call("POST", "/api/inbox/message/.json", SocialAdminToken,
                         CloudJson{{"to_user", player.id},
                                   {"type_name", type},
                                   {"message_text", text},
                                   {"message_json", details}}
                             .dump());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(sent.status, 201) << sent.body;
    }

    // Blocks until the object's callback has run once. Null comes back both when the callback
    // delivers null and when the wait runs out, but the second case also records a failure.
    template <class T>
    std::shared_ptr<T> FetchNow(CloudCachedObject<T>& object) {
        bool done = false;
        std::shared_ptr<T> got;
        typename CloudCachedObject<T>::Callback onValue([&](const std::shared_ptr<T>& value) {
            got = value;
            done = true;
        });
        object.Fetch(onValue, FetchStyle::FetchNow);
        // EXPECT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return got;
    }

    // True means that the request came to an end, not that it succeeded: a mark answered with
    // status 500 also finishes.
    bool Finish(const std::shared_ptr<APIRequest>& request) {
        bool done = false;
        request->ContinueWith([&] { done = true; });
        return PumpUntil([&] { return done; });
    }
};

TEST_F(InboxOnBackend, IgnoredTypesDropAndTheRestIsNewestFirstKeepingTheBackendsOrderForEqualTimes) {
    const std::int64_t t = 1'780'000'000'000;
    Send("Direct Message", t + 1000, "dm");
    // This type and "Other" below get the two latest times, so either would head the list if it
    // were not dropped.
    Send("CoinGemGift", t + 5000, "both");
    Send("Punishment", t + 1000, "punished");
    Send("CoinGift", t + 3000, "coins", {{"coins", 100}});
    Send("Other", t + 9000, "other");
    Send("PunishmentWarning", t + 2000, "warned");
    Send("GemGift", t + 1000, "gems", {{"gems", 5}});
    backend.ClearRecordedRequests();

    auto list = FetchNow(inbox->AllMessages());
    ASSERT_TRUE(list);
    std::vector<std::string> texts;
    for (const auto& m : *list) texts.push_back(m->messagetext);
    // The backend lists newest id first: gems, warned, punished, dm among the equal times.
    EXPECT_EQ(texts, (std::vector<std::string>{"coins", "warned", "gems", "punished", "dm"}));
    auto sent = Recorded("api/inbox/message/");
    ASSERT_EQ(sent.size(), 1u);
    // Compared as one string, so the order of the parameters counts too.
    EXPECT_EQ(sent[0].query, "app=trix&page_size=50");
}

TEST_F(InboxOnBackend, MarkingReadIsLocalFirstAndOnlyAClaimMakesAGiftRead) {
    Send("Direct Message", nowMs, "dm");
    Send("CoinGift", nowMs + 1000, "coins", {{"coins", 100}});
    auto list = FetchNow(inbox->AllMessages());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    // The gift was sent 1000 ms after the direct message, so it comes first.
    auto gift = (*list)[0];
    auto dm = (*list)[1];
    ASSERT_TRUE(gift->IsGiftType());
    EXPECT_FALSE(dm->isRead());

    backend.ClearRecordedRequests();
    auto mark = inbox->MarkAsRead(*dm);
    EXPECT_TRUE(dm->isRead());  // before any answer
    ASSERT_TRUE(Finish(mark));
    // The id is taken from the message's own URL, as is the message_id in the claim's body further
    // down.
    const std::string dmPath = "api/inbox/message/" + std::to_string(IdOf(dm->messageURL)) + "/";
    auto patched = Recorded(dmPath);
    ASSERT_EQ(patched.size(), 1u);
    EXPECT_EQ(patched[0].method, "PATCH");
    EXPECT_EQ(nlohmann::json::parse(patched[0].body), nlohmann::json({{"is_read", true}}));

    // Marking a gift still gives a request that finishes, but the flag stays down until a claim
    // succeeds.
    ASSERT_TRUE(Finish(inbox->MarkAsRead(*gift)));
    EXPECT_FALSE(gift->isRead());

    // A failed mark keeps the local flag.
    Send("Direct Message", nowMs + 1000, "second");
    auto again = FetchNow(inbox->AllMessages());
    auto second = again->front();
    backend.InjectFault({.method = "PATCH",
                         .path = "api/inbox/message/" + std::to_string(IdOf(second->messageURL)) + "/",
                         .kind = localbackend::FaultKind::Status,
                         .status = 500});
    ASSERT_TRUE(Finish(inbox->MarkAsRead(*second)));
    EXPECT_TRUE(second->isRead());

    // Claiming: the action's leading "/" is dropped and the path goes behind the base URL.
    gift = (*again)[1];
    ASSERT_TRUE(gift->IsGiftType());
    ASSERT_TRUE(gift->actions && !gift->actions->empty());
    // A copy, so the same action can be sent a second time whatever the first claim does to the
    // gift's own list.
    const InboxMessageAction claim = gift->actions->front();
    ASSERT_EQ(claim.type, InboxMessageAction::Type::claim);
    ASSERT_EQ(claim.url.front(), '/');
    int notified = 0;
    CloudCachedObject<InboxMessageList>::Callback onInbox(
        [&](const std::shared_ptr<InboxMessageList>&) { ++notified; });
    inbox->AllMessages().BindObject(onInbox, false);
    // Reset after binding, so that only calls caused by the claim are counted, whether or not
    // binding makes one.
    notified = 0;
    backend.ClearRecordedRequests();
    auto claimed = inbox->ClaimGift(gift, claim);
    ASSERT_TRUE(claimed);
    ASSERT_TRUE(Finish(claimed));
    auto sent = Recorded(claim.url.substr(1));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "PATCH");
    EXPECT_EQ(nlohmann::json::parse(sent[0].body), nlohmann::json({{"message_id", IdOf(gift->messageURL)}}));
    EXPECT_TRUE(gift->isRead());
    EXPECT_EQ(notified, 1);
    // Still 1 after the rejected claim below: the refresh follows a successful claim, not a
    // finished request.
    EXPECT_EQ(me.refreshes, 1);

    // A second claim fails at the backend and changes nothing.
    ASSERT_TRUE(Finish(inbox->ClaimGift(gift, claim)));
    EXPECT_EQ(me.refreshes, 1);
    // Unbound while the callback and the counter it captures are still in scope.
    inbox->AllMessages().UnbindObject(onInbox);
}

TEST_F(InboxOnBackend, ClaimURLFormsAndMessagesThatAreNoGift) {
    Send("CoinGift", nowMs, "coins", {{"coins", 10}});
    Send("Direct Message", nowMs + 1000, "dm");
    auto list = FetchNow(inbox->AllMessages());
    ASSERT_EQ(list->size(), 2u);
    auto dm = (*list)[0];
    auto gift = (*list)[1];
    // Stored without its leading slash, so that it can be joined to "/", to another host or to
    // BaseUrl(), which already ends in a slash.
    const std::string claimPath = gift->actions->front().url.substr(1);

    backend.ClearRecordedRequests();
    // A message that is no gift gives a null request, even with a well-formed claim action.
    EXPECT_FALSE(inbox->ClaimGift(dm, InboxMessageAction(InboxMessageAction::Type::claim, "/" + claimPath)));

    // Another host never receives the player's token: the core refuses it and the gift stays.
    auto refused = inbox->ClaimGift(
        gift, InboxMessageAction(InboxMessageAction::Type::claim, "http://elsewhere.test/" + claimPath));
    ASSERT_TRUE(refused);
    ASSERT_TRUE(Finish(refused));
    // The flag is needed as proof, since a request to another host would not show up in this
    // backend's record.
    EXPECT_TRUE(refused->refused);
    EXPECT_FALSE(gift->isActionProcessed);

    // The backend's own absolute URL goes there unchanged.
    auto absolute = inbox->ClaimGift(
        gift, InboxMessageAction(InboxMessageAction::Type::claim, backend.BaseUrl() + claimPath));
    ASSERT_TRUE(Finish(absolute));
    EXPECT_TRUE(gift->isActionProcessed);
    auto sent = backend.RecordedRequests();
    // Counts everything since the clear above, so the direct message and the refused claim sent
    // nothing here.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, claimPath);
}

TEST_F(InboxOnBackend, AnnouncementsInTheBackendsOrderAndReadByTheirOwnURL) {
    backend.ClearRecordedRequests();
    auto list = FetchNow(news->AllAnnouncements());
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->empty());
    auto first = list->front();
    EXPECT_EQ(first->titleEN, "Welcome to Oudiro");
    EXPECT_FALSE(first->isRead);
    ASSERT_EQ(Recorded("api/discussion/announcement/").size(), 1u);
    EXPECT_EQ(Recorded("api/discussion/announcement/")[0].query, "app=trix");

    int notified = 0;
    CloudCachedObject<AnnouncementList>::Callback onNews(
        [&](const std::shared_ptr<AnnouncementList>&) { ++notified; });
    news->AllAnnouncements().BindObject(onNews, false);
    notified = 0;
    backend.ClearRecordedRequests();
    std::optional<bool> ok;
    news->MarkAsRead(first, true, [&](TypedAPIResponse<Announcement>& r) {
        ok = r.isSuccess;
        if (r.isSuccess) {
            EXPECT_TRUE(r.Read()->isRead);
        }
    });
    // Checked before any pumping: the flag and the single notification come with the call itself,
    // not with the answer.
    EXPECT_TRUE(first->isRead);
    EXPECT_EQ(notified, 1);
    ASSERT_TRUE(PumpUntil([&] { return ok.has_value(); }));
    EXPECT_TRUE(*ok);
    auto sent = backend.RecordedRequests();
    ASSERT_EQ(sent.size(), 1u);
    // Unlike an inbox message, which is patched, an announcement is read by a plain GET of its own
    // URL.
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, first->url.substr(backend.BaseUrl().size()));
    EXPECT_EQ(sent[0].query, "app=trix");

    // A failed read still reaches the caller.
    backend.InjectFault(
        {.method = "GET", .path = sent[0].path, .kind = localbackend::FaultKind::Status, .status = 500});
    std::optional<bool> failed;
    news->MarkAsRead(first, false, [&](TypedAPIResponse<Announcement>& r) { failed = r.isSuccess; });
    ASSERT_TRUE(PumpUntil([&] { return failed.has_value(); }));
    EXPECT_FALSE(*failed);
    news->AllAnnouncements().UnbindObject(onNews);

    news->ResetAccountSpecificData();
    EXPECT_FALSE(news->AllAnnouncements().hasValue());
}

TEST_F(InboxOnBackend, ReportsCarryTheUserURLAndTheCategoryURLExactly) {
    auto other = Register("rude");
    backend.ClearRecordedRequests();
    auto types = FetchNow(reports->reportTypes());
    ASSERT_TRUE(types);
    ASSERT_EQ(types->size(), 3u);
    EXPECT_EQ(types->at(1).reportName, "Cheating");
    EXPECT_EQ(Recorded("api/guard/report-type/")[0].query, "app=trix");

    backend.ClearRecordedRequests();
    auto report = reports->reportUser(other.id, types->at(1));
    std::optional<APIResponse> answer;
    // The response is copied out, so that it can be examined after the continuation has returned.
    report->ContinueWith([&](const APIResponse& r) { answer = r; });
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->isSuccess) << answer->ResponseText;
    auto sent = Recorded("api/guard/user-report/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].query, "app=trix");
    // nlohmann::json keeps its keys sorted, so this comparison can't see the order in which they
    // were sent; that is checked separately on the request's payload.
    EXPECT_EQ(
        nlohmann::json::parse(sent[0].body),
        nlohmann::json({{"app", "trix"},
                        {"user", backend.BaseUrl() + "api/account/user/" + std::to_string(other.id) + "/"},
                        {"type", types->at(1).url}}));
    // The body's order is part of the form.
    const auto& payload = *report->JsonPayload();
    std::vector<std::string> keys;
    for (const auto& [k, v] : payload.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"app", "user", "type"}));
}

TEST(SocialReportTypes, AnInactiveCategoryIsStillReadAndSent) {
    // The inactive entry is not filtered out while parsing, and its relative URL stays as given
    // instead of being completed.
    auto page = CloudJson::parse(R"({"count":1,"results":[{"name":"Spam","is_active":false,"url":"u/9/"}]})")
                    .get<ItemPage<ReportService::ReportType>>();
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_FALSE(page.items[0].isActive);
    EXPECT_EQ(page.items[0].ToString(), "Spam");
    EXPECT_EQ(page.items[0].url, "u/9/");
}

}  // namespace
}  // namespace oudiro::test
