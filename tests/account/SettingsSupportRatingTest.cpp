/*
 * Tests the settings popup, the block list, customer support, the app rating and the contact link
 * on the full client shell. Requests go to a fake backend that answers by method and part of the
 * path, and the tests read back what was sent. Waits are made by stepping the engine, so timing is
 * checked against game time. The support service, the diagnostics writer, the preferences and the
 * rating counters are reached through static calls or shared objects, so several tests clear them
 * before or after use.
 */
#include "AccountTestSupport.h"
#include "account/AccountChangePopups.h"
#include "account/AccountTypes.h"
#include "account/ContactViews.h"
#include "account/CustomerSupport.h"
#include "account/FeltboxAppRating.h"
#include "account/SettingsPopup.h"
#include "client/AppRatingHooks.h"
#include "client/ClientSettings.h"
#include "clientplatform/FeltboxDiag.h"
#include "engine/PlayerSettings.h"
#include "sound/Speakers.h"
#include "sound/VoiceBundle.h"
#include "views/Transitions.h"

namespace oudiro::accounttest {
namespace {

class SettingsTest : public AccountFixture {};

// The pictures of the image codec's tests: a JPEG and a BMP of 16 by 16 pixels.
#define PictureFixture(name) OUDIRO_TEST_DIR "/../engine/data/ImageCodec/" name
// The eight bytes that open a PNG file; comparing them shows that a JPEG or BMP was really
// converted and not just renamed.
const std::string PngSignature("\x89PNG\r\n\x1A\n", 8);

// Opens the popup as a guest, as a registered player and offline, and checks which controls are
// on.
TEST_F(SettingsTest, TheAccountControlsFollowWhoIsLoggedIn) {
    struct Case {
        const char* who;
        bool upgradeShown, upgradeRowShown, passwordRowShown, blockedShown, renameShown;
    };
    // The two rows are opposites: a guest is offered the upgrade, and a registered player gets the
    // password row, the block list and the rename instead.
    for (const Case& c : {Case{"guest", true, true, false, false, false},
                          Case{"registered", false, false, true, true, true}}) {
        SCOPED_TRACE(c.who);
        LogIn(std::string(c.who) == "guest");
        auto& popup = ShowPopup<SettingsPopup>();
        EXPECT_EQ(popup.upgradeAccountButton->Object().ActiveSelf(), c.upgradeShown);
        EXPECT_EQ(popup.upgradeUserCell->ActiveSelf(), c.upgradeRowShown);
        EXPECT_EQ(popup.changePassCell->ActiveSelf(), c.passwordRowShown);
        EXPECT_EQ(popup.blockedUsersButton->Object().ActiveSelf(), c.blockedShown);
        EXPECT_EQ(popup.changeUsernameButton->Object().ActiveSelf(), c.renameShown);
        // Closed before the next round, so that the following popup is set up for the next player.
        popup.Hide();
        Step(3);
    }
    // Offline: no upgrade or block list, the rename button does not react.
    cloud->Account()->LogOut(false);
    Step(2);
    auto& offline = ShowPopup<SettingsPopup>();
    EXPECT_FALSE(offline.upgradeAccountButton->Object().ActiveSelf());
    EXPECT_FALSE(offline.blockedUsersButton->Object().ActiveSelf());
    EXPECT_FALSE(offline.changeUsernameButton->interactable);
    // The event is raised directly, so the check below covers what the handler does and not just
    // the interactable flag.
    offline.changeUsernameButton->onClick.Invoke();
    Step(2);
    EXPECT_FALSE(Open<ChangeUsernamePopup>());
    // Deleting offline is refused politely.
    offline.OnDeleteAccount();
    Step(2);
    EXPECT_EQ(TopMessage(), "NoInternet");
    EXPECT_FALSE(Open<DeleteAccountPopup>());
}

// ShouldPreview both asks and reserves: a yes closes the gate for the given number of seconds. The
// test then checks that a voice cue closes the same gate for its own length.
TEST_F(SettingsTest, PreviewsAreGatedAndAVoiceCueHoldsBothSliders) {
    LogIn();
    auto& popup = ShowPopup<SettingsPopup>();
    const double start = engine.GameTime();
    EXPECT_TRUE(popup.ShouldPreview(0.5f));
    // Asked again at the same game time, so the first yes has already closed the gate.
    EXPECT_FALSE(popup.ShouldPreview(0.5f));
    while (engine.GameTime() < start + 0.45) Step();
    // This refusal at 0.45 s must not restart the wait. If it did, the gate would stay shut until
    // about 0.95 s and the yes expected at 0.55 s would fail.
    EXPECT_FALSE(popup.ShouldPreview(0.5f));
    while (engine.GameTime() < start + 0.55) Step();
    EXPECT_TRUE(popup.ShouldPreview(0.5f));

    // The stored volume follows every change, previews or not.
    popup.effectsSlider->SetValue(0.2f);
    // The gate was taken just above, so both changes fall inside the half second, and still the
    // last value is stored.
    popup.effectsSlider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(Preferences::Instance().sfxVolume, 0.3f);

    // A 2-second cue: neither slider previews until it has ended.
    EngineObject& o = engine.GetScene().CreateObject("Voice");
    VoiceBundle& bundle = o.AddComponent<VoiceBundle>();
    // The clip has no samples, just a stated length of 2 seconds, which is the number the gate is
    // checked against.
    bundle.SetSounds(
        {{"Hello", "Default", &engine.Resources().AddClip(AudioClip{"hello", 44100, 1, {}, 2.0f, 0})}});
    // The scene owns the bundle, so the shared pointer gets a deleter that does nothing; a normal
    // one would delete the component a second time.
    popup.currentVoiceBundle = std::shared_ptr<const VoiceBundle>(&bundle, [](const VoiceBundle*) {});
    EngineObject& sp = engine.GetScene().CreateObject("Speaker");
    sp.AddComponent<Speakers>();
    Step();
    while (!popup.ShouldPreview(0)) Step();
    // That last yes may have moved the time again, so it is set back to 0 and the slider below
    // finds the gate open.
    popup.nextSoundPreviewAt = 0;
    const double cueAt = engine.GameTime();
    popup.voicesSlider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(Preferences::Instance().voicesVolume, 0.6f);
    // The gate opens when the cue ends: its start plus the clip's 2 seconds, not the usual half
    // second.
    EXPECT_NEAR(popup.nextSoundPreviewAt, cueAt + 2.0, 1e-3);
    while (engine.GameTime() < cueAt + 1.0) Step();
    EXPECT_FALSE(popup.ShouldPreview(0.5f)) << "the effects gate is shared";
    while (engine.GameTime() < cueAt + 2.05) Step();
    EXPECT_TRUE(popup.ShouldPreview(0.5f));
}

// Answers the question with No and then with Yes. The diagnostics record has to be there before
// either answer.
TEST_F(SettingsTest, LogOutWritesItsRecordFirstAndNoKeepsThePlayer) {
    LogIn();
    FeltboxDiag::Initialize("1");
    // Starting the writer may put something in the file itself, so the size is taken after it and
    // compared, not expected to be zero.
    const auto before = FeltboxDiag::GetDiagFile()->size();
    auto& popup = ShowPopup<SettingsPopup>();
    popup.OnLogout();
    Step(2);
    EXPECT_GT(FeltboxDiag::GetDiagFile()->size(), before) << "written before the answer";
    EXPECT_EQ(TopMessage(), "LogoutMsg");
    EXPECT_EQ(TopPopupView()->ButtonCaptions(), (std::vector<std::string>{"Yes", "No"}));
    Click(*TopPopupView(), "No");
    Step(3);
    EXPECT_TRUE(cloud->Account()->isLoggedIn());

    popup.OnLogout();
    Step(2);
    // A token is planted so that its removal by the log-out can be seen.
    Preferences::Instance().cloudToken = "stored";
    Click(*TopPopupView(), "Yes");
    // Waits for both, since the player may be logged out while the overlay is still up.
    ASSERT_TRUE(StepUntil([&] { return !cloud->Account()->isLoggedIn() && !LoadingOverlay::IsShown(); }, 3));
    EXPECT_FALSE(Preferences::Instance().cloudToken.has_value());
    ASSERT_TRUE(StepUntil([&] { return FeltboxSceneUtility::IsInMainMenuScene() == false; }, 3));
    // The writer is reached through static calls, so it is closed here and not left open for the
    // next test.
    FeltboxDiag::CloseWriter();
}

TEST_F(SettingsTest, TheLanguageToggleIsIgnoredWhileTheSceneChanges) {
    LogIn();
    auto& popup = ShowPopup<SettingsPopup>();
    // The language is read before the toggle and compared at the end, so the test does not depend
    // on which one is set.
    const bool english = Preferences::Instance().isEnglish();
    auto fade = std::make_shared<Loomwork::FadeTransition>();
    // Half a second keeps the scene change running while the toggle is pressed; the assertion
    // below makes sure that it is.
    fade->duration = 0.5f;
    Views::currentScene()->transition = fade;
    Views::ShowScene<MainMenuScene>();
    ASSERT_TRUE(Views::isSceneTransitioning());
    popup.OnLanguageToggle();
    ASSERT_TRUE(StepUntil([] { return !Views::isSceneTransitioning(); }, 5));
    // Extra steps after the change give a toggle that was merely postponed time to show itself.
    Step(30);
    EXPECT_EQ(Preferences::Instance().isEnglish(), english);
}

TEST_F(SettingsTest, TheBlockListRebuildsAfterAnUnblockAndAFailureKeepsTheRow) {
    LogIn();
    // Two entries, one with markup in its name, so the same answer serves the row count and the
    // check on tags.
    backend->Route(
        HttpMethod::Get, "blacklist", 200,
        R"({"count": 2, "results": [{"url": "api/account/blacklist/1/", "username": "omar", "avatar": 2},
                                               {"url": "api/account/blacklist/2/", "username": "<b>sam</b>", "avatar": 3}]})");
    auto& popup = ShowPopup<BlockListPopup>();
    ASSERT_TRUE(StepUntil([&] { return popup.Cells().size() == 2; }, 3));
    EXPECT_EQ(popup.Cells()[1]->userName->GetText().find("<b>"), std::string::npos) << "tags neutralised";

