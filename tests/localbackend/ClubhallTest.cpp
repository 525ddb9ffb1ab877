#include <gtest/gtest.h>

#include "BackendTestClient.h"

namespace oudiro::localbackend::test {
namespace {

void GiveGems(TestBackend& b, int64_t user, const std::string& token, int gems) {
    ASSERT_EQ(
        b.Post("api/inbox/message/.json",
               {{"to_user", user}, {"type_name", "GemGift"}, {"message_json", {{"gems", gems}}}}, AdminToken)
            .status,
        201);
    std::string claim =
        b.Get("api/inbox/message/.json", token).json()["results"][0]["message_actions"]["claim"];
    ASSERT_EQ(b.Send("PATCH", claim.substr(1) + ".json", {{"message_id", 0}}, token).status, 200);
}

TEST(LocalBackendClubhalls, RolesDecideWhoMayDoWhat) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t a = 0, c = 0, d = 0;
    std::string tokenA = b.NewPlayer("leader-a", &a);
    std::string tokenC = b.NewPlayer("member-c", &c);
    std::string tokenD = b.NewPlayer("member-d", &d);

    Json create{{"name", "Cedars"},
                {"description", "Evening games"},
                {"is_private", false},
                {"auto_approve_member_requests", false},
                {"emblem_json", R"({"frameIndex": 2, "iconColor": 3})"}};
    Reply poor = b.Post("api/trix/clubhall/.json", create, tokenA);
    EXPECT_EQ(poor.status, 400);
    EXPECT_NE(poor.body.find("profile doesn't have enough gems"), std::string::npos);
    GiveGems(b, a, tokenA, 100);
    Reply made = b.Post("api/trix/clubhall/.json", create, tokenA);
    ASSERT_EQ(made.status, 201) << made.body;
    EXPECT_EQ(b.Gems(a), 60);
    int64_t id = made.json()["id"];
    std::string club = "api/trix/clubhall/" + std::to_string(id) + "/";
    EXPECT_EQ(made.json()["members"][0]["user_id"], a);
    EXPECT_EQ(made.json()["members"][0]["role_id"], 1);
    EXPECT_EQ(made.json()["emblem_json"]["frameIndex"], 2);

    ASSERT_EQ(b.Post("api/trix/clubhall/request/.json", {{"clubhall_id", id}}, tokenC).status, 201);
    Reply pending = b.Get("api/trix/clubhall/pending-memberships/.json", tokenA);
    ASSERT_EQ(pending.json()["count"], 1);
    std::string member = std::to_string(pending.json()["results"][0]["member_id"].get<int64_t>());
    EXPECT_EQ(pending.json()["results"][0]["status"], "requested");
    EXPECT_EQ(b.Send("PUT", club + "members/" + member + "/accept/.json", nullptr, tokenC).status, 403);
    EXPECT_EQ(b.Send("PUT", club + "members/" + member + "/accept/.json", nullptr, tokenA).status, 200);
    EXPECT_EQ(b.Profile(c, tokenC)["clubhall"]["id"], id);

    // A standard member may neither kick nor change the details.
    EXPECT_EQ(b.Post("api/trix/clubhall/kick/.json", {{"kicked_user", a}}, tokenC).status, 403);
    EXPECT_EQ(b.Send("PATCH", club + ".json", {{"description", "mine now"}}, tokenC).status, 403);
    EXPECT_EQ(b.Send("PATCH", club + ".json", {{"description", "Late games"}}, tokenA).status, 200);
    EXPECT_EQ(b.Get(club + ".json", tokenD).json()["description"], "Late games");

    ASSERT_EQ(b.Post("api/trix/clubhall/invite/.json", {{"invited_user", d}}, tokenA).status, 201);
    Reply invitation = b.Get("api/trix/clubhall/pending-memberships/.json", tokenD);
    std::string invited = std::to_string(invitation.json()["results"][0]["member_id"].get<int64_t>());
    EXPECT_EQ(b.Send("PUT", club + "members/" + invited + "/accept/.json", nullptr, tokenD).status, 200);
    EXPECT_EQ(b.Send("PUT", club + "members/" + invited + "/set_role/.json", {{"role_id", 2}}, tokenC).status,
              403);
    EXPECT_EQ(b.Send("PUT", club + "members/" + invited + "/set_role/.json", {{"role_id", 2}}, tokenA).status,
              200);
    EXPECT_EQ(b.Post("api/trix/clubhall/kick/.json", {{"kicked_user", c}}, tokenD).status, 200);
    EXPECT_TRUE(b.Profile(c, tokenC)["clubhall"].is_null());
    EXPECT_EQ(b.Get(club + "members/.json?page_size=40", tokenD).json()["count"], 2);
    EXPECT_GE(b.Get("api/trix/clubhall-messages/.json", tokenD).json()["count"].get<int>(), 4);

    // The leader leaves: the longest-standing member leads.
    EXPECT_EQ(b.Post("api/trix/clubhall/leave/.json", Json::object(), tokenA).status, 200);
    EXPECT_EQ(b.Get(club + ".json", tokenD).json()["leader_id"], d);
    EXPECT_EQ(b.Send("DELETE", club, nullptr, tokenC).status, 403);
    EXPECT_EQ(b.Send("DELETE", club, nullptr, tokenD).status, 204);
    EXPECT_EQ(b.Get(club + ".json", tokenD).status, 404);
}

}  // namespace
}  // namespace oudiro::localbackend::test
