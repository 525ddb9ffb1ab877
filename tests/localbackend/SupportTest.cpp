/*
 * Talks to the support ticket service over HTTP by two routes: directly under "support" with a
 * Basic credential, and through the proxy under "api/support" with a player's token or with none.
 * The first test follows one ticket from its uploads to a second comment. The guest tests check
 * which addresses may open a ticket, which requests need a login and how many tickets and files
 * are let through. Time is b.now in milliseconds, which the tests move by hand, so the hourly and
 * per-minute limits need no real waiting.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "BackendTestClient.h"

namespace oudiro::localbackend::test {
namespace {

// The guest tests use it as well, to look on the direct route at what their tickets became.
constexpr const char* Credential = "c3BdqR1zdMIdrJFirx9aoZ2nKNsslK0oOM22m9EsjiY6";

// The steps build on each other: the upload's token goes into the ticket, and the ids in the
// ticket's answer are used for the comment and the later reads.
TEST(LocalBackendSupport, TicketsCommentsAndUploads) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    // Calls the direct route with the Basic scheme; the last parameter lets a case send a wrong
    // credential instead.
    auto call = [&](const std::string& method, const std::string& path, const std::string& body,
                    const std::string& credential = Credential) {
        return Call(method, b.Url("support" + path), credential, body, "Basic");
    };
    EXPECT_EQ(call("GET", "/api/v2/search.json?query=requester%3Aa%40example.org+type%3Aticket", "", "wrong")
                  .status,
              401);
    // An admin's token sent without the Basic scheme does not open this route either.
    EXPECT_EQ(Call("GET", b.Url("support/api/v2/search.json"), AdminToken).status, 401);

    // The length is given, so exactly these six bytes are sent.
    Reply upload = call("POST", "/api/v2/uploads.json?filename=shot.png", std::string("\x89PNG\r\n", 6));
    ASSERT_EQ(upload.status, 201);
    std::string token = upload.json()["upload"]["token"];
    // Naming the first upload's token adds the file to that upload instead of starting another,
    // hence two attachments.
    Reply second = call("POST", "/api/v2/uploads.json?filename=log.txt&token=" + token, "text");
    EXPECT_EQ(second.json()["upload"]["attachments"].size(), 2u);

    // The angle brackets in the body are there for the check of html_body further down, which
    // expects them escaped.
    Json ticket{{"ticket",
                 {{"tags", {"Android", "1.0.0"}},
                  {"comment", {{"body", "Cards <froze>"}, {"uploads", {token}}}},
                  {"requester", {{"name", "Amira"}, {"email", "a@example.org"}}},
                  {"subject", "Stuck table"}}}};
    Reply made = call("POST", "/api/v2/tickets.json", ticket.dump());
    ASSERT_EQ(made.status, 201) << made.body;
    int64_t id = made.json()["ticket"]["id"];
    int64_t requester = made.json()["ticket"]["requester_id"];
    // Kept as text and compared as text below, which works because a later time must also sort
    // later as a string.
    std::string updated = made.json()["ticket"]["updated_at"];

    Reply found = call("GET", "/api/v2/search.json?query=requester%3Aa%40example.org+type%3Aticket", "");
    ASSERT_EQ(found.json()["results"].size(), 1u);
    EXPECT_EQ(found.json()["results"][0]["subject"], "Stuck table");
    EXPECT_EQ(call("GET", "/api/v2/users/search.json?query=a%40example.org", "").json()["users"][0]["id"],
              requester);

    // One minute passes before the change, so that the new updated_at differs from the one kept
    // above.
    b.now += 60000;
    Json comment{
        {"ticket", {{"status", "open"}, {"comment", {{"body", "Still stuck"}, {"author_id", requester}}}}}};
    EXPECT_EQ(call("PUT", "/api/v2/tickets/" + std::to_string(id) + ".json", comment.dump()).status, 200);
    Reply comments = call("GET", "/api/v2/tickets/" + std::to_string(id) + "/comments.json", "");
    // The body the ticket was opened with counts as the first comment, so one added comment makes
    // two.
    ASSERT_EQ(comments.json()["comments"].size(), 2u);
    EXPECT_EQ(comments.json()["comments"][0]["html_body"], "<p>Cards &lt;froze&gt;</p>");
    EXPECT_EQ(comments.json()["comments"][0]["uploads"][0], token);
    EXPECT_GT(call("GET", "/api/v2/tickets/" + std::to_string(id) + ".json", "")
                  .json()["ticket"]["updated_at"]
                  .get<std::string>(),
              updated);
    EXPECT_EQ(call("GET", "/api/v2/tickets/999.json", "").status, 404);
    // An upload token that was never given out refuses the whole ticket, although the requester is
    // a good one.
    Json badUpload{
        {"ticket",
         {{"comment", {{"body", "x"}, {"uploads", {"nope"}}}}, {"requester", {{"email", "a@example.org"}}}}}};
    EXPECT_EQ(call("POST", "/api/v2/tickets.json", badUpload.dump()).status, 422);
}

// Nobody logged in: the proxy opens tickets, with their files, for a device's placeholder address
// and nothing else.
class GuestSupport : public ::testing::Test {
protected:
    // Gives 32 lower-case hex digits padded with zeros: Device(1) is 31 zeros and a 1, Device(100)
    // ends in 64.
    static std::string Device(int n) { return fmt::format("{:032x}", n); }
    static std::string Email(const std::string& device) { return device + "@guests.oudiro.invalid"; }
    // An empty token starts a new upload and a given one adds to it. An empty who sends the
    // request as a guest.
    Reply Upload(const std::string& name, const std::string& token = "", const std::string& who = "") {
        return Call("POST",
                    b.Url("api/support/api/v2/uploads.json?filename=" + name +
                          (token.empty() ? "" : "&token=" + token)),
                    who, "bytes");
    }
    // The requester's name is always "Someone Else", so a test can tell whether the backend takes
    // the name from the body or from the address.
    Reply Create(const std::string& email, const Json& uploads = Json::array(), const std::string& who = "") {
        Json body{{"ticket",
                   {{"subject", "[trix] cards"},
                    {"comment", {{"body", "the cards do not show"}, {"uploads", uploads}}},
                    {"requester", {{"name", "Someone Else"}, {"email", email}}}}}};
        return Call("POST", b.Url("api/support/api/v2/tickets.json"), who, body.dump());
    }
    TestBackend b;
};

TEST_F(GuestSupport, ATicketWithItsFilesIsOpenedAsTheDevice) {
    ASSERT_TRUE(b.started) << b.error;
    Reply first = Upload("Attachment.png");
    ASSERT_EQ(first.status, 201) << first.body;
    const std::string token = first.json()["upload"]["token"];
    // The second file fills the upload. The refused third one does not spoil it, since the same
    // token still opens a ticket below.
    EXPECT_EQ(Upload("diag.data", token).status, 201);
    EXPECT_EQ(Upload("third.data", token).status, 422) << "a ticket carries two files";
    const std::string player = b.NewPlayer("guestless");
    // This refusal must not use up the token, because the guest's own ticket needs it next.
    EXPECT_EQ(Create(Email(Device(1)), {token}, player).status, 422) << "a guest's upload is no player's";

    Reply made = Create(Email(Device(1)), {token});
    ASSERT_EQ(made.status, 201) << made.body;
    // The lookup goes by the direct route with the credential, since the proxy answers a guest's
    // search with 401.
    Reply user =
        Call("GET", b.Url("support/api/v2/users/search.json?query=" + Device(1) + "%40guests.oudiro.invalid"),
             Credential, "", "Basic");
    ASSERT_EQ(user.json()["users"].size(), 1u) << user.body;
    EXPECT_EQ(user.json()["users"][0]["name"], Device(1))
        << "the requester is the device, whatever the body says";
    const int64_t id = made.json()["ticket"]["id"];
    Reply comments = Call("GET", b.Url("support/api/v2/tickets/" + std::to_string(id) + "/comments.json"),
                          Credential, "", "Basic");
    EXPECT_EQ(comments.json()["comments"][0]["uploads"][0], token);

    // In order: an ordinary address, a player's address, upper-case digits, 33 digits instead of
    // 32, the right address with a longer domain behind it, and no address at all.
    for (const std::string& email :
         {std::string("a@example.org"), std::string("player-1@players.oudiro.invalid"),
          Email("ABCDEF0123456789ABCDEF0123456789"), Email(Device(1) + "0"),
          Device(1) + "@guests.oudiro.invalid.org", std::string()}) {
        EXPECT_EQ(Create(email).status, 422) << email;
    }
}

TEST_F(GuestSupport, NothingButOpeningATicketGoesWithoutAToken) {
    ASSERT_TRUE(b.started) << b.error;
    // A ticket is opened first, so the refusals below are not merely those of an empty store.
    ASSERT_EQ(Create(Email(Device(2))).status, 201);
    Json comment{{"ticket", {{"comment", {{"body", "more"}}}}}};
    // The last two entries use the direct route, where even opening a ticket or uploading a file
    // needs the credential.
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"GET",
              "api/support/api/v2/search.json?query=requester%3A" + Device(2) + "%40guests.oudiro.invalid"},
             {"GET", "api/support/api/v2/users/search.json?query=x"},
             {"GET", "api/support/api/v2/tickets/1.json"},
             {"GET", "api/support/api/v2/tickets/1/comments.json"},
             {"PUT", "api/support/api/v2/tickets/1.json"},
             {"POST", "support/api/v2/tickets.json"},
             {"POST", "support/api/v2/uploads.json?filename=a.png"}}) {
        EXPECT_EQ(Call(method, b.Url(path), "", method == "PUT" ? comment.dump() : "").status, 401)
            << method << " " << path;
    }
    EXPECT_EQ(Create(Email(Device(2)), Json::array(), "not-a-token").status, 401)
        << "a bad token is no guest";
}

// The limits are met one after another, and the clock is moved between them so that tickets
// counted for one do not disturb the next.
TEST_F(GuestSupport, ADeviceAndAllGuestsTogetherOpenOnlyAFewTickets) {
    ASSERT_TRUE(b.started) << b.error;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Create(Email(Device(3))).status, 201) << i;
    EXPECT_EQ(Create(Email(Device(3))).status, 429) << "three an hour per device";
    // 61 minutes is just past the hour, so the device's three earlier tickets no longer count
    // against it.
    b.now += 61 * 60 * 1000;
    EXPECT_EQ(Create(Email(Device(3))).status, 201);

    // Lets the ticket just opened fall out of the minute, which leaves room for all twenty below.
    b.now += 61 * 1000;
    // Devices 100 to 119 open one ticket each, so the limit of three per device stays out of play.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Create(Email(Device(100 + i))).status, 201) << i;
    // Device 200 has not opened a ticket yet, so this refusal can come only from the total of all
    // guests.
    EXPECT_EQ(Create(Email(Device(200))).status, 429) << "twenty a minute in all";
    EXPECT_EQ(Create(Email(Device(200)), Json::array(), b.NewPlayer("stillserved")).status, 201)
        << "players are not held up";
    b.now += 61 * 1000;
    EXPECT_EQ(Create(Email(Device(200))).status, 201);

    // The ticket opened just before, in the same minute, takes nothing from the forty: files are
    // counted apart from tickets.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Upload("a.png").status, 201) << i;
    EXPECT_EQ(Upload("a.png").status, 429) << "forty files a minute in all";
    b.now += 61 * 1000;
    EXPECT_EQ(Upload("a.png").status, 201);
}

}  // namespace
}  // namespace oudiro::localbackend::test