    // The failure is set for entry 1, the first row, which is the one removed next.
    backend->Route(HttpMethod::Delete, "blacklist/1/", 500, R"({"detail": "nope"})");
    popup.OnUnblockUser(popup.Cells()[0]->User());
    ASSERT_TRUE(StepUntil([&] { return !TopMessage().empty(); }, 3));
    // rfind with position 0 matches at the start alone, so this tests how the message begins and
    // leaves the rest open.
    EXPECT_EQ(TopMessage().rfind("Could not remove blocked user. ", 0), 0u);
    EXPECT_EQ(popup.Cells().size(), 2u);
    View::HidePopup<PopupView>();

    // The shorter path matches both entries, so the two removals below are answered with success.
    backend->Route(HttpMethod::Delete, "blacklist/", 204);
    popup.OnUnblockUser(popup.Cells()[0]->User());
    // The list request would still return two entries, so a count of 1 shows that the row was
    // removed without a fresh fetch.
    ASSERT_TRUE(StepUntil([&] { return popup.Cells().size() == 1; }, 3));
    // The first cell is looked up again, as the rows were rebuilt after the removal.
    popup.OnUnblockUser(popup.Cells()[0]->User());
    ASSERT_TRUE(StepUntil([&] { return popup.Cells().empty(); }, 3));
}

