/*
 * Checks what must hold when things go wrong or stop: data outlives a restart, secrets are stored
 * in a changed form, a guest account opens with its own secret alone, and bad requests are refused
 * without effect. Most tests speak to a TestBackend as a client would, while one calls
 * BackendSecurity directly. After a refusal they read state again, because a correct status alone
 * does not show that nothing was written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BackendTestClient.h"
#include "localbackend/BackendSecurity.h"

namespace oudiro::localbackend::test {
namespace {

// Opens the same database file twice in a row. The inner blocks matter: the first backend is
// destroyed at the end of its block, before the second one opens the file.
TEST(LocalBackendSafety, SecondRunOverTheSameFileKeepsEverything) {
    // The process id keeps the folders of test runs going on at the same time apart. Anything left
    // from an earlier run with the same id is removed first, since old data would upset the counts
    // below.
    auto folder =
        std::filesystem::temp_directory_path() / ("oudiro-backend-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string file = (folder / "backend.sqlite").string();
    int64_t id = 0;
    std::string token;
    {
        TestBackend first(file);
        ASSERT_TRUE(first.started) << first.error;
        token = first.NewPlayer("keeper", &id);
        ASSERT_FALSE(token.empty());
        // This purchase leaves a trace in two places, the owned products and the balance, and both
        // are read again in the second run.
        ASSERT_EQ(first
                      .Post("api/trix/trix-purchase/.json",
                            {{"product", first.Url("api/v2/store/product/1/")}, {"currency", "COINS"}}, token)
                      .status,
                  201);
        ASSERT_EQ(first.Post("api/account/user-device/.json", {{"did", "keep-dev"}}, token).status, 201);
        // The text is expected back character for character in the second run, so it has to be
        // stored as given and not written out anew from parsed JSON.
        first.backend->SetConstantsText(R"({"USER_MAX_XP": 5})");
    }
    {
        TestBackend second(file);
        ASSERT_TRUE(second.started) << second.error;
        // The token of the first run still signs in, and the password too (the hash was kept).
        EXPECT_EQ(second.Get("api/account/user/current/.json", token).json()["username"], "keeper");
        EXPECT_EQ(second
                      .Post("api/account/api-token-auth/.json", {{"username", "keeper"},
                                                                 {"password", "secret-keeper"},
                                                                 {"app", "trix"},
                                                                 {"device", "keep-dev"}})
                      .status,
                  200);
        // The profile shows the state after the purchase: product 1 is owned and 500 of the 1000
        // coins are left. A reset profile would show 1000 again.
        Json profile = second.Profile(id, token);
        EXPECT_EQ(profile["products"], Json::array({1}));
        EXPECT_EQ(profile["balance"]["coins"], 500);
        // Fixtures are loaded only into an empty database: the fixture players are not doubled.
        EXPECT_EQ(second.Get("api/account/user/.json?username=layla", token).json()["count"], 1);
        EXPECT_EQ(second.Get("api/trix/constants/", token).body, R"({"USER_MAX_XP": 5})");
    }
    std::filesystem::remove_all(folder);
}

// Tokens and passwords are kept in different ways: a token through a digest, a password through an
// Argon2id hash that is checked by VerifyPassword.
TEST(LocalBackendSafety, SecretsAreStoredAsDigestsAndSlowHashes) {
    std::string token = BackendSecurity::NewToken();
    EXPECT_EQ(token.size(), 40u);
    // Two calls in a row must give different tokens; a repeated one would stand for two log-ins at
    // once.
    EXPECT_NE(token, BackendSecurity::NewToken());
    EXPECT_NE(BackendSecurity::TokenDigest(token), token);
    std::string hash = BackendSecurity::HashPassword("pass-1234");
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the hash begins with the prefix. The prefix names the algorithm inside the stored text.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(BackendSecurity::VerifyPassword(hash, "pass-1234"));
    EXPECT_FALSE(BackendSecurity::VerifyPassword(hash, "pass-1235"));
    EXPECT_TRUE(BackendSecurity::SameSecret("abc", "abc"));
    EXPECT_FALSE(BackendSecurity::SameSecret("abc", "abd"));
}

// A guest's password is the secret its device sent at creation; nothing derived from the name
// (the old MD5 of name and salt) opens it, and a creation without a secret is refused.
TEST(LocalBackendSafety, GuestAccountLogsInOnlyWithItsOwnSecret) {
    // The guest's path is creation, log-in, conversion to a full account and log-out, all on the
    // same account id and, after the log-in, with the same token.
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    EXPECT_EQ(b.Post("api/account/user/create-guest/.json", {{"username", "ab12cd"}}).status, 400);
    EXPECT_EQ(
        b.Post("api/account/user/create-guest/.json", {{"username", "ab12cd"}, {"password", ""}}).status,
        400);
    // Round brackets give 64 copies of the letter; braces would make a string of two characters.
    const std::string secret(64, 'e');
    ASSERT_EQ(
        b.Post("api/account/user/create-guest/.json", {{"username", "ab12cd"}, {"password", secret}}).status,
        201);
    // The guesses include the empty password and the user name itself. The test asks that none
    // gets 200 and leaves open which error comes back.
    for (const std::string wrong : {"", "ab12cd", "0f6b2d7f3d1b0a3b1e9e4c5f7a2b3c4d"}) {
        EXPECT_NE(b.Post("api/account/api-token-auth/.json",
                         {{"username", "ab12cd"}, {"password", wrong}, {"app", "trix"}})
                      .status,
                  200)
            << wrong;
    }
    Reply login = b.Post("api/account/api-token-auth/.json",
                         {{"username", "ab12cd"}, {"password", secret}, {"app", "trix"}});
    ASSERT_EQ(login.status, 200);
    std::string token = login.json()["token"];
    Reply current = b.Get("api/account/user/current/.json", token);
    EXPECT_EQ(current.json()["is_guest"], true);
    int64_t id = current.json()["id"];
    // Conversion changes the existing account in place: the path carries the guest's id, and the
    // token from the guest log-in is still accepted afterwards for the log-out.
    Reply upgraded =
        b.Send("PUT", "api/account/user/" + std::to_string(id) + "/convert/.json",
               {{"username", "real-name"}, {"password", "pass-9876"}, {"email", "r@example.org"}}, token);
    ASSERT_EQ(upgraded.status, 200);
    EXPECT_EQ(upgraded.json()["is_guest"], false);
    // Log-out revokes the token it is sent with.
    EXPECT_EQ(b.Get("account/logout/", token).status, 200);
    EXPECT_EQ(b.Get("api/account/user/current/.json", token).status, 401);
}

// Bad input gets a clear status and changes nothing: the balance and the owned products stay.
TEST(LocalBackendSafety, BadInputIsRefusedAndChangesNothing) {
    // The second argument caps the size of a request body at 4096 bytes here, small enough for the
    // table below to exceed with 5000.
    TestBackend b(":memory:", 4096);
    ASSERT_TRUE(b.started) << b.error;
    int64_t me = 0, other = 0;
    std::string token = b.NewPlayer("careful", &me);
    std::string otherToken = b.NewPlayer("someone", &other);
    std::string mine = std::to_string(me), theirs = std::to_string(other);
    std::string product = b.Url("api/v2/store/product/1/");

    // One row is one request with the status it must get. The body is raw text and not a Json
    // value, because some rows have to send text that is not valid JSON.
    struct Case {
        const char* what;
        std::string method, path, token, body;
        long status;
    };
    // Each row spoils one thing and keeps the rest valid, so the status points to that fault. The
    // deeply nested body has 4000 characters, which fits under the 4096 limit, and so gets 400 for
    // its depth and not 413 for its size. The taken name is sent in capitals, "SOMEONE" against
    // the registered "someone", so letter case does not make a name new.
    const std::vector<Case> cases = {
        {"malformed JSON", "POST", "api/trix/trix-purchase/.json", token, "{\"product\": ", 400},
        {"JSON nested too deeply", "POST", "api/trix/trix-purchase/.json", token,
         std::string(2000, '[') + std::string(2000, ']'), 400},
        {"JSON of the wrong shape", "POST", "api/trix/trix-purchase/.json", token, "[1, 2]", 400},
        {"wrong member type", "POST", "api/trix/trix-purchase/.json", token,
         Json{{"product", 5}, {"currency", "COINS"}}.dump(), 400},
        {"unknown product", "POST", "api/trix/trix-purchase/.json", token,
         Json{{"product", "/api/v2/store/product/999/"}, {"currency", "COINS"}}.dump(), 404},
        {"unknown currency", "POST", "api/trix/trix-purchase/.json", token,
         Json{{"product", product}, {"currency", "EUROS"}}.dump(), 400},
        {"missing token", "POST", "api/trix/trix-purchase/.json", "",
         Json{{"product", product}, {"currency", "COINS"}}.dump(), 401},
        {"wrong token", "POST", "api/trix/trix-purchase/.json", "0123456789abcdef0123456789abcdef01234567",
         Json{{"product", product}, {"currency", "COINS"}}.dump(), 401},
        {"unknown profile", "GET", "api/v2/trix/trixprofile/999999/.json", token, "", 404},
        {"another player's profile", "PATCH", "api/v2/trix/trixprofile/" + theirs + "/.json", token,
         Json{{"avatar", 9}}.dump(), 403},
        {"another player's account", "DELETE", "api/account/user/" + theirs + "/", token, "", 403},
        {"another player's password", "PUT", "api/account/user/" + theirs + "/set-password/.json", token,
         Json{{"old_password", "x"}, {"password", "newpass"}, {"confirm_password", "newpass"}}.dump(), 403},
        {"another player's devices", "GET", "api/account/user-device/.json?user=" + theirs, token, "", 403},
        {"administrators' call with a player token", "POST", "api/trix/end-game/.json", token,
         Json{{"venue", "/api/trix/venue/1/"}, {"seed", 1}, {"match_result", "[]"}}.dump(), 403},
        {"game-server list with a player token", "GET", "api/extras/game-server/.json", token, "", 403},
        {"administrators' profile as another player", "PATCH", "api/v2/trix/trixprofile/59/.json", token,
         Json{{"avatar", 3}}.dump(), 403},
        {"body over the size limit", "POST", "api/trix/trix-purchase/.json", token, std::string(5000, ' '),
         413},
        {"unknown path", "GET", "api/trix/no-such-thing/.json", token, "", 404},
        {"wrong method", "DELETE", "api/v2/store/product/.json", token, "", 405},
        {"short user name", "POST", "api/account/user/.json", "",
         Json{{"username", "abc"}, {"password", "pass-1"}, {"email", "a@example.org"}}.dump(), 400},
        {"taken user name", "POST", "api/account/user/.json", "",
         Json{{"username", "SOMEONE"}, {"password", "pass-1"}, {"email", "a@example.org"}}.dump(), 400},
        {"wrong password", "POST", "api/account/api-token-auth/.json", "",
         Json{{"username", "careful"}, {"password", "nope"}, {"app", "trix"}}.dump(), 400},
        {"negative increment", "POST", "api/trix/mission-progresses/.json", AdminToken,
         Json{{"user_id", me}, {"progresses", {{{"mission_id", 1}, {"increment_progress_by", -5}}}}}.dump(),
         400},
    };
    for (const Case& c : cases) {
        // Call is used directly because it passes method, token and body on as they stand in the
        // row.
        Reply reply = Call(c.method, b.Url(c.path), c.token, c.body);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
        // Every refusal in the table except the one for size must answer with a JSON object, so a
        // client can read the error in the usual way.
        if (reply.status != 413) {
            EXPECT_TRUE(reply.json().is_object()) << c.what << ": " << reply.body;
        }
    }
    // Members of the wrong type and bytes that are not UTF-8 never fail the service.
    EXPECT_EQ(b.Get("api/v2/trix/trixprofile/" + mine + "/.json", token,
                    R"({"selected_only": 1, "balance": "yes"})")
                  .status,
              200);
    // The percent codes stand for the bytes FF and FE, which cannot occur in UTF-8. The upload is
    // still expected to succeed and to answer with JSON that can be parsed.
    Reply upload = Call("POST", b.Url("support/api/v2/uploads.json?filename=%FF%FE.png"),
                        "c3VwcG9ydEBvdWRpcm8ubG9jYWwvdG9rZW46c2VjcmV0", "x", "Basic");
    EXPECT_EQ(upload.status, 201);
    EXPECT_TRUE(upload.json().is_object());
    // One more request after the odd bytes shows that the backend still answers.
    EXPECT_EQ(b.Get("_control/requests", AdminToken).status, 200);

    // The rows share one backend, so this one look covers them together: a single purchase that
    // slipped through would lower the 1000 coins or add a product.
    Json profile = b.Profile(me, token);
    EXPECT_EQ(profile["balance"]["coins"], 1000);
    EXPECT_EQ(profile["products"], Json::array());
    // One row tried to set this player's avatar to 9; the 0 shows that the refusal came before any
    // write.
    EXPECT_EQ(b.Profile(other, otherToken)["avatar"], 0);
    // Another player's profile reads without the private parts.
    Json seen = b.Profile(other, token);
    // The two private parts are hidden in different ways: the balance is missing altogether, while
    // the e-mail member is present but empty.
    EXPECT_FALSE(seen.contains("balance"));
    EXPECT_EQ(seen["user"]["email"], "");
}

}  // namespace
}  // namespace oudiro::localbackend::test
