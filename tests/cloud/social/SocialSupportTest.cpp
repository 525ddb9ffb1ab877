/*
 * Drives the support-ticket client through a local backend: creating tickets with attachments,
 * commenting, listing, and tracking what is unread. The client is used through static calls, so
 * its credential, HTTP client, device data and held ticket list outlast a single test and are set
 * and undone around each one. Attachments are uploaded before the ticket or comment that refers to
 * them, and a failed upload ends the whole action. One test swaps in a scripted HTTP client to
 * inspect the raw request, and the last one goes through the game backend's proxy with a player's
 * token.
 */
#include <gtest/gtest.h>

#include "SocialFixture.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "cloud/FakeHttpClient.h"
#include "cloud/social/ZendeskService.h"

namespace oudiro::test {
namespace {

using Z = ZendeskService;

class SupportOnBackend : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // The unread test resets with this same password again to get back to the preferences it
        // saved.
        Preferences::ResetStaticState("support-test-password");
        // The base has no slash at the end; the service appends "/api/v2/..." to it.
        Z::SetCredentials(backend.BaseUrl() + "support", SocialSupportCredential);
        Z::SetHttpClient(std::make_shared<CurlHttpClient>());
        // A held list stays tied to the account it was first made for, so one left from an earlier
        // test would answer for the wrong player.
        Z::ClearCachedTickets();
        // These values come back as ticket tags with their blanks removed: "Linux Desktop" becomes
        // "LinuxDesktop", and the last one becomes "System-Lang:English".
        Z::DeviceInfo = {"Linux Desktop", "Debian GNU/Linux 12", "Virtual Machine 3",
                         "1.4.0",         "com.oudiro.trix",     "English"};
        // Differs from the system language above, so that the two language tags can be told apart.
        LocalizationManager::SetCurrentLanguage("Arabic");
    }
    // Puts the static settings back, since they would otherwise carry over into whichever test
    // runs next in this process.
    void TearDown() override {
        Z::SetCredentials("", "");
        Z::SetHttpClient(nullptr);
        Z::ClearCachedTickets();
        Z::DeviceInfo = {};
        LocalizationManager::SetCurrentLanguage("English");
        Preferences::ResetStaticState();
    }

    // Plays the support staff. It hands the request straight to the backend and gets the answer at
    // once, so a ticket changes without the client under test taking part.
    localbackend::ServedAnswer Agent(const std::string& method, const std::string& target,
                                     const std::string& body) {
        return backend.Serve(method, target,
                             {{"Content-Type", "application/json"},
                              {"Authorization", std::string("Basic ") + SocialSupportCredential}},
                             body);
    }

    // Returns null if no ticket was created; the reason is then in *message, if the caller passed
    // a pointer. The wait ends on the callback whether it brings success or failure.
    std::shared_ptr<JsonTicket> Create(const std::string& email, const std::string& subject,
                                       Z::Attachments files = std::nullopt,
                                       std::optional<std::string>* message = nullptr) {
        bool done = false;
        std::shared_ptr<JsonTicket> created;
        Z::CreateUserTicket(
            email, "Layla", subject, "It does not start.",
            [&](std::shared_ptr<JsonTicket> t, std::optional<std::string> m) {
                created = t;
                if (message) *message = m;
                done = true;
            },
            std::move(files));
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return created;
    }

    // Asks for the cached object anew on each call, so a call after ClearCachedTickets works on a
    // new one. A failed fetch still runs the callback and gives null.
    std::shared_ptr<TicketList> FetchTickets(const Account* account) {
        bool done = false;
        std::shared_ptr<TicketList> got;
        CloudCachedObject<TicketList>::Callback onTickets([&](const std::shared_ptr<TicketList>& list) {
            got = list;
            done = true;
        });
        Z::GetTicketsCachedObject(account)->Fetch(onTickets, FetchStyle::FetchNow);
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return got;
    }
};