// Checks the support rules by direct calls, which need no shell, so this is a plain TEST with no
// fixture.
TEST(SupportRulesTest, PiecesAttachmentsAndShownFiles) {
    struct Case {
        const char* text;
        std::size_t pieces;
    };
    // The text is trimmed and then split at each single space or tab, and empty pieces count. "a
    // b c" gives "a", "", "b" and "c", so 4, while the outer blanks of the third text add nothing
    // to its 4 words.
    for (const Case& c : {Case{"a  b c", 4}, Case{"one two three", 3}, Case{"  one two three four  ", 4},
                          Case{"x", 1}, Case{"a\t\tb", 3}})
        EXPECT_EQ(SupportRules::CountPieces(c.text), c.pieces) << c.text;
    const std::vector<std::uint8_t> diag{1, 2};
    // A ticket lists the diagnostics before the picture. A comment, below, has them the other way
    // round, and both orders matter for the upload tests.
    auto ticket =
        SupportRules::TicketAttachments(diag, ZendeskService::AttachmentBytes{"png", "Attachment.png"});
    ASSERT_EQ(ticket.size(), 2u);
    EXPECT_EQ(ticket[0].fileName, "diag.data");
    EXPECT_EQ(ticket[1].fileName, "Attachment.png");
    EXPECT_EQ(SupportRules::TicketAttachments(std::nullopt, std::nullopt).size(), 0u);
    auto comment =
        SupportRules::CommentAttachments(diag, ZendeskService::AttachmentBytes{"png", "Attachment.png"});
    ASSERT_TRUE(comment);
    ASSERT_EQ(comment->size(), 2u);
    EXPECT_EQ((*comment)[0].fileName, "Attachment.png");
    EXPECT_EQ((*comment)[1].fileName, "diag.data");
    // Without a picture a comment gets no list at all, even though diagnostics are at hand; a
    // ticket would still take them.
    EXPECT_FALSE(SupportRules::CommentAttachments(diag, std::nullopt));
    Comment c;
    // The diagnostics file stands first, so returning the first attachment would fail; the picture
    // after it has to be found.
    c.Attachments = {{"diag.data", "", "http://x/diag", {}}, {"Attachment.png", "", "http://x/a.png", {}}};
    ASSERT_NE(SupportRules::ShownAttachment(c), nullptr);
    EXPECT_EQ(SupportRules::ShownAttachment(c)->FileName, "Attachment.png");
    c.Attachments.pop_back();
    // With the picture gone just the diagnostics file is left, and that gives null.
    EXPECT_EQ(SupportRules::ShownAttachment(c), nullptr);
    // Whatever the picked file's format, PNG is sent; a file that is no picture gives nothing.
    for (const char* path : {OUDIRO_ASSETS_DIR "/avatars/avatar_03.png", PictureFixture("blocks.jpg"),
                             PictureFixture("blocks.bmp")}) {
        auto png = SupportRules::PictureAsPng(path);
        ASSERT_TRUE(png) << path;
        // The first fixture is a PNG already; the other two have to be converted to pass.
        EXPECT_EQ(png->substr(0, 8), PngSignature) << path;
    }
    std::string why;
    // The file exists but is no picture, so the reason is filled in. The next call names a file
    // that does not exist and leaves out the optional reason.
    EXPECT_FALSE(SupportRules::PictureAsPng(OUDIRO_TEST_DIR "/CMakeLists.txt", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(SupportRules::PictureAsPng(OUDIRO_TEST_DIR "/no-such-picture.png"));
}

// Points the support service at the fake backend, and offers lookups over the requests it
// received.
class SupportTest : public AccountFixture {
protected:
    SupportTest() {
        ClientSettings::Instance().supportTicketUrl = "http://support.test/";
        ZendeskService::SetHttpClient(backend);
        // The ticket cache is static, so tickets of an earlier test could otherwise turn up in
        // this one.
        ZendeskService::ClearCachedTickets();
    }
    // Undoes the static setup. A derived destructor runs before the base's members go, so the
    // service lets go of the backend while the fixture still holds it.
    ~SupportTest() override {
        ClientSettings::Instance().supportTicketUrl.clear();
        ZendeskService::SetCredentials("", "");
        ZendeskService::SetHttpClient(nullptr);
        ZendeskService::ClearCachedTickets();
        FeltboxDiag::CloseWriter();
    }
    // Copies the matching requests in the order sent, whatever their method. The order is what the
    // upload checks rely on.
    std::vector<FakeBackend::Sent> Sent(const std::string& part) const {
        std::vector<FakeBackend::Sent> out;
        for (const auto& s : backend->SentRequests())
            if (s.url.find(part) != std::string::npos) out.push_back(s);
        return out;
    }
    // Lists the URLs sent, for the message of a wait that ran out.
    std::string Dump() const {
        std::string out;
        for (const auto& s : backend->SentRequests()) out += s.url + "\n";
        return out;
    }
};

// Writes a new ticket from the chat: first the length rule, then a refused file, then a picture,
// and last the requests that submitting sends.
TEST_F(SupportTest, ANewTicketSendsTheDiagnosticsThenThePictureUploadedLastFirst) {
    // The diagnostics are started first, so there is a log to attach.
    FeltboxDiag::Initialize("1");
    LogIn();
    backend->Route(HttpMethod::Get, "search", 200, R"({"results": [], "count": 0})");
    backend->Route(HttpMethod::Post, "uploads", 201, R"({"upload": {"token": "tok"}})");
    backend->Route(HttpMethod::Post, "tickets.json", 201,
                   R"({"ticket": {"id": 7, "subject": "x", "status": "new"}})");
    auto& list = ShowPopup<oudiro::CustomerSupportPopup>();
    auto* support = dynamic_cast<accountscreens::CustomerSupportPopup*>(&list);
    ASSERT_NE(support, nullptr);
    // Passing no ticket opens the chat for a new one.
    TicketChatPopup* chatPopup = support->OnGoToChatView(std::nullopt);
    ASSERT_NE(chatPopup, nullptr);
    Step(2);
    TicketsChat& chat = *chatPopup->ticketsChat.Get();
    EXPECT_TRUE(chat.noContentRoot->ActiveSelf());
    chat.chatInput->SetText("one two three");
    // Three pieces are too few for a new ticket; the next text has four and turns the button on.
    EXPECT_TRUE(chat.sendButton->InteractionDisabled());
    chat.chatInput->SetText("it does not start");
    EXPECT_FALSE(chat.sendButton->InteractionDisabled());
    // A file that cannot be decoded is refused and nothing is attached.
    chat.OnImagePicked(Texture{"pic", 16, 16, 0}, OUDIRO_TEST_DIR "/CMakeLists.txt");
    Step(2);
    EXPECT_EQ(TopMessage(), "Support_PictureRefused");
    EXPECT_FALSE(chat.currentAttachedImage);
    // After a refusal the attach button still works, and after a good pick it is off while that
    // picture is attached.
    EXPECT_TRUE(chat.imageAttach->interactable);
    View::HidePopup<PopupView>();
    Step(3);
    chat.OnImagePicked(Texture{"pic", 16, 16, 0}, PictureFixture("blocks.jpg"));
    ASSERT_TRUE(chat.currentAttachedImage);
    EXPECT_FALSE(chat.imageAttach->interactable);
    // Copied before submitting, so the upload can be compared with what was attached even if the
    // chat clears it.
    const std::string png = chat.currentAttachedImage->bytes;
    chat.OnSubmitComment();
    ASSERT_TRUE(StepUntil([&] { return TopMessage() == "TicketSubmitted"; }, 3)) << Dump() << TopMessage();
    auto uploads = Sent("uploads");
    // The list holds the diagnostics, then the picture, and is sent from its end, so the picture
    // is uploaded first.
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_NE(uploads[0].url.find("filename=Attachment.png"), std::string::npos) << uploads[0].url;
    EXPECT_EQ(uploads[0].body.substr(0, 8), PngSignature) << "a JPEG goes as PNG";
    EXPECT_EQ(uploads[0].body, png);
    EXPECT_NE(uploads[1].url.find("filename=diag.data"), std::string::npos) << uploads[1].url;
    auto created = Sent("tickets.json");
    ASSERT_FALSE(created.empty());
    // The request body is parsed, so the checks do not depend on the order of the fields or on
    // spacing.
    const auto body = nlohmann::json::parse(created.back().body);
    EXPECT_EQ(body["ticket"]["comment"]["body"], "it does not start");
    // Just the opening bracket is checked, which leaves the subject's wording free.
    EXPECT_EQ(body["ticket"]["subject"].get<std::string>().rfind("[", 0), 0u);
    EXPECT_EQ(body["ticket"]["requester"]["name"], "layla");
}

// Opens an existing ticket with two comments and adds one without a picture, then one with a
// picture, then tries again once the ticket is closed.
TEST_F(SupportTest, ACommentSendsThePictureFirstOnlyWithOneAndNothingOnAClosedTicket) {
    FeltboxDiag::Initialize("1");
    LogIn();
    backend->Route(HttpMethod::Get, "comments", 200,
                   R"({"comments": [{"id": 1, "body": "hello", "author_id": 99,
                                     "attachments": [{"file_name": "diag.data", "content_url": "http://x/d"}]},
                                    {"id": 2, "body": "We are on it", "author_id": 360000000001}]})");
    backend->Route(HttpMethod::Post, "uploads", 201, R"({"upload": {"token": "tok"}})");
    backend->Route(HttpMethod::Put, "tickets/7", 200, R"({"ticket": {"id": 7}})");
    auto& list = ShowPopup<oudiro::CustomerSupportPopup>();
    auto* support = dynamic_cast<accountscreens::CustomerSupportPopup*>(&list);
    Ticket t;
    t.Id = 7;
    // Equal to the author_id of the first comment, which is how the chat tells the player's own
    // bubble from the agent's. The second comment has another author, so it shows the support icon
    // and no avatar.
    t.RequesterId = 99;
    t.Status = "open";
    t.Subject = "Crash";
    TicketsChat& chat = *support->OnGoToChatView(t)->ticketsChat.Get();
    ASSERT_TRUE(StepUntil([&] { return chat.Bubbles().size() == 2; }, 3)) << Dump();
    EXPECT_FALSE(chat.Bubbles()[0]->attachmentImage->Object().ActiveSelf()) << "a .data file is never shown";
    EXPECT_EQ(chat.Bubbles()[0]->senderName->GetText(), "layla");
    EXPECT_TRUE(chat.Bubbles()[0]->avatar->Object().ActiveSelf());
    EXPECT_EQ(chat.Bubbles()[1]->senderName->GetText(), "SupportAgent");
    EXPECT_FALSE(chat.Bubbles()[1]->avatar->Object().ActiveSelf());
    EXPECT_TRUE(chat.Bubbles()[1]->supportIcon->ActiveSelf());

    chat.chatInput->SetText("x");
    // One piece is enough here; the minimum of four holds for new tickets.
    EXPECT_FALSE(chat.sendButton->InteractionDisabled());
    chat.OnSubmitComment();
    // Two loaded comments and the new one make three bubbles.
    ASSERT_TRUE(StepUntil([&] { return chat.Bubbles().size() == 3; }, 3));
    // The diagnostics are running, so this shows that they are left out on purpose when there is
    // no picture.
    EXPECT_TRUE(Sent("uploads").empty()) << "no picture, no attachment";
    EXPECT_EQ(chat.chatInput->GetText(), "");

    chat.OnImagePicked(Texture{"pic", 16, 16, 0}, PictureFixture("blocks.bmp"));
    ASSERT_TRUE(chat.currentAttachedImage);
    chat.chatInput->SetText("see this");
    chat.OnSubmitComment();
    ASSERT_TRUE(StepUntil([&] { return chat.Bubbles().size() == 4; }, 3));
    auto uploads = Sent("uploads");
    ASSERT_EQ(uploads.size(), 2u);
    // A comment lists the picture first, so sending from the end puts the diagnostics first, the
    // reverse of a new ticket.
    EXPECT_NE(uploads[0].url.find("filename=diag.data"), std::string::npos) << "uploaded last to first";
    EXPECT_NE(uploads[1].url.find("filename=Attachment.png"), std::string::npos);
    EXPECT_EQ(uploads[1].body.substr(0, 8), PngSignature) << "a BMP goes as PNG";
    // Index 3 is the comment just sent: its picture is shown, although the diagnostics were sent
    // with it.
    EXPECT_TRUE(chat.Bubbles()[3]->attachmentImage->Object().ActiveSelf());
    EXPECT_FALSE(chat.currentAttachedImage);

    // A closed ticket takes nothing.
    const std::size_t sent = backend->SentRequests().size();
    // The status is changed on the ticket the chat holds, after earlier comments went through, so
    // the check has to happen on submit and not just when the chat opens.
    chat.tic->Status = "closed";
    chat.chatInput->SetText("again");
    chat.OnSubmitComment();
    Step(2);
    EXPECT_EQ(TopMessage(), "TicketClosed");
    // The total over all requests is compared, so an upload sent before the refusal would be
    // noticed too.
    EXPECT_EQ(backend->SentRequests().size(), sent);
}

