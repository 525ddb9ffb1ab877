#include <gtest/gtest.h>

#include "BackendTestClient.h"

namespace oudiro::localbackend::test {
namespace {

constexpr const char* Credential = "c3VwcG9ydEBvdWRpcm8ubG9jYWwvdG9rZW46c2VjcmV0";

TEST(LocalBackendSupport, TicketsCommentsAndUploads) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    auto call = [&](const std::string& method, const std::string& path, const std::string& body,
                    const std::string& credential = Credential) {
        return Call(method, b.Url("support" + path), credential, body, "Basic");
    };
    EXPECT_EQ(call("GET", "/api/v2/search.json?query=requester%3Aa%40example.org+type%3Aticket", "", "wrong")
                  .status,
              401);
    EXPECT_EQ(Call("GET", b.Url("support/api/v2/search.json"), AdminToken).status, 401);

    Reply upload = call("POST", "/api/v2/uploads.json?filename=shot.png", std::string("\x89PNG\r\n", 6));
    ASSERT_EQ(upload.status, 201);
    std::string token = upload.json()["upload"]["token"];
    Reply second = call("POST", "/api/v2/uploads.json?filename=log.txt&token=" + token, "text");
    EXPECT_EQ(second.json()["upload"]["attachments"].size(), 2u);

    Json ticket{{"ticket",
                 {{"tags", {"Android", "1.0.0"}},
                  {"comment", {{"body", "Cards <froze>"}, {"uploads", {token}}}},
                  {"requester", {{"name", "Amira"}, {"email", "a@example.org"}}},
                  {"subject", "Stuck table"}}}};
    Reply made = call("POST", "/api/v2/tickets.json", ticket.dump());
    ASSERT_EQ(made.status, 201) << made.body;
    int64_t id = made.json()["ticket"]["id"];
    int64_t requester = made.json()["ticket"]["requester_id"];
    std::string updated = made.json()["ticket"]["updated_at"];

    Reply found = call("GET", "/api/v2/search.json?query=requester%3Aa%40example.org+type%3Aticket", "");
    ASSERT_EQ(found.json()["results"].size(), 1u);
    EXPECT_EQ(found.json()["results"][0]["subject"], "Stuck table");
    EXPECT_EQ(call("GET", "/api/v2/users/search.json?query=a%40example.org", "").json()["users"][0]["id"],
              requester);

    b.now += 60000;
    Json comment{
        {"ticket", {{"status", "open"}, {"comment", {{"body", "Still stuck"}, {"author_id", requester}}}}}};
    EXPECT_EQ(call("PUT", "/api/v2/tickets/" + std::to_string(id) + ".json", comment.dump()).status, 200);
    Reply comments = call("GET", "/api/v2/tickets/" + std::to_string(id) + "/comments.json", "");
    ASSERT_EQ(comments.json()["comments"].size(), 2u);
    EXPECT_EQ(comments.json()["comments"][0]["html_body"], "<p>Cards &lt;froze&gt;</p>");
    EXPECT_EQ(comments.json()["comments"][0]["uploads"][0], token);
    EXPECT_GT(call("GET", "/api/v2/tickets/" + std::to_string(id) + ".json", "")
                  .json()["ticket"]["updated_at"]
                  .get<std::string>(),
              updated);
    EXPECT_EQ(call("GET", "/api/v2/tickets/999.json", "").status, 404);
    Json badUpload{
        {"ticket",
         {{"comment", {{"body", "x"}, {"uploads", {"nope"}}}}, {"requester", {{"email", "a@example.org"}}}}}};
    EXPECT_EQ(call("POST", "/api/v2/tickets.json", badUpload.dump()).status, 422);
}

}  // namespace
}  // namespace oudiro::localbackend::test