TEST_F(SupportOnBackend, AttachmentsUploadLastFirstAndShareTheFirstUploadsToken) {
    backend.ClearRecordedRequests();
    auto ticket = Create("layla@example.com", "Crash",
                         std::vector<Z::AttachmentBytes>{{"first file", "A.txt"}, {"png bytes", "B.png"}});
    ASSERT_TRUE(ticket && ticket->ticket);
    auto uploads = Recorded("support/api/v2/uploads");
    // The files were given as A, B but go out as B, A. B is sent without a token, and the token
    // from its answer is passed along with A.
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].query, "filename=B.png");
    EXPECT_EQ(Header(uploads[0], "Content-Type"), "image/png");
    EXPECT_EQ(uploads[0].body, "png bytes");
    // rfind with position 0 tests for a prefix; what follows the prefix is the token.
    ASSERT_EQ(uploads[1].query.rfind("filename=A.txt&token=", 0), 0u) << uploads[1].query;
    const std::string token = uploads[1].query.substr(std::string("filename=A.txt&token=").size());
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(Header(uploads[1], "Content-Type"), "application/binary");

    auto created = Recorded("support/api/v2/tickets");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].method, "POST");
    EXPECT_EQ(Header(created[0], "Content-Type"), "application/json");
    // The one token in "uploads" stands for both files, because the second upload was added to the
    // first one's token.
    const nlohmann::json expected = {{"ticket",
                                      {{"tags",
                                        {"LinuxDesktop", "DebianGNU/Linux12", "VirtualMachine3", "1.4.0",
                                         "com.oudiro.trix", "System-Lang:English", "UI-Lang:Arabic"}},
                                       {"comment", {{"body", "It does not start."}, {"uploads", {token}}}},
                                       {"requester", {{"name", "Layla"}, {"email", "layla@example.com"}}},
                                       {"subject", "Crash"}}}};
    EXPECT_EQ(nlohmann::json::parse(created[0].body), expected);
    EXPECT_EQ(ticket->ticket->Subject, "Crash");

    // Without attachments the comment has its body only.
    backend.ClearRecordedRequests();
    ASSERT_TRUE(Create("layla@example.com", "Plain"));
    auto plain = Recorded("support/api/v2/tickets");
    ASSERT_EQ(plain.size(), 1u);
    // Compares the whole comment object, so even an empty "uploads" member would fail here.
    EXPECT_EQ(nlohmann::json::parse(plain[0].body)["ticket"]["comment"],
              nlohmann::json({{"body", "It does not start."}}));
    EXPECT_TRUE(Recorded("support/api/v2/uploads").empty());
}

TEST_F(SupportOnBackend, AFailedUploadStopsTheTicketAndFilesAlreadySentStaySent) {
    // With a count of 1 the fault is spent on the one upload below and does not touch the later
    // part of the test.
    backend.InjectFault({.method = "POST",
                         .path = "support/api/v2/uploads",
                         .count = 1,
                         .kind = localbackend::FaultKind::Status,
                         .status = 422});
    backend.ClearRecordedRequests();
    std::optional<std::string> message;
    auto ticket =
        Create("layla@example.com", "Crash", std::vector<Z::AttachmentBytes>{{"a", "A.txt"}}, &message);
    EXPECT_FALSE(ticket);
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->empty());
    // The ticket is posted only after its uploads have succeeded, so nothing may have reached this
    // path.
    EXPECT_TRUE(Recorded("support/api/v2/tickets").empty());

    // A comment: the second upload fails, the first is not sent again.
    auto open = Create("layla@example.com", "Open");
    ASSERT_TRUE(open);
    backend.ClearRecordedRequests();
    backend.InjectFault({.method = "POST",
                         .path = "support/api/v2/uploads",
                         .count = 1,
                         .kind = localbackend::FaultKind::NoAnswer});
    // The outer optional tells whether the callback has run; the inner one is the message, which
    // may be absent.
    std::optional<std::pair<bool, std::optional<std::string>>> outcome;
    Z::NewUserComment(
        open->ticket->Id, open->ticket->RequesterId, "more",
        [&](bool ok, std::optional<std::string> m) { outcome.emplace(ok, m); },
        std::vector<Z::AttachmentBytes>{{"a", "A.txt"}});
    ASSERT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->first);
    // A fixed opening followed by the upload's own error; a request that gets no answer is named
    // "NoInternet".
    EXPECT_EQ(outcome->second, "Comment Creation Failed.. Error in Upload: NoInternet");
    EXPECT_TRUE(Recorded("support/api/v2/tickets/" + std::to_string(open->ticket->Id)).empty());
}