// Sends a ticket after the player has logged out. The device's identifier stands in for name and
// address, and requests to the support host must carry no Authorization header.
TEST_F(SupportTest, WithNobodyLoggedInATicketGoesOutAsTheDeviceWithNoToken) {
    FeltboxDiag::Initialize("1");
    LogIn();
    cloud->Account()->LogOut(false);
    Step(2);
    backend->Route(HttpMethod::Post, "uploads", 201, R"({"upload": {"token": "tok"}})");
    backend->Route(HttpMethod::Post, "tickets.json", 201,
                   R"({"ticket": {"id": 8, "subject": "x", "status": "new"}})");
    auto* support =
        dynamic_cast<accountscreens::CustomerSupportPopup*>(&ShowPopup<oudiro::CustomerSupportPopup>());
    ASSERT_NE(support, nullptr);
    TicketsChat& chat = *support->OnGoToChatView(std::nullopt)->ticketsChat.Get();
    Step(2);
    // Five pieces, so the text meets the minimum for a new ticket.
    chat.chatInput->SetText("the cards do not show");
    chat.OnSubmitComment();
    ASSERT_TRUE(StepUntil([&] { return TopMessage() == "TicketSubmitted"; }, 3)) << Dump() << TopMessage();
    auto created = Sent("tickets.json");
    ASSERT_EQ(created.size(), 1u);
    const std::string device = engine.DeviceUniqueIdentifier();
    const auto body = nlohmann::json::parse(created[0].body);
    EXPECT_EQ(body["ticket"]["requester"]["name"], device);
    // The address is the identifier in front of the service's guest domain, so tickets from one
    // device share a requester.
    EXPECT_EQ(body["ticket"]["requester"]["email"], device + "@" + ZendeskService::GuestEmailDomain);
    EXPECT_EQ(Sent("uploads").size(), 1u) << "the diagnostics log";
    for (const auto& sent : backend->SentRequests()) {
        // Requests to other hosts are passed over; they may carry a token of their own.
        if (sent.url.find("support.test") == std::string::npos) continue;
        for (const auto& [name, value] : sent.headers) EXPECT_NE(name, "Authorization") << sent.url;
    }

    // Nothing else goes out without a token.
    const std::size_t before = backend->SentRequests().size();
    bool answered = false;
    // The callback turns ok around, so answered becomes true just when the call reports failure.
    // No step follows, so the answer has to come before the call returns.
    ZendeskService::NewUserComment(8, 1, "more",
                                   [&](bool ok, std::optional<std::string>) { answered = !ok; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(backend->SentRequests().size(), before);
}

// Loads a list with one open and one closed ticket, then an empty one, and checks the cells and
// the placeholder.
TEST_F(SupportTest, TheListLeavesOutClosedTicketsAndShowsItsPlaceholderWhenEmpty) {
    LogIn();
    backend->Route(HttpMethod::Get, "search", 200,
                   R"({"count": 2, "results": [
                       {"id": 4, "subject": "<b>Crash</b>", "status": "open", "requester_id": 9,
                        "created_at": "2026-12-01T10:00:00Z", "updated_at": "2026-12-02T10:00:00Z"},
                       {"id": 5, "subject": "Old", "status": "closed", "requester_id": 9}]})");
    auto* support =
        dynamic_cast<accountscreens::CustomerSupportPopup*>(&ShowPopup<oudiro::CustomerSupportPopup>());
    ASSERT_NE(support, nullptr);
    // The loading panel going away marks the end of the request; the cells are read after that.
    ASSERT_TRUE(StepUntil([&] { return !support->loadingPanel->ActiveSelf(); }, 3)) << Dump();
    // Two tickets came back, but the one with status "closed" gets no cell.
    ASSERT_EQ(support->ticketsList->Cells().size(), 1u);
    TicketCell& cell = *support->ticketsList->Cells()[0];
    EXPECT_EQ(cell.ticket().Id, 4);
    EXPECT_EQ(cell.status->GetText(), "open");
    EXPECT_EQ(cell.subject->GetText().find("<b>"), std::string::npos) << "tags neutralised";
    EXPECT_FALSE(cell.timeAgo->GetText().empty());
    EXPECT_FALSE(cell.badgeCounter->ActiveSelf()) << "a ticket seen for the first time counts as read";
    EXPECT_FALSE(support->noTicketsCell->ActiveSelf());
    support->Hide();
    Step(3);

    // Without this the second popup could show the tickets cached from the first answer.
    ZendeskService::ClearCachedTickets();
    backend->Route(HttpMethod::Get, "search", 200, R"({"count": 0, "results": []})");
    support = dynamic_cast<accountscreens::CustomerSupportPopup*>(&ShowPopup<oudiro::CustomerSupportPopup>());
    ASSERT_TRUE(StepUntil([&] { return !support->loadingPanel->ActiveSelf(); }, 3));
    EXPECT_TRUE(support->ticketsList->Cells().empty());
    // The same panel was expected to be off above, when there was one cell, so both states are
    // covered.
    EXPECT_TRUE(support->noTicketsCell->ActiveSelf());
}

