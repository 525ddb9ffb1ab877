/*
 * Drives the account popups for upgrading a guest, renaming, deleting and changing a password
 * against a fake backend and a scripted log-in. The tests share one pattern: type into the fields,
 * call the popup's handler, step the engine until a message popup opens, then check its key, the
 * requests sent and whether the form is still there. A message has to be hidden before the next
 * round, because the waits end as soon as some message is on top.
 */
#include "AccountTestSupport.h"
#include "account/AccountChangePopups.h"
#include "account/AccountScreens.h"

namespace oudiro::accounttest {
namespace {

using accountscreens::UpgradeAccountPopup;

class AccountChangeTest : public AccountFixture {};

TEST_F(AccountChangeTest, TheTemplatesReadWithoutAReport) {
    // Reports left from starting the shell are dropped, so what is collected below comes from
    // these loads.
    engine.Templates().Reports().clear();
    for (const char* t : {"UpgradeAccountPopup", "ChangePasswordPopup", "ChangeUsernamePopup",
                          "DeleteAccountPopup", "SettingsPopup", "VolumeSettingsPopup", "BlockListPopup",
                          "CustomerSupportPopup", "RatingPopup", "ContactUsViewV2"})
        EXPECT_NE(engine.Templates().Load(std::string("ui/account/") + t + ".json"), nullptr) << t;
    std::string all;
    for (const TemplateReport& r : engine.Templates().Reports()) all += r.ToString() + "\n";
    // The reports are joined into one string so that a failure prints them together.
    EXPECT_TRUE(all.empty()) << all;
}

TEST_F(AccountChangeTest, AGuestUpgradeChecksTheFormThenLogsInWithTheNewName) {
    LogIn(true, "guestdevice");
    // The popup is asked for by the shell's type, while the unqualified name in this file means
    // the one in accountscreens. The cast shows that the registered type really is the latter.
    auto& popup = ShowPopup<oudiro::UpgradeAccountPopup>();
    auto* upgrade = dynamic_cast<UpgradeAccountPopup*>(&popup);
    ASSERT_NE(upgrade, nullptr) << "the shell's popup is the real one";
    EXPECT_EQ(StubPopup::Openings(), std::vector<std::string>{"UpgradeAccountPopup"});
    EXPECT_EQ(upgrade->password1Input->contentType, InputField::ContentType::Password);
    EXPECT_EQ(upgrade->password2Input->contentType, InputField::ContentType::Password);

    // A 3-character name: the check's popup, nothing sent.
    Type(upgrade->usernameInput.Get(), "abc");
    Type(upgrade->emailInput.Get(), "nour@example.com");
    Type(upgrade->password1Input.Get(), "secret1");
    Type(upgrade->password2Input.Get(), "secret1");
    upgrade->OnConfirmUpgrade();
    Step(2);
    EXPECT_FALSE(TopMessage().empty());
    // CountSent looks at the requests since the fixture began, so 0 means that no upgrade has gone
    // out so far.
    EXPECT_EQ(CountSent(HttpMethod::Put, "convert"), 0u);
    View::HidePopup<PopupView>();
    Step(2);

    // The upgrade is refused: each entry of the service's error list is shown, no log-in tried.
    backend->Route(HttpMethod::Put, "api/account/user/41/convert/", 400,
                   R"({"username": ["UsernameTaken"], "email": ["EmailTaken"]})");
    Type(upgrade->usernameInput.Get(), "nourah");
    // The call counter adds up over the test, so the refused upgrade is checked against the count
    // from before it.
    const std::size_t logins = account().answers.CallCount("LogIn(nourah)");
    upgrade->OnConfirmUpgrade();
    ASSERT_TRUE(StepUntil([&] { return !TopMessage().empty(); }, 3));
    EXPECT_EQ(TopPopupView()->Kind(), PopupView::MessageKind::PreTranslated);
    EXPECT_NE(TopMessage().find("UsernameTaken"), std::string::npos) << TopMessage();
    // Both entries have to be in the same message; a popup that showed just the first error would
    // fail here.
    EXPECT_NE(TopMessage().find("EmailTaken"), std::string::npos) << TopMessage();
    EXPECT_EQ(account().answers.CallCount("LogIn(nourah)"), logins);
    View::HidePopup<PopupView>();
    Step(2);

    // The upgrade succeeds, the log-in fails: its text is shown, nothing stored, the form kept.
    backend->Route(HttpMethod::Put, "api/account/user/41/convert/", 200,
                   R"({"id": 41, "username": "nourah", "email": "nour@example.com"})");
    account().answers.Fail("LoginFailed");
    // Cleared first, so that a token stored in spite of the failed log-in would be noticed.
    Preferences::Instance().cloudToken = std::nullopt;
    Type(upgrade->usernameInput.Get(), "nourah");
    upgrade->OnConfirmUpgrade();
    EXPECT_TRUE(LoadingOverlay::IsShown());
    ASSERT_TRUE(StepUntil([&] { return !TopMessage().empty(); }, 3));
    EXPECT_EQ(TopMessage(), "LoginFailed");
    // The last call names the new user name, which shows that the log-in was tried after the
    // upgrade was accepted.
    EXPECT_EQ(account().answers.Calls().back(), "LogIn(nourah)");
    EXPECT_FALSE(LoadingOverlay::IsShown());
    EXPECT_FALSE(Preferences::Instance().cloudToken.has_value());
    EXPECT_TRUE(upgrade->isVisible());
    EXPECT_EQ(upgrade->usernameInput->GetText(), "nourah");

    // Both succeed: the automatic log-in is stored and the popup closes.
    View::HidePopup<PopupView>();
    // Ends the scripted failure, so that the log-in of this round is answered with success.
    account().answers.AnswerNow();
    account().isGuest = false;
    // Closing may destroy the popup, so from here on it is reached through a weak reference, and
    // the wait accepts either a dead or a hidden popup.
    WeakRef<UpgradeAccountPopup> weak = MakeWeak(upgrade);
    upgrade->OnConfirmUpgrade();
    ASSERT_TRUE(StepUntil([&] { return !weak.Get() || !weak->isVisible(); }, 3));
    EXPECT_EQ(Preferences::Instance().cloudToken, std::optional<std::string>(account().token));
    EXPECT_TRUE(Preferences::Instance().autoLogin);
}

TEST_F(AccountChangeTest, ARenameIsCheckedLocallyAndEachAnswerHasItsPopup) {
    LogIn();
    auto& popup = ShowPopup<ChangeUsernamePopup>();
    // Refused for different reasons: three characters, a space inside, a letter outside ASCII in
    // UTF-8, and nothing at all.
    for (const char* bad : {"abc", "ab cd", "\xC3\xA9lise", ""}) {
        Type(popup.newUsername.Get(), bad);
        popup.OnChangeUsername();
        Step(2);
        EXPECT_EQ(TopMessage(), "InvalidUsername") << bad;
        View::HidePopup<PopupView>();
        Step(2);
    }
    // Checked after the whole loop, so it covers the four names together.
    EXPECT_EQ(CountSent(HttpMethod::Post, "change-username"), 0u);

    // One answer of the service and the message it should lead to; error says whether the popup
    // has the "Error" header.
    struct Case {
        int status;
        const char* body;
        const char* key;
        bool error;
    };
    for (const Case& c :
         {Case{400, R"({"detail": "UsernameAlreadyExists"})", "ChangeUsername_UsernameAlreadyExists", true},
          Case{400, R"({"detail": "profile doesn't have enough gems"})", "ChangeUsername_InsufficientGems",
               true},
          Case{200, "{}", "ChangeUsername_Success", false}}) {
        backend->Route(HttpMethod::Post, "change-username", c.status, c.body);
        // A dot is allowed, so this name passes the local check and reaches the backend.
        Type(popup.newUsername.Get(), "layla.new");
        popup.OnChangeUsername();
        ASSERT_TRUE(StepUntil([&] { return !TopMessage().empty(); }, 3)) << c.key;
        EXPECT_EQ(TopMessage(), c.key);
        // Comparing the two booleans tests both directions: errors need the "Error" header and the
        // success must not have it.
        EXPECT_EQ(TopPopupView()->HeaderKey() == std::optional<std::string>("Error"), c.error) << c.key;
        EXPECT_TRUE(popup.isVisible()) << "stays open: " << c.key;
        if (!c.error) {
            EXPECT_EQ(TopPopupView()->ButtonCaptions(), std::vector<std::string>{"OK"});
        }
        View::HidePopup<PopupView>();
        Step(2);
    }
}

TEST_F(AccountChangeTest, DeletionIgnoresCaseAndComesBackAfterAWrongPassword) {
    LogIn(false, "\xC3\xA9lise");  // "élise"
    auto& popup = ShowPopup<DeleteAccountPopup>();
    // A name that differs from the logged-in one in more than case, so the local check stops it
    // before the password matters.
    Type(popup.usernameInput.Get(), "someone");
    popup.OnDelete();
    Step(2);
    EXPECT_EQ(TopMessage(), "DeleteAccount_IncorrectUsername");
    EXPECT_EQ(TopPopupView()->HeaderKey(), std::optional<std::string>("DeleteAccount"));
    EXPECT_TRUE(popup.isVisible());
    View::HidePopup<PopupView>();
    Step(2);

    // "ÉLISE" against "élise": full case folding passes it; the wrong password brings the popup back.
    account().answers.Fail("InvalidCredentials");
    Type(popup.usernameInput.Get(), "\xC3\x89LISE");
    Type(popup.passwordInput.Get(), "wrong-one");
    WeakRef<DeleteAccountPopup> weak = MakeWeak(&popup);
    popup.OnDelete();
    EXPECT_TRUE(LoadingOverlay::IsShown());
    ASSERT_TRUE(StepUntil([&] { return !TopMessage().empty(); }, 3));
    // The log-in that checks the password is sent with the name as typed, not in the account's own
    // spelling.
    EXPECT_EQ(account().answers.Calls().back(), "LogIn(\xC3\x89LISE)");
    EXPECT_EQ(TopMessage(), "InvalidCredentials");
    ASSERT_TRUE(weak.Get());
    // The popup is hidden but still alive, which is what lets it return with its fields filled in.
    EXPECT_FALSE(weak->isVisible());
    Click(*TopPopupView(), "OK");
    ASSERT_TRUE(StepUntil([&] { return weak.Get() && weak->isVisible(); }, 2));
    EXPECT_EQ(weak->usernameInput->GetText(), "\xC3\x89LISE");
    EXPECT_EQ(weak->passwordInput->GetText(), "wrong-one");
    // A wrong password must not get as far as the deletion request.
    EXPECT_EQ(CountSent(HttpMethod::Delete, "api/account/user/"), 0u);

    // The right password: the account is deleted and the confirmation names it.
    account().answers.AnswerNow();
    backend->Route(HttpMethod::Delete, "api/account/user/", 204);
    // Nothing is typed again: the fields kept from the failed round are used.
    weak->OnDelete();
    ASSERT_TRUE(StepUntil([&] { return !TopMessage().empty(); }, 3));
    EXPECT_EQ(TopMessage(), "Confirmation/AccountDeleted");
    // The longer path includes the account's id, so this also shows that the right account was
    // addressed.
    EXPECT_EQ(CountSent(HttpMethod::Delete, "api/account/user/41/"), 1u);
    EXPECT_FALSE(LoadingOverlay::IsShown());
    EXPECT_TRUE(AccountScreens::SameUserName("LAYLA", "layla"));
    // Names of different length stay different, so a common beginning is not enough.
    EXPECT_FALSE(AccountScreens::SameUserName("layla", "laylaa"));
}

TEST_F(AccountChangeTest, APasswordChangeFailureKeepsThePopupOpen) {
    LogIn();
    auto& popup = ShowPopup<ChangePasswordPopup>();
    Type(popup.oldPass.Get(), "old-one");
    // The two entries match, so the length is what fails: three characters against a minimum of
    // four.
    Type(popup.newPass1.Get(), "abc");
    Type(popup.newPass2.Get(), "abc");
    popup.ResetPass();
    Step(2);
    EXPECT_EQ(TopMessage(), "OneTime/PasswordMustBe4Chars");
    EXPECT_EQ(CountSent(HttpMethod::Put, "set-password"), 0u);
    View::HidePopup<PopupView>();

    backend->Route(HttpMethod::Put, "set-password", 400, R"({"detail": "WrongPassword"})");
    // Exactly four characters, the shortest password that passes; the old one is still in its
    // field from the first round.
    Type(popup.newPass1.Get(), "abcd");
    Type(popup.newPass2.Get(), "abcd");
    popup.ResetPass();
    ASSERT_TRUE(StepUntil([&] { return !TopMessage().empty(); }, 3));
    // The service's refusal leaves the form open, so the player can correct it and send again, as
    // the next round does.
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(TopPopupView()->HeaderKey(), std::optional<std::string>("Error"));
    View::HidePopup<PopupView>();
    Step(2);

    backend->Route(HttpMethod::Put, "set-password", 200, "{}");
    WeakRef<ChangePasswordPopup> weak = MakeWeak(&popup);
    popup.ResetPass();
    ASSERT_TRUE(StepUntil([&] { return TopMessage() == "ChangePassSuccessful"; }, 3));
    EXPECT_EQ(TopPopupView()->HeaderKey(), std::optional<std::string>("LogIn"));
    // The success message opens first, so the popup's own closing needs a wait of its own.
    ASSERT_TRUE(StepUntil([&] { return !weak.Get() || !weak->isVisible(); }, 2));
}

}  // namespace
}  // namespace oudiro::accounttest