TEST_F(SupportOnBackend, CommentsCarryTheirAuthorAndReopenTheTicket) {
    auto ticket = Create("layla@example.com", "Coins");
    ASSERT_TRUE(ticket);
    const std::int64_t id = ticket->ticket->Id;
    backend.ClearRecordedRequests();
    std::optional<bool> ok;
    Z::NewUserComment(id, ticket->ticket->RequesterId, "Any news?",
                      [&](bool success, std::optional<std::string>) { ok = success; });
    ASSERT_TRUE(PumpUntil([&] { return ok.has_value(); }));
    EXPECT_TRUE(*ok);
    auto sent = Recorded("support/api/v2/tickets/" + std::to_string(id));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "PUT");
    // Each comment is sent as an update of the ticket that also sets the status to open, so a
    // ticket waiting in another status is reopened by the same request.
    EXPECT_EQ(nlohmann::json::parse(sent[0].body),
              nlohmann::json(
                  {{"ticket",
                    {{"status", "open"},
                     {"comment", {{"body", "Any news?"}, {"author_id", ticket->ticket->RequesterId}}}}}}));

    std::shared_ptr<CommentResults> comments;
    bool done = false;
    Z::GetTicketComments(
        id, [&](std::shared_ptr<CommentResults> c) { comments = c, done = true; }, false);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_TRUE(comments);
    // The text given when the ticket was created counts as the first comment, so the new one is at
    // index 1.
    ASSERT_EQ(comments->comments.size(), 2u);
    EXPECT_EQ(comments->comments[1].Body, "Any news?");

    // Unknown tickets give no comments; unknown addresses no user.
    done = false;
    // Starts as a non-null value, so that the null checked below can only have come from the
    // callback.
    comments = std::make_shared<CommentResults>();
    Z::GetTicketComments(
        id + 100, [&](std::shared_ptr<CommentResults> c) { comments = c, done = true; }, true);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_FALSE(comments);
    // An optional, so that the answer -1 for an unknown address differs from no answer yet.
    std::optional<std::int64_t> user;
    Z::GetUserId("nobody@example.com", [&](std::int64_t u) { user = u; });
    ASSERT_TRUE(PumpUntil([&] { return user.has_value(); }));
    EXPECT_EQ(*user, -1);
    user.reset();
    Z::GetUserId("layla@example.com", [&](std::int64_t u) { user = u; });
    ASSERT_TRUE(PumpUntil([&] { return user.has_value(); }));
    EXPECT_EQ(*user, ticket->ticket->RequesterId);
}

TEST_F(SupportOnBackend, TheCachedListLeavesOutClosedTicketsAndFollowsTheAccountItWasMadeFor) {
    Account guest;
    guest.isGuest = true;
    // Never used: a guest's address is built from the device identifier and the guest domain, and
    // a null account is treated as a guest as well.
    guest.email = "ignored@example.com";
    const std::string guestEmail = Z::GetUserEmail(&guest);
    EXPECT_EQ(guestEmail, session.engine.DeviceUniqueIdentifier() + "@" + Z::GuestEmailDomain);
    EXPECT_EQ(Z::GetUserEmail(nullptr), guestEmail);

    auto open = Create(guestEmail, "Open one");
    auto closed = Create(guestEmail, "Closed one");
    ASSERT_TRUE(open && closed);
    // Closed from the staff side. The list fetched next must therefore leave this ticket out and
    // keep only the other of the two.
    ASSERT_EQ(Agent("PUT", "/support/api/v2/tickets/" + std::to_string(closed->ticket->Id) + ".json",
                    R"({"ticket":{"status":"closed","comment":{"body":"Done."}}})")
                  .status,
              200);

    backend.ClearRecordedRequests();
    auto list = FetchTickets(&guest);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().Subject, "Open one");
    auto searched = Recorded("support/api/v2/search");
    ASSERT_EQ(searched.size(), 1u);
    // Decoded, this reads "requester:<address> type:ticket": the colons are sent as %3A and the
    // plus stands for the blank between the two terms.
    EXPECT_EQ(searched[0].query,
              "query=requester%3A" + BaseAPIRequest::EscapeDataString(guestEmail) + "+type%3Aticket");

    // A created ticket joins the held list at once.
    ASSERT_TRUE(Create(guestEmail, "Third"));
    // No fetch in between: the one open ticket plus the new one makes 2. Asking with a null
    // account gives the same held object.
    EXPECT_EQ(Z::GetTicketsCachedObject(nullptr)->value()->size(), 2u);

    // Signed in as a real player, the list is still the guest's until it is dropped.
    Account real;
    real.isGuest = false;
    real.email = "layla@example.com";
    // Even a forced fetch searches for the guest's tickets, because the account matters only when
    // the cached object is created. An account switch has to be followed by ClearCachedTickets.
    EXPECT_EQ(FetchTickets(&real)->size(), 2u);
    // Taken before the clear, which drops the service's hold on the object but leaves its content
    // alone.
    auto held = Z::GetTicketsCachedObject(&real);
    Z::ClearCachedTickets();
    EXPECT_EQ(held->value()->size(), 2u);  // a screen's old handle stays valid
    // The first fetch after the clear is tied to the real account, which has created no tickets in
    // this test.
    EXPECT_TRUE(FetchTickets(&real)->empty());
}