class RatingTest : public AccountFixture {};

// The screens below the account library count through the client's hooks, by the same rules.
TEST_F(RatingTest, TheClientsHooksCountAndPromptAsTheRatingDoes) {
    RegisterAccountTypes();
    PlayerSettings& s = engine.Settings();
    // Clears the stored counters, so the count starts from its defaults whatever ran before.
    s.DeleteAll();
    // The hooks return callables; they are checked before the first one is called, and that is why
    // the calls below have two pairs of parentheses.
    ASSERT_TRUE(AppRatingHooks::TriggerWin() && AppRatingHooks::TriggerFinishMission() &&
                AppRatingHooks::TryShowPopup());
    LogIn(true);
    AppRatingHooks::TriggerFinishMission()(true);
    EXPECT_FALSE(s.HasKey(FeltboxAppRating::MissionRewardsLeftKey)) << "a guest is not counted";
    LogIn(false);
    // The first counted reward is not enough for a prompt, and the flag false means that it would
    // not show one by itself.
    AppRatingHooks::TriggerFinishMission()(false);
    EXPECT_FALSE(AppRatingHooks::TryShowPopup()());
    AppRatingHooks::TriggerFinishMission()(true);
    // Two rewards bring the counter to 0. The guest's reward was not counted, or it would have got
    // there earlier.
    EXPECT_EQ(FeltboxAppRating::NumMissionRewardsLeft(), 0);
    Step(2);
    EXPECT_NE(Open<RatingPopup>(), nullptr) << "the second reward with show on prompts";
    s.DeleteAll();
}

