/*
 * Drives the row of declaration panels by taps, by direct calls and by the hand's declaration
 * signal, then reads back positions, fades and the moves recorded by the fake game. The main
 * fixture gives seat 0 the king of hearts and the four queens, builds the widget tree inactive,
 * fills its references and wakes it; a test then calls Initialize with parameters made from that
 * seat. Slides and fades run on the stepped clock, so end positions are checked after Settle. A
 * second fixture runs the shipped template in place of the hand-built tree.
 */
#include "table/TrixDeclarationView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "alltypes/AllTypes.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "support/FakeTrixGameHandler.h"
#include "support/LogRecorder.h"
#include "table/CardTableFixture.h"

namespace oudiro::testsupport {
namespace {

using MoveKind = FakeTrixGameHandler::MoveKind;

class TrixDeclarationViewTest : public CardTableTest {
protected:
    FakeTrixGameHandler game;
    TrixDeclarationView* view = nullptr;
    CanvasGroup* none = nullptr;

    TrixDeclarationViewTest() {
        game.kingdom.currentDomains = {Domains::King, Domains::Queens};
        game.Seat(0)->cards = {C(CardRank::King, CardSuit::Hearts), C(CardRank::Queen, CardSuit::Hearts),
                               C(CardRank::Queen, CardSuit::Spades), C(CardRank::Queen, CardSuit::Diamonds),
                               C(CardRank::Queen, CardSuit::Clubs)};
        // Runs after the cards are assigned and before Params builds the declaration parameters
        // from this seat.
        game.Seat(0)->checkForQsAndK();
        Scene& scene = engine.GetScene();
        // Inactive until its references are filled; the view must not wake with empty panels or
        // without a confirm button.
        EngineObject& root = scene.CreateObject("Declarations", canvas, false);
        root.Transform().anchoredPosition = {0, 300};
        root.AddComponent<CanvasGroup>();
        view = &root.AddComponent<TrixDeclarationView>();
        view->destroyAfterHiding = false;  // kept, to look at it after it closed
        auto panel = [&](const char* name, bool active) {
            EngineObject& o = scene.CreateObject(name, &root, active);
            // A height other than 0, so that a slide which reset y as well as x would be noticed.
            o.Transform().anchoredPosition = {0, 40};
            auto& group = o.AddComponent<CanvasGroup>();
            group.alpha = active ? 1.0f : 0.0f;  // hidden panels are authored faded out
            return MakeWeak(&group);
        };
        view->noDeclaresCanvas = panel("None", true);
        none = view->noDeclaresCanvas.Get();
        view->kingCanvas = panel("King", false);
        view->queenHCanvas = panel("QueenH", false);
        view->queenSCanvas = panel("QueenS", false);
        view->queenDCanvas = panel("QueenD", false);
        view->queenCCanvas = panel("QueenC", false);
        EngineObject& confirm = scene.CreateObject("Confirm", &root);
        confirm.Transform().anchoredPosition = {0, -100};
        confirm.AddComponent<Image>();
        view->confirmButton = MakeWeak(&confirm.AddComponent<Button>());
        // Waking comes after the last reference is set and before Show, which works on a live
        // view.
        root.SetActive(true);
        view->Show();
    }

