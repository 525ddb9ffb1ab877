/*
 * Tests small menu parts that need no full screen: a player seat, a challenge cell, the older
 * registration form, chat lines and the title of the venue leaderboard. Except for the
 * leaderboard, which comes from its template, the parts are put together by hand from bare
 * components under one canvas object and linked through weak references. The tests then call a
 * part directly and read its labels, colours and active states.
 */
#include <gtest/gtest.h>

#include "client/TextSafety.h"
#include "engine/ui/InputField.h"
#include "menu/ChallengeCell.h"
#include "menu/ChatCell.h"
#include "menu/MatchViewPlayerStruct.h"
#include "menu/RegisterView.h"
#include "menu/TrixVenueLeaderboardPopup.h"
#include "menu_popup_support.h"
#include "translation/ArabicText.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro::menutest {
namespace {

class SmallPiecesTest : public MenuPopupFixture {
protected:
    // Members are initialized after the base class constructor, which has started the client by
    // then, so the scene already exists.
    EngineObject& canvas = engine.GetScene().CreateObject("Pieces");
    // Without a parent the new object goes under the canvas. The parts under test get only weak
    // references to the component returned here.
    template <class T>
    T& Make(const char* name, EngineObject* parent = nullptr) {
        return engine.GetScene().CreateObject(name, parent ? parent : &canvas).AddComponent<T>();
    }
};

TEST_F(SmallPiecesTest, AGhostSeatRemovedIsAnEmptyUsableSeat) {
    MatchViewPlayerStruct seat;
    EngineObject& with = engine.GetScene().CreateObject("With", &canvas);
    EngineObject& without = engine.GetScene().CreateObject("Without", &canvas);
    seat.playerParent = MakeWeak(&with);
    seat.noPlayerParent = MakeWeak(&without);
    seat.avatarImage = MakeWeak(&Make<Image>("Avatar", &with));
    seat.nameLabel = MakeWeak(&Make<Text>("Name", &with));
    seat.button = MakeWeak(&Make<Button>("Button", &with));
    FeltboxUser user;
    user.userID(5);
    user.userName("Rami");
    seat.SetAndShowPlayer(user, true);
    EXPECT_TRUE(seat.isOccupied);
    EXPECT_TRUE(with.ActiveSelf());
    EXPECT_FALSE(without.ActiveSelf());
    EXPECT_EQ(seat.nameLabel.Get()->GetText(), "Rami");
    seat.SetGhost(true);
    EXPECT_FALSE(seat.button.Get()->interactable);
    // The ghost look is faded in, so the alpha is read only after 0.4 s, when it should have
    // reached 0.45.
    StepUntil([] { return false; }, 0.4);
    EXPECT_NEAR(seat.avatarImage.Get()->color.a, 0.45f, 1e-3);
    // The seat is still a ghost at this point, so removing the player must also undo the ghost
    // state. Otherwise the next player would get a button that cannot be pressed.
    seat.RemovePlayer();
    EXPECT_FALSE(seat.isGhost);
    EXPECT_FALSE(seat.isOccupied);
    EXPECT_FALSE(seat.User);
    EXPECT_TRUE(seat.button.Get()->interactable);
    EXPECT_EQ(seat.nameLabel.Get()->GetText(), "");
    EXPECT_FALSE(with.ActiveSelf());
    EXPECT_TRUE(without.ActiveSelf());
}

TEST_F(SmallPiecesTest, AChallengeShowsItsPercentAndBar) {
    auto& cell = Make<ChallengeCell>("Challenge");
    cell.slider = MakeWeak(&Make<Slider>("Bar"));
    cell.chalName_TMP = MakeWeak(&Make<Text>("Name"));
    cell.chalProgress_TMP = MakeWeak(&Make<Text>("Progress"));
    Challenge c;
    c.nameEN = "Win five";
    UserChallenge u;
    u.progress = 45;
    // A progress of 45 is shown in two scales: as 45% in the text and as 45 / 100 = 0.45 on the
    // bar.
    cell.SetChallenge(c, u);
    EXPECT_EQ(cell.chalProgress_TMP.Get()->GetText(), "45%");
    EXPECT_FLOAT_EQ(cell.slider.Get()->Value(), 0.45f);
    EXPECT_EQ(cell.chalName_TMP.Get()->GetText(), "Win five");
}

TEST_F(SmallPiecesTest, TheOlderRegistrationFormChecksItsFields) {
    auto& form = Make<RegisterView>("Register");
    InputField* fields[4];
    const char* names[] = {"User", "Email", "Pass", "Confirm"};
    for (int i = 0; i < 4; ++i) fields[i] = &Make<InputField>(names[i]);
    form.userInput = MakeWeak(fields[0]);
    form.emailInput = MakeWeak(fields[1]);
    form.passInput = MakeWeak(fields[2]);
    form.confirmPassInput = MakeWeak(fields[3]);
    std::vector<std::string> registered;
    // The action receives user, password and email in that order, unlike the fields, where the
    // email is second. The recorded text keeps the order of the action.
    form.RegisterAction = [&](const std::string& u, const std::string& p, const std::string& e) {
        registered.push_back(u + "/" + p + "/" + e);
    };
    struct Case {
        const char *user, *pass, *confirm, *outcome;
    };
    // Each refused row breaks one rule and keeps the others, so its message names the rule. Three
    // characters are too short and four are enough; abcd and abce differ only in the last letter.
    const Case cases[] = {
        {"", "abcd", "abcd", "_RegisterFailed \nThis field is required."},
        {"sami", "abc", "abc", "_RegisterFailed \nPassword Length Short"},
        {"sami", "abcd", "abce", "PasswordMismatch"},
        {"sami", "abcd", "abcd", "registered sami/abcd/s@x.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        View::HideAllPopups();
        Step(30);
        registered.clear();
        fields[0]->SetText(c.user);
        fields[1]->SetText("s@x.org");
        fields[2]->SetText(c.pass);
        fields[3]->SetText(c.confirm);
        form.OnRegister();
        // Popups are hidden and the list is cleared before each case, so this is either the
        // registration just made or the message just shown, never one left from an earlier row.
        EXPECT_EQ(registered.empty() ? LastMessage() : "registered " + registered[0], c.outcome);
    }
}

TEST_F(SmallPiecesTest, ChatLinesColourTheSenderAndNeutraliseTags) {
    EngineObject& parent = engine.GetScene().CreateObject("Lines", &canvas);
    auto& cell = Make<ChatCell>("Line");
    cell.messageText_TMP = MakeWeak(&Make<Text>("Text", &cell.Object()));
    cell.messageParent = MakeWeak(&parent);
    cell.SetAction("Rami", "played");
    EXPECT_EQ(cell.messageText_TMP.Get()->GetText(), "<color=cyan>Rami</color> played");
    // The line was created under the canvas, so this shows that setting its text also moves it
    // below messageParent.
    EXPECT_EQ(cell.Object().Parent(), &parent);
    cell.SetEnemyMessage("<b>Zed</b>", "hi");
    // A name may contain tags of its own, which must not be read as markup inside the coloured
    // line. The expected text uses the same helper, so this checks that the helper is applied, not
    // what it returns.
    EXPECT_EQ(cell.messageText_TMP.Get()->GetText(),
              "<color=red>" + NeutraliseTags("<b>Zed</b>") + "</color> says <color=red>hi</color>");
    cell.SetFriendlyMessage("Huda", "مرحبا");
    EXPECT_EQ(cell.messageText_TMP.Get()->GetText(),
              "<color=cyan>Huda</color> says <color=cyan>" + ArabicText::Shape("مرحبا") + "</color>");
    // Were shaping to return its input, the comparison above would also pass without any shaping,
    // so this rules that out.
    EXPECT_NE(ArabicText::Shape("مرحبا"), "مرحبا") << "shaped for display";
}

TEST_F(SmallPiecesTest, TheVenueLeaderboardIsTitledWithTheStyle) {
    EngineObject* made = engine.Templates().Instantiate("ui/menu/TrixVenueLeaderboardPopup.json", &canvas);
    ASSERT_NE(made, nullptr);
    auto* popup = made->GetComponent<TrixVenueLeaderboardPopup>();
    TrixVenue venue;
    // The style set on the venue is what ends up as the argument of the title key.
    venue.settings().gameStyle(TrixGameStyle::Complex);
    popup->Initialize(venue);
    EXPECT_EQ(popup->titleLabel.Get()->GetText(), "Leaderboards_Venue(Complex)");
}

}  // namespace
}  // namespace oudiro::menutest