// Counts wins up to the first prompt, then goes through the answers and checks what each sets the
// two counters to.
TEST_F(RatingTest, CountersLiveInThePlayerSettingsAndTheAnswersResetThem) {
    PlayerSettings& s = engine.Settings();
    s.DeleteAll();
    LogIn(true);
    FeltboxAppRating::TriggerWin(false);
    EXPECT_FALSE(s.HasKey(FeltboxAppRating::WinsLeftKey)) << "a guest is not counted";
    LogIn(false);
    FeltboxAppRating::TriggerWin(false);
    FeltboxAppRating::TriggerWin(false);
    // After two wins the prompt is not due; the third brings the counter to 0 and it opens.
    EXPECT_FALSE(FeltboxAppRating::TryShowPopup());
    FeltboxAppRating::TriggerWin(false);
    EXPECT_EQ(FeltboxAppRating::NumWinsLeft(), 0);
    EXPECT_TRUE(FeltboxAppRating::TryShowPopup());
    Step(2);
    auto* rating = Open<RatingPopup>();
    ASSERT_NE(rating, nullptr);
    EXPECT_FALSE(rating->okButton->interactable);
    rating->starRatingSelector->OnStarClicked(1);
    EXPECT_TRUE(rating->okButton->interactable);
    // Star indexes start at 0, so 1 above means two stars, and -1 takes the choice back, which
    // turns the OK button off again.
    rating->starRatingSelector->OnStarClicked(-1);
    EXPECT_FALSE(rating->okButton->interactable);
    // Index 2 is three stars, a low rating. It sets the counters to 30 wins and 60 rewards, far
    // more than the answers below.
    rating->starRatingSelector->OnStarClicked(2);
    rating->Rating_OnOK();
    Step(2);
    EXPECT_EQ(FeltboxAppRating::NumWinsLeft(), 30);
    EXPECT_EQ(FeltboxAppRating::NumMissionRewardsLeft(), 60);
    EXPECT_EQ(TopPopupView()->ButtonCaptions(), std::vector<std::string>{"Yes"});
    View::HideAllPopups();
    Step(3);

    struct Case {
        int stars;  // 0: the later button
        const char* button;
        int wins, missions;
        bool disabled;
    };
    // The order matters: the last case turns the rating off, and after that the dialog would not
    // open for another one.
    for (const Case& c :
         {Case{0, nullptr, 3, 6, false}, Case{5, "Cancel", 6, 6, false}, Case{4, "OK", 6, 6, true}}) {
        FeltboxAppRating::ShowRateDialog();
        Step(2);
        auto* p = Open<RatingPopup>();
        ASSERT_NE(p, nullptr);
        if (c.stars == 0) {
            p->Rating_OnCancel();
        } else {
            // Turns a number of stars into an index: 5 stars is a click on index 4.
            p->starRatingSelector->OnStarClicked(c.stars - 1);
            p->Rating_OnOK();
            Step(2);
            Click(*TopPopupView(), c.button);
        }
        Step(3);
        EXPECT_EQ(FeltboxAppRating::NumWinsLeft(), c.wins) << c.stars;
        EXPECT_EQ(FeltboxAppRating::NumMissionRewardsLeft(), c.missions) << c.stars;
        EXPECT_EQ(FeltboxAppRating::DisableRating(), c.disabled) << c.stars;
    }
    // One URL for the whole loop: the later button and Cancel open nothing, and OK after four
    // stars opens the page.
    EXPECT_EQ(platform.OpenedUrls().size(), 1u);
    FeltboxAppRating::ShowRateDialog();
    Step(2);
    EXPECT_EQ(Open<RatingPopup>(), nullptr) << "never again";
}