    // Builds a new object on every call, so declarations made in one test's view never start out
    // in another's.
    DeclareParams Params() { return DeclareParams(game.Seat(0), game.kingdom.currentDomains); }
    // Ten steps of 0.1 s make one second, longer than the 0.2 s wait plus the fades and slides
    // checked here.
    void Settle() { StepBy(0.1, 10); }
    float X(const WeakRef<CanvasGroup>& g) const { return g->Transform().anchoredPosition.x; }
};

// Confirm is usable from the start: declaring nothing is a valid answer and is sent as an explicit
// Nothing entry, not as an empty list.
TEST_F(TrixDeclarationViewTest, ConfirmingWithoutATapSendsOnlyNothing) {
    view->Initialize(game, Params());
    EXPECT_TRUE(view->confirmButton->interactable);
    Tap("Canvas/Declarations/Confirm");
    ASSERT_EQ(game.moves.size(), 1u);
    EXPECT_EQ(game.moves[0].kind, MoveKind::Declare);
    EXPECT_EQ(game.moves[0].source, PlaySource::LocalPlayer);
    EXPECT_EQ(game.moves[0].declares, std::vector<Declares>{Declares::Nothing});
    // Confirm is switched off once the move is sent, so a second tap while the view closes can't
    // send it again.
    EXPECT_FALSE(view->confirmButton->interactable);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(TrixDeclarationViewTest, PanelsSlideInFromTheRightAndCentreInDeclarationOrder) {
    view->Initialize(game, Params());
    view->DeclareCard(C(CardRank::King, CardSuit::Hearts), true);
    EXPECT_FLOAT_EQ(X(view->kingCanvas), 300) << "the first panel starts at (n - 1) x 100 + 400 with n = 0";
    Settle();
    EXPECT_FLOAT_EQ(X(view->kingCanvas), 0);
    view->DeclareCard(C(CardRank::Queen, CardSuit::Spades), true);
    // With one panel already out n is 1, so the start is (1 - 1) x 100 + 400 = 400.
    EXPECT_FLOAT_EQ(X(view->queenSCanvas), 400);
    Settle();
    // Settled panels stand 200 apart around 0, the earlier declaration on the left: one panel at
    // 0, two at -100 and 100.
    EXPECT_FLOAT_EQ(X(view->kingCanvas), -100);
    EXPECT_FLOAT_EQ(X(view->queenSCanvas), 100);
    EXPECT_FLOAT_EQ(view->queenSCanvas->alpha, 1);
    EXPECT_FALSE(none->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(view->queenSCanvas->Transform().anchoredPosition.y, 40) << "the row keeps its y";

    // Withdrawing the left panel leaves a single one, which has to slide from 100 back to the
    // centre while the king's panel fades out and is deactivated.
    view->DeclareCard(C(CardRank::King, CardSuit::Hearts), false);
    Settle();
    EXPECT_FLOAT_EQ(X(view->queenSCanvas), 0);
    EXPECT_FALSE(view->kingCanvas->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(view->kingCanvas->alpha, 0);

    // With the last declaration withdrawn the row is empty, so the panel for no declarations must
    // return fully opaque.
    view->DeclareCard(C(CardRank::Queen, CardSuit::Spades), false);
    Settle();
    EXPECT_TRUE(none->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(none->alpha, 1);

    // The king and the queen of spades were declared and withdrawn above; the sent list must hold
    // the diamonds queen alone, without leftovers and without Nothing.
    view->DeclareCard(C(CardRank::Queen, CardSuit::Diamonds), true);
    view->OnConfirm();
    ASSERT_EQ(game.moves.size(), 1u);
    EXPECT_EQ(game.moves[0].declares, std::vector<Declares>{Declares::NormalDQ});
}

TEST_F(TrixDeclarationViewTest, ATapDuringAFadeCompletesItFirst) {
    view->Initialize(game, Params());
    view->DeclareCard(C(CardRank::Queen, CardSuit::Hearts), true);
    // One step of 0.1 s is half of the wait, so the second call below lands in the middle of the
    // running fade.
    StepBy(0.1, 1);  // the fade in is still waiting its 0.2 s
    EXPECT_LT(view->queenHCanvas->alpha, 1);
    view->DeclareCard(C(CardRank::Queen, CardSuit::Hearts), false);
    EXPECT_FLOAT_EQ(view->queenHCanvas->alpha, 1) << "the running fade jumped to its end";
    // The fade out has just begun, and the object stays active until it ends; deactivating at once
    // would cut the fade off.
    EXPECT_TRUE(view->queenHCanvas->Object().ActiveSelf());
    Settle();
    EXPECT_FALSE(view->queenHCanvas->Object().ActiveSelf());
}

// Goes through three refusals: a card that has no declaration, one that is declared already and
// one that was never declared. Each raises a runtime_error, and the row must stay as it was before
// the call.
TEST_F(TrixDeclarationViewTest, RefusalsRaiseTheirTextsAndLeaveTheRow) {
    view->Initialize(game, Params());
    try {
        view->DeclareCard(C(CardRank::Queen, CardSuit::Jokers), true);
        // Reached only if nothing was thrown; FAIL then records the failure and returns from the
        // test.
        FAIL();
    } catch (const std::runtime_error& e) {
        // The card's name comes from ToString, so the check fixes the sentence around it and not
        // how a card is spelled.
        EXPECT_EQ(std::string(e.what()),
                  "Card " + C(CardRank::Queen, CardSuit::Jokers).ToString() + " is not declarable");
    }
    // This first call succeeds and sets up the repeated one, which must be refused.
    view->DeclareCard(C(CardRank::Queen, CardSuit::Clubs), true);
    try {
        view->DeclareCard(C(CardRank::Queen, CardSuit::Clubs), true);
        FAIL();
    } catch (const std::runtime_error& e) {
        // Compared letter for letter, so the reason has to match the raised text exactly, spelling
        // included.
        EXPECT_EQ(std::string(e.what()), "Could not declare. DeclaredPreviusly");
    }
    try {
        view->DeclareCard(C(CardRank::King, CardSuit::Hearts), false);
        FAIL();
    } catch (const std::runtime_error& e) {
        // rfind with position 0 can match at the start alone, which makes this a prefix test; the
        // reason that follows is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Could not undeclare. ", 0), 0u) << e.what();
    }
    // The one panel is the queen of clubs from the accepted call; no refusal added or removed a
    // panel.
    EXPECT_EQ(view->ActiveCanvases().size(), 1u);
}

TEST_F(TrixDeclarationViewTest, HandTapsDeclareAndARefusalInsideTheTouchIsLogged) {
    UITrixCardLayout& hand = MakeHand();
    Deal({C(CardRank::King, CardSuit::Hearts), C(CardRank::Num4, CardSuit::Clubs),
          C(CardRank::Queen, CardSuit::Hearts)});
    // Under the King and Queens contracts the king and queen of hearts count and the 4 of clubs
    // does not, which gives 2.
    ASSERT_EQ(hand.EnableDeclareMode(game.kingdom.currentDomains), 2);
    // Passing the hand links its declaration signal to the view, so a tap on a card reaches
    // DeclareCard without the test calling it.
    view->Initialize(game, Params(), hand);
    // Moves the clock on before a card's screen position is read for the tap.
    StepBy(0.2, 1);
    UICardWidget* king = nullptr;
    // The card is looked up by value, because its place in the fan need not be its place in the
    // deal.
    for (UICardWidget* c : hand.uicards())
        if (c->card == C(CardRank::King, CardSuit::Hearts)) king = c;
    ASSERT_NE(king, nullptr);
    TapAt(ScreenOf(*king));
    EXPECT_TRUE(view->Params()->DidDeclare(Declares::NormalK));

    LogRecorder log;
    // The signal is raised directly for a card the view refuses. DeclareCard throws when called by
    // itself, as the test above shows, but here the exception must end in the log and not escape
    // into the touch handling.
    EXPECT_NO_THROW(hand.OnCardDeclarationChanged.Invoke(C(CardRank::Num4, CardSuit::Clubs), true));
    EXPECT_TRUE(log.HasPrefix("Declaration refused: Card 4-Clubs is not declarable"));

    // From here on the fake game throws on any move, which stands for a game that rejects the
    // declaration.
    game.onMove = [](const FakeTrixGameHandler::Move&) { throw std::runtime_error("refused"); };
    view->OnConfirm();
    // Even when the send fails, the hand must leave declare mode; otherwise its cards would go on
    // answering taps as declarations.
    EXPECT_FALSE(hand.declareModeEnabled);
    EXPECT_TRUE(log.HasPrefix("Declare failed: refused"));
    EXPECT_FALSE(view->isVisible()) << "the view still closes";
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

// Holds just the game; the view comes from the template, so the references that the other fixture
// sets by hand are tested as authored.
class TrixDeclarationViewTemplateTest : public CardTableTest {
protected:
    FakeTrixGameHandler game;
};

TEST_F(TrixDeclarationViewTemplateTest, TheShippedTemplateShowsTheRowAndSends) {
    RegisterAllTypes();
    // Types and search path are set up before Instantiate, which needs both to find the template
    // and create its components.
    engine.Resources().SetSearchPath(Engine::ResourceSearchPath(std::filesystem::path(OUDIRO_DATA_DIR),
                                                                std::filesystem::path(OUDIRO_ASSETS_DIR)));
    EngineObject* root = engine.Templates().Instantiate("ui/table/TrixDeclarationView.json", canvas);
    ASSERT_NE(root, nullptr);
    // A template can load and still have complaints recorded; an empty report list is the stricter
    // check.
    EXPECT_TRUE(engine.Templates().Reports().empty());
    auto* view = root->GetComponent<TrixDeclarationView>();
    ASSERT_NE(view, nullptr);
    view->Show();
    game.kingdom.currentDomains = {Domains::Queens};
    // The contract and the cards must be in place before Params are made from them below.
    game.Seat(0)->cards = {C(CardRank::Queen, CardSuit::Clubs)};
    game.Seat(0)->checkForQsAndK();
    view->Initialize(game, DeclareParams(game.Seat(0), game.kingdom.currentDomains));
    view->DeclareCard(C(CardRank::Queen, CardSuit::Clubs), true);
    StepBy(0.1, 10);
    EXPECT_FLOAT_EQ(view->queenCCanvas->alpha, 1);
    EXPECT_FALSE(view->noDeclaresCanvas->Object().ActiveSelf());
    // The instantiated root carries the "(Clone)" suffix, so the tap path needs it.
    Tap("Canvas/TrixDeclarationView(Clone)/Confirm");
    ASSERT_EQ(game.moves.size(), 1u);
    EXPECT_EQ(game.moves[0].declares, std::vector<Declares>{Declares::NormalCQ});
}

// The developer button's toggle: a first press declares with the panel, a second withdraws it.
TEST_F(TrixDeclarationViewTest, TheDeveloperToggleDeclaresAndWithdrawsWithThePanel) {
    view->Initialize(game, Params());
    view->ToggleDeclare(Declares::NormalK, *view->kingCanvas.Get());
    // Lets the first toggle's fade finish, so that the second starts from a settled row.
    Settle();
    EXPECT_TRUE(view->Params()->DidDeclare(Declares::NormalK));
    EXPECT_EQ(view->ActiveCanvases(), std::vector<CanvasGroup*>{view->kingCanvas.Get()});
    view->ToggleDeclare(Declares::NormalK, *view->kingCanvas.Get());
    Settle();
    EXPECT_FALSE(view->Params()->DidDeclare(Declares::NormalK));
    EXPECT_TRUE(view->ActiveCanvases().empty());
    // Back to the starting state: nothing is declared and the panel for no declarations is opaque
    // again.
    EXPECT_FLOAT_EQ(none->alpha, 1.0f);
}

}  // namespace
}  // namespace oudiro::testsupport