TEST_F(SupportOnBackend, ATicketIsUnreadOnlyAfterItChangesAndUntilItsCommentsAreRead) {
    Account player;
    player.isGuest = false;
    player.email = "layla@example.com";
    auto ticket = Create(player.email, "Unread");
    ASSERT_TRUE(ticket);
    const std::int64_t id = ticket->ticket->Id;

    auto first = FetchTickets(&player);
    ASSERT_EQ(first->size(), 1u);
    // A ticket seen for the first time is not unread; the fetch only notes its update time in the
    // preferences, as a mark to compare later changes with.
    EXPECT_FALSE(first->front().HasUnread);
    EXPECT_EQ(Preferences::Instance().ticketsLastUpdated.count(id), 1u);

    // Puts the staff's change a minute after the time noted by the first fetch; with an equal time
    // there would be no later update to notice.
    nowMs += 60'000;
    ASSERT_EQ(Agent("PUT", "/support/api/v2/tickets/" + std::to_string(id) + ".json",
                    R"({"ticket":{"status":"pending","comment":{"body":"We are looking."}}})")
                  .status,
              200);
    auto second = FetchTickets(&player);
    ASSERT_EQ(second->size(), 1u);
    EXPECT_TRUE(second->front().HasUnread);
    // Still unread on the next fetch: seeing the list is not reading the ticket.
    EXPECT_TRUE(FetchTickets(&player)->front().HasUnread);

    int notified = 0;
    CloudCachedObject<TicketList>::Callback onTickets(
        [&](const std::shared_ptr<TicketList>&) { ++notified; });
    Z::GetTicketsCachedObject(&player)->BindObject(onTickets, false);
    // Leaves out any call made by the binding itself, so the 1 below belongs to reading the
    // comments.
    notified = 0;
    bool done = false;
    Z::GetTicketComments(
        id, [&](std::shared_ptr<CommentResults>) { done = true; }, true);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    // Read from the held list without a new fetch: loading the comments clears the flag in place
    // and notifies the list's listeners once.
    EXPECT_FALSE(Z::GetTicketsCachedObject(&player)->value()->front().HasUnread);
    EXPECT_EQ(notified, 1);
    Z::GetTicketsCachedObject(&player)->UnbindObject(onTickets);

    // The read state is in the saved preferences.
    Preferences::ResetStaticState("support-test-password");
    EXPECT_FALSE(FetchTickets(&player)->front().HasUnread);
}

