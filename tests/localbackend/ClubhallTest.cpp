/*
 * Plays the life of a Clubhall through the backend's HTTP interface, with several players each
 * sending under their own token. One test walks through founding, joining, roles, kicking and
 * leaving, and checks at each stage who is refused. The other deletes accounts and checks who
 * leads next, that the dead account's id is not reused, and that the name becomes free. The steps
 * build on each other: founding needs gems from GiveGems first, and every later path is made from
 * ids in earlier answers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BackendTestClient.h"

namespace oudiro::localbackend::test {
namespace {

// Gems arrive as they would for a player: the administrator posts a gift message, then the player
// claims it. A failed ASSERT in here returns from this helper only, and the calling test carries
// on.
void GiveGems(TestBackend& b, int64_t user, const std::string& token, int gems) {
    ASSERT_EQ(
        b.Post("api/inbox/message/.json",
               {{"to_user", user}, {"type_name", "GemGift"}, {"message_json", {{"gems", gems}}}}, AdminToken)
            .status,
        201);
    // Takes the first inbox entry to be the gift just sent, so the player must have no other
    // message listed ahead of it.
    std::string claim =
        b.Get("api/inbox/message/.json", token).json()["results"][0]["message_actions"]["claim"];
    // The claim path starts with a slash that the base URL already supplies, hence substr(1):
    // "/api/x/" is sent to "api/x/.json".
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
    // A new player's own gems do not cover the price, so the same request is refused now and
    // accepted after the gift.
    Reply poor = b.Post("api/trix/clubhall/.json", create, tokenA);
    EXPECT_EQ(poor.status, 400);
    EXPECT_NE(poor.body.find("profile doesn't have enough gems"), std::string::npos);
    GiveGems(b, a, tokenA, 100);
    Reply made = b.Post("api/trix/clubhall/.json", create, tokenA);
    ASSERT_EQ(made.status, 201) << made.body;
    // 10 gems from registration plus the gift of 100, less a price of 50, leave 60.
    EXPECT_EQ(b.Gems(a), 60);
    int64_t id = made.json()["id"];
    std::string club = "api/trix/clubhall/" + std::to_string(id) + "/";
    EXPECT_EQ(made.json()["members"][0]["user_id"], a);
    // Role 1 is the leader, 2 the co-leader and 3 a standard member, as the steps below show.
    EXPECT_EQ(made.json()["members"][0]["role_id"], 1);
    // The emblem was sent as JSON text and comes back as an object.
    EXPECT_EQ(made.json()["emblem_json"]["frameIndex"], 2);

    ASSERT_EQ(b.Post("api/trix/clubhall/request/.json", {{"clubhall_id", id}}, tokenC).status, 201);
    Reply pending = b.Get("api/trix/clubhall/pending-memberships/.json", tokenA);
    ASSERT_EQ(pending.json()["count"], 1);
    // This is the id of the membership, not of the user. The accept and set_role paths take it,
    // while the kick and invite bodies take user ids.
    std::string member = std::to_string(pending.json()["results"][0]["member_id"].get<int64_t>());
    EXPECT_EQ(pending.json()["results"][0]["status"], "requested");
    // Whoever asked to join cannot approve the request. An invitation further down works the other
    // way round: there the invited player accepts.
    EXPECT_EQ(b.Send("PUT", club + "members/" + member + "/accept/.json", nullptr, tokenC).status, 403);
    EXPECT_EQ(b.Send("PUT", club + "members/" + member + "/accept/.json", nullptr, tokenA).status, 200);
    EXPECT_EQ(b.Profile(c, tokenC)["clubhall"]["id"], id);

    // A standard member may neither kick nor change the details.
    EXPECT_EQ(b.Post("api/trix/clubhall/kick/.json", {{"kicked_user", a}}, tokenC).status, 403);
    EXPECT_EQ(b.Send("PATCH", club + ".json", {{"description", "mine now"}}, tokenC).status, 403);
    EXPECT_EQ(b.Send("PATCH", club + ".json", {{"description", "Late games"}}, tokenA).status, 200);
    // This reader has not been invited yet, so the details are open to non-members too.
    EXPECT_EQ(b.Get(club + ".json", tokenD).json()["description"], "Late games");

    ASSERT_EQ(b.Post("api/trix/clubhall/invite/.json", {{"invited_user", d}}, tokenA).status, 201);
    Reply invitation = b.Get("api/trix/clubhall/pending-memberships/.json", tokenD);
    std::string invited = std::to_string(invitation.json()["results"][0]["member_id"].get<int64_t>());
    EXPECT_EQ(b.Send("PUT", club + "members/" + invited + "/accept/.json", nullptr, tokenD).status, 200);
    EXPECT_EQ(b.Send("PUT", club + "members/" + invited + "/set_role/.json", {{"role_id", 2}}, tokenC).status,
              403);
    EXPECT_EQ(b.Send("PUT", club + "members/" + invited + "/set_role/.json", {{"role_id", 2}}, tokenA).status,
              200);
    // The same kick call that was refused to a standard member works for a co-leader.
    EXPECT_EQ(b.Post("api/trix/clubhall/kick/.json", {{"kicked_user", c}}, tokenD).status, 200);
    EXPECT_TRUE(b.Profile(c, tokenC)["clubhall"].is_null());
    // The leader and the co-leader remain.
    EXPECT_EQ(b.Get(club + "members/.json?page_size=40", tokenD).json()["count"], 2);
    const Json messages = b.Get("api/trix/clubhall-messages/.json", tokenD).json();
    EXPECT_GE(messages["count"].get<int>(), 4);
    // The role change names the roles before and after, for the chat's event row.
    const auto roleChange = std::find_if(messages["results"].begin(), messages["results"].end(),
                                         [](const Json& m) { return m["type"] == 7; });
    // The iterator points into messages, which is why the answer is kept in a variable. It must
    // not be the end iterator when it is dereferenced below.
    ASSERT_NE(roleChange, messages["results"].end());
    EXPECT_EQ((*roleChange)["message_actions"], (Json{{"old_role", 3}, {"new_role", 2}}));

    // The leader leaves: the longest-standing member leads.
    EXPECT_EQ(b.Post("api/trix/clubhall/leave/.json", Json::object(), tokenA).status, 200);
    // Only one member is left at this point, so there is no choice to make; the next test covers
    // the choice between two.
    EXPECT_EQ(b.Get(club + ".json", tokenD).json()["leader_id"], d);
    // The kicked player is refused. The remaining member may delete because the lead has passed to
    // it.
    EXPECT_EQ(b.Send("DELETE", club, nullptr, tokenC).status, 403);
    EXPECT_EQ(b.Send("DELETE", club, nullptr, tokenD).status, 204);
    EXPECT_EQ(b.Get(club + ".json", tokenD).status, 404);
}

TEST(LocalBackendClubhalls, ADeletedAccountsIdIsNotGivenAgainAndItsClubhallPassesOnOrEnds) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t senior = 0, coLeader = 0, leader = 0;
    std::string tokenSenior = b.NewPlayer("senior-member", &senior);
    std::string tokenCo = b.NewPlayer("co-leader", &coLeader);
    std::string tokenLeader = b.NewPlayer("old-leader", &leader);  // the newest account: the highest id
    GiveGems(b, leader, tokenLeader, 100);
    Reply made = b.Post("api/trix/clubhall/.json", {{"name", "Olives"}}, tokenLeader);
    ASSERT_EQ(made.status, 201) << made.body;
    const std::string club = "api/trix/clubhall/" + std::to_string(made.json()["id"].get<int64_t>()) + "/";
    // The order matters: the plain member joins first and the co-leader second, so that rank and
    // length of membership point to different successors.
    for (const std::string* token : {&tokenSenior, &tokenCo}) {
        ASSERT_EQ(
            b.Post("api/trix/clubhall/request/.json", {{"clubhall_id", made.json()["id"]}}, *token).status,
            201);
        // Each request is accepted before the next one is made, so the first pending entry is the
        // one just sent.
        Reply pending = b.Get("api/trix/clubhall/pending-memberships/.json", tokenLeader);
        std::string member = std::to_string(pending.json()["results"][0]["member_id"].get<int64_t>());
        ASSERT_EQ(b.Send("PUT", club + "members/" + member + "/accept/.json", nullptr, tokenLeader).status,
                  200);
        // Compares addresses, not texts, to single out the second player of the loop.
        if (token == &tokenCo) {
            ASSERT_EQ(
                b.Send("PUT", club + "members/" + member + "/set_role/.json", {{"role_id", 2}}, tokenLeader)
                    .status,
                200);
        }
        // The virtual clock does not move by itself; without this step both members would join at
        // the same instant.
        b.now += 1000;
    }
    // Something private that hangs on the leader's id, to be looked for later from the new
    // account.
    Reply ticket = b.Post(
        "api/support/api/v2/tickets.json",
        {{"ticket", {{"subject", "Private"}, {"comment", {{"body", "my address is ..."}}}}}}, tokenLeader);
    ASSERT_EQ(ticket.status, 201) << ticket.body;
    const std::string ticketPath = "api/support/api/v2/tickets/" +
                                   std::to_string(ticket.json()["ticket"]["id"].get<int64_t>()) + ".json";

    ASSERT_EQ(b.Send("DELETE", "api/account/user/" + std::to_string(leader) + "/.json", nullptr, tokenLeader)
                  .status,
              204);
    // The co-leader leads, ahead of the longer-standing plain member.
    Reply after = b.Get(club + ".json", tokenSenior);
    ASSERT_EQ(after.status, 200);
    EXPECT_EQ(after.json()["leader_id"], coLeader);
    EXPECT_EQ(b.Get(club + "members/.json?page_size=40", tokenSenior).json()["count"], 2);

    // A new account gets an id of its own: not the deleted one's tickets, Clubhall or marks.
    int64_t newcomer = 0;
    std::string tokenNew = b.NewPlayer("newcomer", &newcomer);
    // The deleted account held the highest id, so numbering from the highest id still present
    // would hand the same one out again. A strictly greater id rules that out.
    EXPECT_GT(newcomer, leader);
    // Any refusal will do; only a successful read would mean that the ticket had changed hands.
    EXPECT_NE(b.Get(ticketPath, tokenNew).status, 200);
    EXPECT_TRUE(b.Profile(newcomer, tokenNew)["clubhall"].is_null());

    // The last member going (the leader leaving, or the account deleted) ends the Clubhall and frees
    // its name.
    EXPECT_EQ(b.Post("api/trix/clubhall/leave/.json", Json::object(), tokenCo).status, 200);
    EXPECT_EQ(b.Get(club + ".json", tokenSenior).json()["leader_id"], senior);
    // The plain member leads alone by now, so deleting its account leaves the Clubhall with
    // nobody.
    ASSERT_EQ(b.Send("DELETE", "api/account/user/" + std::to_string(senior) + "/.json", nullptr, tokenSenior)
                  .status,
              204);
    EXPECT_EQ(b.Get(club + ".json", tokenNew).status, 404);
    // The newcomer has to pay for founding as well; without the gift the next request would fail
    // for lack of gems, whatever the state of the name.
    GiveGems(b, newcomer, tokenNew, 100);
    EXPECT_EQ(b.Post("api/trix/clubhall/.json", {{"name", "Olives"}}, tokenNew).status, 201);
}

}  // namespace
}  // namespace oudiro::localbackend::test
