/*
 * Presses contract buttons on a selector view and compares lit buttons, vote pips, the confirm
 * button and the sent move with what the game options allow. Build creates the widget tree
 * inactive, fills its references and wakes it; Open also initializes the view from a
 * DomainSelector and steps one frame before the taps. The DomainSelector belongs to the test, is
 * changed through the view and must outlive the taps. Lit and Pips read the view back in the fixed
 * order of kFive, which is not the order of the taps.
 */
#include "table/TrixDomainSelector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "alltypes/AllTypes.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Toggle.h"
#include "support/FakeTrixGameHandler.h"
#include "table/TableTestKit.h"

namespace oudiro::testsupport {
namespace {

using Move = FakeTrixGameHandler::MoveKind;
// This order places the buttons from left to right and also orders the results of Lit and Pips.
constexpr Domains kFive[] = {Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats, Domains::Trix};
// Parallel to kFive: entry i names the button of contract i, and the tap paths are built from
// these names.
constexpr const char* kNames[] = {"King", "Queens", "Diamonds", "Eats", "Trix"};

class TrixDomainSelectorTest : public TableTest {
protected:
    FakeTrixGameHandler game;
    TrixDomainSelector* view = nullptr;
    // Counts each change reported by a button's toggle, including those the view causes itself, to
    // show when one tap sets off further changes.
    int valueChanges = 0;

    void Build(int pipsPerRow = 3) {
        EngineObject& root = Make("Selector", nullptr, {}, {1000, 1000}, false);
        root.AddComponent<CanvasGroup>();
        view = &root.AddComponent<TrixDomainSelector>();

        // The panels and overlays start inactive, so whatever a test finds active was turned on by
        // Initialize.
        EngineObject& normal = Make("Normal", &root, {}, {1000, 600}, false);
        view->normalView.parentGO = Ref(normal);
        for (int i = 0; i < 5; ++i) {
            // GetDomainButton gives a pointer into the view's own data, so filling the target
            // fills the view.
            TrixDomainSelector::DomainButton& b = *view->normalView.GetDomainButton(kFive[i]);
            // Centres run from -400 to 400 in steps of 200; buttons 120 wide leave gaps of 80, so
            // a tap hits one contract.
            FillButton(b, kNames[i], normal, {-400.0f + 200.0f * static_cast<float>(i), 0});
        }
        EngineObject& normalOverlay = Make("NormalOverlay", &normal, {}, {10, 10}, false);
        view->normalView.normalOverlay.parentGO = Ref(normalOverlay);
        EngineObject& superOverlay = Make("SuperOverlay", &normal, {}, {10, 10}, false);
        view->normalView.superOverlay.parentGO = Ref(superOverlay);
        for (Domains d : kFive) {
            auto& row = *view->normalView.superOverlay.GetDomainVoteButton(d);
            // The pips share one parent; the list they are pushed into decides which contract they
            // count for.
            for (int p = 0; p < pipsPerRow; ++p)
                row.voteGOs.push_back(Ref(Make("Pip", &superOverlay).AddComponent<oudiro::Toggle>()));
        }

        // Placed 300 below the normal row, and the confirm button 400 above it, so that no two tap
        // targets overlap.
        EngineObject& force = Make("Force", &root, {0, -300}, {1000, 300}, false);
        view->forceComplexView.parentGO = Ref(force);
        FillButton(view->forceComplexView.trixButton, "Trix", force, {-200, 0});
        FillButton(view->forceComplexView.complexButton, "Complex", force, {200, 0});

        view->confirmButton = Ref(MakeButton("Confirm", &root, {0, 400}));
        // The tree wakes after the last reference is set, and Show follows on the live view.
        root.SetActive(true);
        view->Show();
    }

    void FillButton(TrixDomainSelector::DomainButton& b, const char* name, EngineObject& parent, Vector2 at) {
        Button& button = MakeButton(name, &parent, at);
        b.button = Ref(button);
        EngineObject& toggle = Make("Toggle", &button.Object(), {}, {10, 10});
        auto& t = toggle.AddComponent<oudiro::Toggle>();
        // The listener captures the fixture, which lives until the test is over.
        t.onValueChanged.Add([this](bool) { ++valueChanges; });
        b.image = Ref(t);
        // The marker starts hidden, so finding it active proves that a choice turned it on.
        b.selected = Ref(Make("Selected", &button.Object(), {}, {10, 10}, false));
        b.contentCanvasGroups.push_back(Ref(Make("Content", &button.Object()).AddComponent<CanvasGroup>()));
    }

