/*
 * Checks the message popup's texts, buttons and closing, first built by hand and then through the
 * FeltboxPopups helpers, over an open menu scene. The translator returns the key itself with its
 * arguments in brackets, so expected texts can be read straight from the calls. A test sets up a
 * popup, steps once before clicking it, and steps further until hiding has finished. A new popup
 * of the same type takes the place of the old one, which lets loops show one after another.
 */
#include "ClientTestSupport.h"
#include "client/FeltboxPopups.h"
#include "client/MainMenuScene.h"
#include "cloud/records/SocialRecords.h"
#include "runtime/StringError.h"
#include "store/ShellStoreEnvironment.h"
#include "store/ShopScreens.h"

namespace oudiro::clienttest {
namespace {

// The message popup over the bare menu scene, with the identity translator.
class PopupViewTest : public ClientFixture {
protected:
    // The popups need a scene beneath them, and the coin test later relies on this one to open its
    // shop.
    PopupViewTest() {
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }
    // Replaces a PopupView that is already open, so the tests finish reading one popup before they
    // ask for the next.
    PopupView& Show() { return View::ShowPopup<PopupView>(); }
};

TEST_F(PopupViewTest, AMessageOnlyPopupGetsOneOkThatClosesIt) {
    PopupView& popup = Show().SetTranslatedMessage("Hello", {"Sami", 3});
    EXPECT_EQ(popup.ButtonCaptions(), std::vector<std::string>{"OK"});
    // The default OK has a caption but does not count as a button of the popup, so hasButtons
    // tells added buttons from the automatic one.
    EXPECT_FALSE(popup.hasButtons());
    EXPECT_EQ(popup.MessageKey(), "Hello");
    ASSERT_EQ(popup.MessageArgs().size(), 2u);
    EXPECT_EQ(popup.MessageText(), "Hello(Sami, 3)");
    // No header was set, so the key is an empty optional and the header object is switched off
    // instead of showing an empty line.
    EXPECT_FALSE(popup.HeaderKey());
    EXPECT_FALSE(popup.header->Object().ActiveSelf());
    Step();
    Click(popup, "OK");
    // Hiding takes several frames, so the count is awaited and not read right after the click.
    ASSERT_TRUE(StepUntil([&] { return OpenPopupCount() == 0; }, 2));
}

TEST_F(PopupViewTest, AddedButtonsKeepTheirOrderAndReplaceTheDefault) {
    struct Case {
        const char* name;
        std::function<void(PopupView&)> build;
        std::vector<std::string> captions;
    };
    // Each expected list follows the order in which the buttons were added, whatever their kind.
    // The first caption belongs to the first button.
    const std::vector<Case> cases = {
        {"two confirms",
         [](PopupView& p) {
             p.AddConfirmButton("Retry");
             p.AddConfirmButton("PlayOffline");
         },
         {"Retry", "PlayOffline"}},
        {"cancel goes last",
         [](PopupView& p) {
             p.AddCancelButton("Cancel");
             // The explicit order of 5 leaves this button behind Cancel, which was added before
             // it.
             p.AddConfirmButton("OK2").SetOrder(5);
         },
         {"Cancel", "OK2"}},
        {"cancel added last is last",
         [](PopupView& p) {
             p.AddConfirmButton("A");
             p.AddCancelButton("Cancel");
         },
         {"A", "Cancel"}},
        {"cancel moves behind earlier ones",
         [](PopupView& p) {
             p.AddConfirmButton("A");
             p.AddCancelButton("Cancel");
             // Cancel keeps its place when another button follows, which gives A, Cancel, B.
             p.AddConfirmButton("B");
         },
         {"A", "Cancel", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupView& popup = Show().SetTranslatedMessage("M");
        // The buttons are added before the first step, so the default OK must never appear beside
        // them.
        c.build(popup);
        Step();
        EXPECT_EQ(popup.ButtonCaptions(), c.captions);
        EXPECT_TRUE(popup.hasButtons());
        EXPECT_EQ(popup.defaultButton(), nullptr);
    }
}

TEST_F(PopupViewTest, AButtonAddedAfterShowingRemovesTheDefaultOk) {
    PopupView& popup = Show().SetTranslatedMessage("M");
    Step();
    ASSERT_EQ(popup.ButtonCaptions(), std::vector<std::string>{"OK"});
    popup.AddConfirmButton("Join");
    EXPECT_EQ(popup.ButtonCaptions(), std::vector<std::string>{"Join"});
    Step();
    // The captions change at once, but the child objects are counted after a step. This shows that
    // the old OK object is really gone and not just left out of the list.
    EXPECT_EQ(popup.Object().FindChild("Buttons")->ChildCount(), 1u);
}

// The callback opens a second popup while the first is still fully visible. The hide that follows
// must apply to the clicked popup and not to whichever is on top, or the new one would vanish.
TEST_F(PopupViewTest, TheCallbackRunsBeforeTheHideAndItsNewPopupReplacesTheOld) {
    PopupView& first = Show().SetTranslatedMessage("First");
    bool firstWasVisible = false;
    PopupView* second = nullptr;
    first.AddConfirmButton("Next", [&] {
        firstWasVisible = first.isVisible() && !first.isTransitioning();
        second = &Show().SetTranslatedMessage("Second");
    });
    bool closeActionRan = false;
    first.SetOnCloseAction([&] { closeActionRan = true; });
    Step();
    Click(first, "Next");
    EXPECT_TRUE(firstWasVisible);
    // Lets the first popup finish hiding, so that the count below can include only the second.
    Step(60);
    ASSERT_EQ(OpenPopupCount(), 1u);
    EXPECT_EQ(TopPopupView(), second);
    EXPECT_EQ(second->MessageKey(), "Second");
    EXPECT_FALSE(closeActionRan);  // a button hides without the popup's close action
}

TEST_F(PopupViewTest, CancelWithoutCallbackOnlyCloses) {
    PopupView& popup = Show().SetTranslatedMessage("M");
    popup.AddCancelButton("Cancel");
    Step();
    Click(popup, "Cancel");
    ASSERT_TRUE(StepUntil([&] { return OpenPopupCount() == 0; }, 2));
}

TEST_F(PopupViewTest, ErrorFormsAndHeaders) {
    // A list error becomes one line per entry, and the last line also ends with a line break. The
    // list has no single message key, so the composed text is compared.
    PopupView& list = Show().SetTranslatedError(StringListError({"A/One", "A/Two"}));
    EXPECT_EQ(list.HeaderKey(), "Error");
    EXPECT_EQ(list.MessageText(), "A/One\nA/Two\n");
    PopupView& single = Show().SetTranslatedError(StringError("NoInternet"));
    EXPECT_EQ(single.HeaderKey(), "Error");
    EXPECT_EQ(single.MessageKey(), "NoInternet");
    EXPECT_EQ(single.Kind(), PopupView::MessageKind::Translated);
    // The expected text has a zero-width space after each "<", which stops the tag from being read
    // as one. The literal is split before "b" because a hex escape would otherwise take that
    // letter as another digit.
    PopupView& raw = Show().SetErrorMessage("Server said <b>no</b>");
    EXPECT_EQ(raw.HeaderKey(), "Error");
    // Server text shows its tags as text.
    EXPECT_EQ(raw.MessageText(),
              "Server said <\xE2\x80\x8B"
              "b>no<\xE2\x80\x8B/b>");
    Step();
    EXPECT_EQ(OpenPopupCount(), 1u);  // same type replaces
}

TEST_F(PopupViewTest, SetMessageFormatsOnlyWithArgumentsAndNeverThrows) {
    PopupView& popup = Show();
    popup.SetMessage("Wins {0}", {3});
    EXPECT_EQ(popup.MessageText(), "Wins 3");
    // Without arguments the text is not treated as a pattern, so the braces stay as they are.
    popup.SetMessage("Wins {0}");
    EXPECT_EQ(popup.MessageText(), "Wins {0}");
    // Broken twice: index 1 does not exist with a single argument, and the last brace is never
    // closed. The text is then shown unformatted instead of throwing.
    EXPECT_NO_THROW(popup.SetMessage("Wins {1} {", {3}));
    EXPECT_EQ(popup.MessageText(), "Wins {1} {");
}

TEST_F(PopupViewTest, LocalizedPopupAndInviteNoticeReplaceTheirOwnKind) {
    PopupView& p = FeltboxPopups::ShowLocalizedPopup("Game", "MatchRejoinAvailable", {"Cairo"});
    EXPECT_EQ(p.HeaderKey(), "Game");
    EXPECT_EQ(p.MessageText(), "MatchRejoinAvailable(Cairo)");
    // The result is dropped on purpose: this notice is there to be replaced by the next one. Of
    // the three popups opened in this test, just the last may remain.
    FeltboxPopups::ShowMatchInviteCanceled();
    PopupView& second = FeltboxPopups::ShowMatchInviteCanceled();
    Step(60);
    ASSERT_EQ(OpenPopupCount(), 1u);
    EXPECT_EQ(TopPopupView(), &second);
    EXPECT_EQ(second.identifierTag(), std::optional<std::string>("Invite"));
    EXPECT_EQ(second.ButtonCaptions(), std::vector<std::string>{"OK"});
}

TEST_F(PopupViewTest, NotEnoughCoinsOpensTheStoreOfTheMenu) {
    // The price is passed as an argument behind a sprite tag. This tag must stay intact, unlike
    // the tags in server text.
    PopupView& p = FeltboxPopups::ShowNotEnoughCoinsPopup("NotEnoughCoins", 150);
    EXPECT_EQ(p.HeaderKey(), "Error");
    EXPECT_EQ(p.ButtonCaptions(), (std::vector<std::string>{"GetCoins", "Cancel"}));
    EXPECT_EQ(p.MessageText(), "NotEnoughCoins(<sprite name=Coin>150)");
    // The client's store seam, with the platform store ready.
    struct ReadyStore : ShellStoreEnvironment {
        bool IsStoreInitialized() override { return true; }
    };
    // Installed before the click, because the button's action looks up the store environment when
    // it runs.
    IStoreEnvironment::Install(std::make_shared<ReadyStore>());
    Click(p, "GetCoins");
    Step(2);
    // The game's own menu opens its shop on the in-app tab.
    auto* shop = engine.GetScene().FindFirstComponent<LegacyShopScreen>();
    // The tests for null and for an empty tab come first, so a missing shop fails the check
    // instead of crashing.
    EXPECT_TRUE(shop && shop->model.currentTab &&
                shop->model.tabs[*shop->model.currentTab].shopType == ShopType::IAPShop);
    // The environment is global and would outlast the test. The check above is an EXPECT, so this
    // line runs even when it fails.
    IStoreEnvironment::Install(nullptr);
}

TEST_F(PopupViewTest, AnnouncementsGetLinkButtonsOnlyForWebLinksLongerThanFive) {
    struct Case {
        const char* link;
        std::vector<std::string> captions;
    };
    // "http:" has exactly five characters and so gets no link button. The script link is long
    // enough but is not a web link.
    for (const Case& c : std::vector<Case>{{"", {"OK"}},
                                           {"http:", {"OK"}},
                                           {"https://oudiro.example/cup", {"OK", "Cancel"}},
                                           {"javascript:alert(1)", {"OK"}}}) {
        SCOPED_TRACE(c.link);
        auto a = std::make_shared<Announcement>();
        a->messageEN = "Cup <i>tonight</i>";
        a->linkURL = c.link;
        // Marks the announcement as read beforehand, so that closing it has nothing to report. The
        // request check at the end depends on this.
        a->isRead = true;
        PopupView& p = FeltboxPopups::ShowAnnouncementPopup(a, true);
        Step();
        EXPECT_EQ(p.ButtonCaptions(), c.captions);
        EXPECT_EQ(p.MessageText().find("<i>"), std::string::npos);
    }
    // An announcement already read is not marked again when the popup closes.
    View::HideAllPopups();
    // Closing could send a request during the hide, so the list is read after these steps.
    Step(30);
    EXPECT_TRUE(backend->SentRequests().empty());
}

}  // namespace
}  // namespace oudiro::clienttest