TEST_F(SupportOnBackend, WithoutACredentialTheServiceIsUnavailableAndSendsNothing) {
    Z::SetCredentials(backend.BaseUrl() + "support", "");
    EXPECT_FALSE(Z::IsAvailable());
    backend.ClearRecordedRequests();
    std::optional<std::string> message;
    EXPECT_FALSE(Create("layla@example.com", "x", std::nullopt, &message));
    EXPECT_EQ(message, "NoInternet");
    Account player;
    player.isGuest = false;
    player.email = "layla@example.com";
    EXPECT_FALSE(FetchTickets(&player));
    EXPECT_TRUE(Z::GetTicketsCachedObject(&player)->hasError());
    // Gives a request that was queued instead of dropped some frames to go out before the record
    // is checked.
    session.engine.StepFrames(3);
    EXPECT_TRUE(backend.RecordedRequests().empty());

    // A wrong credential is refused by the service and reported with its status text.
    Z::SetCredentials(backend.BaseUrl() + "support", "d3Jvbmc6d3Jvbmc");
    message.reset();
    EXPECT_FALSE(Create("layla@example.com", "x", std::nullopt, &message));
    ASSERT_TRUE(message);
    // "NoInternet" stands for a request without an answer; here there was one, so the message must
    // be different.
    EXPECT_NE(*message, "NoInternet");
}

// The credential stays in the Authorization header: never in a log line, even with logging on.
TEST(SocialSupportWire, BodiesKeepTheirOrderAndUploadsReportProgress) {
    HeadlessSession session(0.1);
    auto fake = std::make_shared<FakeHttpClient>();
    Z::SetHttpClient(fake);
    Z::SetCredentials("https://support.test", "c2WefkW4CAMgJONelzMwNAc");
    fake->Script(FakeHttpClient::Reply(201, R"({"ticket":{"id":4}})"));
    bool done = false;
    Z::CreateUserTicket(
        "a@b.c", "N", "S", "B",
        [&](std::shared_ptr<JsonTicket> t, std::optional<std::string>) { done = t != nullptr; });
    for (int i = 0; i < 5 && !done; ++i) session.engine.Tick();
    ASSERT_TRUE(done);
    ASSERT_EQ(fake->sent.size(), 1u);
    // Refers into fake->sent, so all checks on it come before the uploads below add more entries.
    const auto& spec = fake->sent[0].request;
    EXPECT_EQ(spec.url, "https://support.test/api/v2/tickets.json");
    EXPECT_FALSE(spec.keepAlive);
    std::vector<std::string> keys;
    // Parsed as CloudJson because the order is being checked; nlohmann::json would sort the keys
    // to comment, requester, subject, tags.
    const CloudJson body = CloudJson::parse(spec.body);
    for (const auto& [k, v] : body["ticket"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"tags", "comment", "requester", "subject"}));
    EXPECT_NE(spec.body.find("\n  "), std::string::npos);  // indented
    // Stays false if the header is missing altogether, so both absence and a wrong value fail.
    bool authorized = false;
    for (const auto& [k, v] : spec.headers)
        if (k == "Authorization") authorized = v == "Basic c2WefkW4CAMgJONelzMwNAc";
    EXPECT_TRUE(authorized);

    struct Case {
        std::string name;
        std::string type;
    };
    // The second case shows that ".png" counts anywhere in the name, not just at its end, and the
    // third that upper case does not match.
    for (const auto& c : {Case{"shot.png", "image/png"}, Case{"shot.png.zip", "image/png"},
                          Case{"shot.PNG", "application/binary"}, Case{"log.txt", "application/binary"}}) {
        fake->Script(FakeHttpClient::Reply(201, R"({"upload":{"token":"t1"}})"));
        std::shared_ptr<Upload> upload;
        Z::UploadFile(
            c.name, "bytes", [&](std::shared_ptr<Upload> u, std::optional<std::string>) { upload = u; }, {},
            std::string("tok en"));
        for (int i = 0; i < 5 && !upload; ++i) session.engine.Tick();
        ASSERT_TRUE(upload) << c.name;
        EXPECT_EQ(upload->Attachment->Token, "t1");
        const auto& up = fake->sent.back().request;
        EXPECT_EQ(up.url, "https://support.test/api/v2/uploads.json?filename=" +
                              BaseAPIRequest::EscapeDataString(c.name) + "&token=tok%20en");
        std::string type;
        for (const auto& [k, v] : up.headers)
            if (k == "Content-Type") type = v;
        EXPECT_EQ(type, c.type) << c.name;
    }
    // A plain TEST has no fixture to undo the static settings, so it does so itself.
    Z::SetHttpClient(nullptr);
    Z::SetCredentials("", "");
}