    // The selector is taken by reference and used by later taps, so it must be a local of the test
    // and not a temporary.
    void Open(DomainSelector& selector) {
        Build();
        view->Initialize(selector, game);
        Step();
    }

    std::vector<Domains> Lit() const {
        std::vector<Domains> out;
        for (Domains d : kFive)
            if (view->normalView.GetDomainButton(d)->IsOn()) out.push_back(d);
        return out;
    }
    bool ConfirmEnabled() const { return view->confirmButton->interactable; }
    std::vector<int> Pips() const {
        std::vector<int> out;
        for (Domains d : kFive) {
            // Counts the lit pips of a row without regard to which ones they are.
            int on = 0;
            for (const auto& pip : view->normalView.superOverlay.GetDomainVoteButton(d)->voteGOs)
                on += pip->IsOn() ? 1 : 0;
            out.push_back(on);
        }
        return out;
    }
};

TEST_F(TrixDomainSelectorTest, ModeIsTheFirstMatchOfTheOptions) {
    // The inputs are the three options; the outputs are which of the two panels shows and, within
    // the normal one, which overlay.
    struct Case {
        bool fast, force, complex;
        bool normalShown, superOverlay, forceShown;
    };
    const Case cases[] = {
        {true, true, true, true, true, false},      // Super wins over everything
        {false, true, true, false, false, true},    // force complex over complex
        {false, false, true, true, false, false},   // complex
        {false, false, false, true, false, false},  // normal
    };
    for (const Case& c : cases) {
        game.options.isFastTrixEnabled = c.fast;
        game.options.isForceComplexEnabled = c.force;
        game.options.isComplexEnabled = c.complex;
        // Made after the options are set, because it is constructed from them.
        DomainSelector selector(game.options, game.kingdom.remainingDomains);
        Build();
        view->Initialize(selector, game);
        SCOPED_TRACE(testing::Message() << c.fast << c.force << c.complex);
        EXPECT_EQ(view->normalView.parentGO->ActiveSelf(), c.normalShown);
        EXPECT_EQ(view->forceComplexView.parentGO->ActiveSelf(), c.forceShown);
        // The overlays are children of the normal panel, so their state matters only while that
        // panel is shown.
        if (c.normalShown) {
            EXPECT_EQ(view->normalView.superOverlay.parentGO->ActiveSelf(), c.superOverlay);
            EXPECT_EQ(view->normalView.normalOverlay.parentGO->ActiveSelf(), !c.superOverlay);
        }
        EXPECT_FALSE(ConfirmEnabled());
        // The view goes before the selector leaves scope at the end of this pass, and before the
        // next pass builds another root with the same name.
        view->Object().Destroy();
        Step();
    }
}

TEST_F(TrixDomainSelectorTest, NormalModeKeepsOneContractAndConfirmFollowsTheSelection) {
    game.options.isComplexEnabled = false;
    DomainSelector selector(game.options, game.kingdom.remainingDomains);
    Open(selector);

    Tap("Canvas/Selector/Normal/King");
    EXPECT_EQ(Lit(), std::vector<Domains>{Domains::King});
    EXPECT_TRUE(ConfirmEnabled());

    // Cleared so that the count below covers the tap on Queens alone.
    valueChanges = 0;
    Tap("Canvas/Selector/Normal/Queens");
    EXPECT_EQ(Lit(), std::vector<Domains>{Domains::Queens});
    EXPECT_EQ(selector.selectedDomains, std::vector<Domains>{Domains::Queens});
    // Queens on, then King turned off by the matching pass, whose nested run changes nothing.
    EXPECT_EQ(valueChanges, 2);

    // A tap on the lit contract takes it back, which leaves nothing selected and turns confirm
    // off.
    Tap("Canvas/Selector/Normal/Queens");
    EXPECT_TRUE(Lit().empty());
    EXPECT_FALSE(ConfirmEnabled());
    Tap("Canvas/Selector/Confirm");
    EXPECT_TRUE(game.moves.empty()) << "confirm is off while nothing is chosen";
}

TEST_F(TrixDomainSelectorTest, ComplexModeTrixStandsAloneAndOtherChoicesAccumulate) {
    game.options.isComplexEnabled = true;
    DomainSelector selector(game.options, game.kingdom.remainingDomains);
    Open(selector);

    // In this mode a second contract joins the first instead of replacing it.
    Tap("Canvas/Selector/Normal/King");
    Tap("Canvas/Selector/Normal/Eats");
    EXPECT_EQ(selector.selectedDomains, (std::vector<Domains>{Domains::King, Domains::Eats}));
    // Trix excludes the others, so King and Eats go out when it is chosen.
    Tap("Canvas/Selector/Normal/Trix");
    EXPECT_EQ(Lit(), std::vector<Domains>{Domains::Trix});
    // The rule also works the other way: choosing Diamonds puts Trix out, and Queens then joins
    // Diamonds.
    Tap("Canvas/Selector/Normal/Diamonds");
    Tap("Canvas/Selector/Normal/Queens");
    EXPECT_EQ(Lit(), (std::vector<Domains>{Domains::Queens, Domains::Diamonds}));

    // Taken before the tap, because confirming can destroy the view; the pointer may be used
    // afterwards only if the watch reports it alive.
    const LivenessWatch alive = view->Watch();
    Tap("Canvas/Selector/Confirm");
    ASSERT_EQ(game.moves.size(), 1u);
    EXPECT_EQ(game.moves[0].kind, Move::SetDomains);
    EXPECT_EQ(game.moves[0].source, PlaySource::LocalPlayer);
    // Diamonds comes before Queens in the move, while Lit above gave the same two in button order.
    EXPECT_EQ(game.moves[0].domains, (std::vector<Domains>{Domains::Diamonds, Domains::Queens}));
    // The confirmed selector closes; it may already be gone by the end of the tap's frame.
    if (alive.IsAlive()) {
        // A view that is still closing must already have let go of the selector, which is a local
        // of this test.
        EXPECT_EQ(view->Selector(), nullptr);
        EXPECT_FALSE(view->isVisible());
    }
}

TEST_F(TrixDomainSelectorTest, ForceComplexOffersTrixOrTheFourTogether) {
    game.options.isForceComplexEnabled = true;
    DomainSelector selector(game.options, game.kingdom.remainingDomains);
    Open(selector);
    // A reference into the view, so it stays valid for as long as the view does.
    auto& fc = view->forceComplexView;

    Tap("Canvas/Selector/Force/Complex");
    EXPECT_TRUE(fc.complexButton.IsOn());
    EXPECT_FALSE(fc.trixButton.IsOn());
    // The two buttons exclude each other, and the selection is replaced as a whole: the four
    // contracts go out and Trix alone stays.
    Tap("Canvas/Selector/Force/Trix");
    EXPECT_TRUE(fc.trixButton.IsOn());
    EXPECT_FALSE(fc.complexButton.IsOn());
    EXPECT_EQ(selector.selectedDomains, std::vector<Domains>{Domains::Trix});
    Tap("Canvas/Selector/Force/Complex");
    EXPECT_FALSE(fc.trixButton.IsOn());
    Tap("Canvas/Selector/Confirm");
    ASSERT_EQ(game.moves.size(), 1u);
    // One press on Complex stands for four contracts, and the move names them one by one.
    EXPECT_EQ(game.moves[0].domains,
              (std::vector<Domains>{Domains::Diamonds, Domains::Eats, Domains::King, Domains::Queens}));
}

TEST_F(TrixDomainSelectorTest, ContractsNotSelectableAreHalfTransparentAndCannotBePressed) {
    game.options.isForceComplexEnabled = true;
    // King, Diamonds and Eats are no longer left, so the four together can't be offered, while
    // Trix still can.
    game.kingdom.remainingDomains = {Domains::Queens, Domains::Trix};
    DomainSelector selector(game.options, game.kingdom.remainingDomains);
    Open(selector);
    EXPECT_FALSE(view->forceComplexView.complexButton.Interactable());
    EXPECT_FLOAT_EQ(view->forceComplexView.complexButton.contentCanvasGroups[0]->alpha, 0.5f);
    // The tap lands on a button that is not interactable and must leave the selection empty.
    Tap("Canvas/Selector/Force/Complex");
    EXPECT_TRUE(selector.selectedDomains.empty());
    EXPECT_TRUE(view->forceComplexView.trixButton.Interactable());
}

TEST_F(TrixDomainSelectorTest, SuperStyleShowsEarlierVotesAndMovesTheOwnPip) {
    game.options.isFastTrixEnabled = true;
    // These stand for votes cast before this player's turn: two for Queens and one for King.
    game.kingdom.currentDomains = {Domains::Queens, Domains::Queens, Domains::King};
    DomainSelector selector(game.options, game.kingdom.remainingDomains);
    Open(selector);
    // K Q D E T
    EXPECT_TRUE(Lit().empty());
    // Earlier votes light pips but no button, since a lit button means this player's own choice.
    EXPECT_EQ(Pips(), (std::vector<int>{1, 2, 0, 0, 0}));

    Tap("Canvas/Selector/Normal/Trix");
    EXPECT_EQ(Lit(), std::vector<Domains>{Domains::Trix});
    EXPECT_EQ(Pips(), (std::vector<int>{1, 2, 0, 0, 1}));
    // The own vote moves and is not added: the Trix pip goes out as the Eats pip lights.
    Tap("Canvas/Selector/Normal/Eats");
    EXPECT_EQ(Pips(), (std::vector<int>{1, 2, 0, 1, 0}));
    // The two earlier votes for Queens and the own one make 3, and Eats drops back to 0.
    Tap("Canvas/Selector/Normal/Queens");
    EXPECT_EQ(Pips(), (std::vector<int>{1, 3, 0, 0, 0})) << "four votes light all three pips";
    // Withdrawing the own vote puts the button out and disables confirm, although the earlier
    // votes still exist.
    Tap("Canvas/Selector/Normal/Queens");
    EXPECT_TRUE(Lit().empty());
    EXPECT_FALSE(ConfirmEnabled());
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

// Starts without a view; the test loads the shipped template, whose authored references replace
// those made by Build.
class TrixDomainSelectorTemplateTest : public TableTest {
protected:
    FakeTrixGameHandler game;
};

TEST_F(TrixDomainSelectorTemplateTest, TheShippedTemplateChoosesAndConfirms) {
    RegisterAllTypes();
    engine.Resources().SetSearchPath(Engine::ResourceSearchPath(std::filesystem::path(OUDIRO_DATA_DIR),
                                                                std::filesystem::path(OUDIRO_ASSETS_DIR)));
    EngineObject* root = engine.Templates().Instantiate("ui/table/TrixDomainSelector.json", &canvas);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(engine.Templates().Reports().empty());
    auto* view = root->GetComponent<TrixDomainSelector>();
    ASSERT_NE(view, nullptr);
    view->Show();
    game.options.isComplexEnabled = true;
    // Follows the option above, since the selector is constructed from the options.
    DomainSelector selector(game.options, game.kingdom.remainingDomains);
    view->Initialize(selector, game);
    // One frame passes between Initialize and the first tap, as in Open.
    Step();
    Tap("Canvas/TrixDomainSelector(Clone)/Normal/Eats");
    Tap("Canvas/TrixDomainSelector(Clone)/Normal/King");
    // Checks the authored marker: King's must show even though Eats was chosen first and stays
    // chosen.
    EXPECT_TRUE(view->normalView.kingButton.selected->ActiveSelf());
    Tap("Canvas/TrixDomainSelector(Clone)/Confirm");
    ASSERT_EQ(game.moves.size(), 1u);
    EXPECT_EQ(game.moves[0].domains, (std::vector<Domains>{Domains::Eats, Domains::King}));
}

}  // namespace
}  // namespace oudiro::testsupport