// Adds a mail subject of its own, so that MailLink can be tested without a real contact screen.
class ContactPage final : public ContactUsView {
public:
    std::string GetMailSubject() const override { return "Trix"; }
};

TEST_F(RatingTest, TheMailLinkIsPercentEncodedAndNamesUserWithoutAnAccount) {
    EngineObject& o = engine.GetScene().CreateObject("Contact");
    auto& page = o.AddComponent<ContactPage>();
    // The fixture logs nobody in, so the link falls back to the name "User".
    EXPECT_NE(page.MailLink().find("%20Support%20Username:%20User"), std::string::npos) << page.MailLink();
    // In a mailto link "&" would start a new field and "#" would end the query, so both have to be
    // encoded: "a&b#c d" becomes "a%26b%23c%20d".
    LogIn(false, "a&b#c d");
    const std::string link = page.MailLink();
    EXPECT_EQ(link.rfind("mailto:", 0), 0u);
    EXPECT_NE(link.find("Username:%20a%26b%23c%20d"), std::string::npos) << link;
    EXPECT_EQ(link.find('#'), std::string::npos);
    // Encoding works on bytes, so the two UTF-8 bytes of one letter give two escapes.
    EXPECT_EQ(PercentEncode("\xC3\xA9"), "%C3%A9");
}

}  // namespace
}  // namespace oudiro::accounttest