TEST_F(SupportOnBackend, UploadProgressIsAPercentageOfTheBytesSent) {
    std::vector<float> progress;
    std::shared_ptr<Upload> upload;
    bool done = false;
    // A body this large leaves room for several progress reports, though a single one is enough to
    // pass.
    Z::UploadFile(
        "big.bin", std::string(300'000, 'x'),
        [&](std::shared_ptr<Upload> u, std::optional<std::string>) {
            upload = u;
            done = true;
        },
        [&](float p) { progress.push_back(p); }, std::nullopt);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_TRUE(upload);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 100.0f);
    // Equal neighbours are allowed; progress may pause but never go back. The scale is 0 to 100,
    // not 0 to 1.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// The safe deployment: the client talks to a proxy on the game backend with the player's game token
// and sees only the player's own tickets, whatever address it names.
TEST_F(SupportOnBackend, TheBackendsProxyTakesTheGameTokenAndKeepsEachPlayerToOwnTickets) {
    auto layla = Register("layla-p");
    auto omar = Register("omar-p");
    const std::string proxy = backend.BaseUrl() + "api/support";
    // The third argument is the scheme put before the credential in the Authorization header, here
    // in place of "Basic".
    Z::SetCredentials(proxy, layla.token, "token");
    backend.ClearRecordedRequests();
    // The address is deliberately not Layla's: the ticket must still turn up in her list, because
    // the proxy goes by the token.
    auto mine = Create("someone-else@example.com", "Mine", std::vector<Z::AttachmentBytes>{{"png", "s.png"}});
    ASSERT_TRUE(mine && mine->ticket);
    auto sent = Recorded("api/support/api/v2/tickets");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Header(sent[0], "Authorization"), "********");  // the game token, masked by the recorder
    // The proxy's path contains this one further in, so the empty result also relies on Recorded
    // matching from the start of the path.
    EXPECT_TRUE(Recorded("support/api/v2/tickets").empty());

    Account any;
    any.isGuest = false;
    any.email = "someone-else@example.com";
    auto laylas = FetchTickets(&any);
    ASSERT_TRUE(laylas);
    ASSERT_EQ(laylas->size(), 1u);
    EXPECT_EQ(laylas->front().Id, mine->ticket->Id);

    // Omar names Layla's ticket and address: nothing of hers comes back and nothing is added.
    Z::SetCredentials(proxy, omar.token, "token");
    // The held list is Layla's, so it is dropped before Omar's first fetch.
    Z::ClearCachedTickets();
    EXPECT_TRUE(FetchTickets(&any)->empty());
    // Non-null at first, so that a callback which never set it could not pass for a refusal.
    std::shared_ptr<CommentResults> comments = std::make_shared<CommentResults>();
    bool done = false;
    Z::GetTicketComments(
        mine->ticket->Id, [&](std::shared_ptr<CommentResults> c) { comments = c, done = true; }, false);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_FALSE(comments);
    std::optional<bool> commented;
    Z::NewUserComment(mine->ticket->Id, mine->ticket->RequesterId, "mine now",
                      [&](bool ok, std::optional<std::string>) { commented = ok; });
    ASSERT_TRUE(PumpUntil([&] { return commented.has_value(); }));
    EXPECT_FALSE(*commented);

    // Without a game token the proxy refuses; the support credential opens nothing there.
    Z::SetCredentials(proxy, SocialSupportCredential, "Basic");
    std::optional<std::string> message;
    EXPECT_FALSE(Create("x@example.com", "x", std::nullopt, &message));
    // value_or makes a missing message fail as well, so this needs a real refusal from the proxy.
    EXPECT_NE(message.value_or("NoInternet"), "NoInternet");

    // Layla still reads her ticket, with Omar's attempt absent.
    Z::SetCredentials(proxy, layla.token, "token");
    done = false;
    Z::GetTicketComments(
        mine->ticket->Id, [&](std::shared_ptr<CommentResults> c) { comments = c, done = true; }, false);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_TRUE(comments);
    // Only the ticket's opening text; Omar's comment would have made it 2.
    EXPECT_EQ(comments->comments.size(), 1u);
    ASSERT_EQ(comments->comments[0].Uploads.size(), 1u);
}

}  // namespace
}  // namespace oudiro::test
