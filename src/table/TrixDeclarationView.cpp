/*
 * Turns taps on the hand into entries in dp, the view's own copy of the declare parameters, and
 * into a row of panels. Initialize must come first: it stores the handler, the hand's hooks and
 * dp, without which nothing can be declared. DeclareCard and ToggleDeclare ask dp first and touch
 * the row only once it accepts, through ShowDeclare and HideDeclare, which fade one panel and
 * slide the others into place. OnConfirm sends dp to the handler and hides the view; hiding drops
 * what Initialize stored.
 */
#include "table/TrixDeclarationView.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "runtime/Log.h"
#include "table/UITrixCardLayout.h"
#include "trix/driver/ITrixOperationHandler.h"

namespace oudiro {

namespace {

// The panel is a pointer to member, so the lookup needs no view; DeclareCard binds it to its own
// instance.
struct DeclarableCard {
    Declares type;
    WeakRef<CanvasGroup> TrixDeclarationView::*panel;
};

// Five cards qualify: the king of hearts and the four queens. The king of spades passes the first
// test by, fails the queen test and gives nullopt.
std::optional<DeclarableCard> DeclarableOf(const Card& card) {
    if (card.Rank == CardRank::King && card.Suit == CardSuit::Hearts)
        return DeclarableCard{Declares::NormalK, &TrixDeclarationView::kingCanvas};
    if (card.Rank != CardRank::Queen) return std::nullopt;
    switch (card.Suit) {
        case CardSuit::Hearts:
            return DeclarableCard{Declares::NormalHQ, &TrixDeclarationView::queenHCanvas};
        case CardSuit::Spades:
            return DeclarableCard{Declares::NormalSQ, &TrixDeclarationView::queenSCanvas};
        case CardSuit::Diamonds:
            return DeclarableCard{Declares::NormalDQ, &TrixDeclarationView::queenDCanvas};
        case CardSuit::Clubs:
            return DeclarableCard{Declares::NormalCQ, &TrixDeclarationView::queenCCanvas};
        default:
            return std::nullopt;
    }
}

std::string ErrorName(Errors e) {
    // A code without a name is shown as its number; a std::string must not be built from null.
    const char* name = ToString(e);
    return name ? name : std::to_string(static_cast<int>(e));
}

}  // namespace

void TrixDeclarationView::OnCreated() {
    View::OnCreated();
    if (Button* b = confirmButton.Get()) confirmClick = b->onClick.Add([this] { OnConfirm(); });
}

void TrixDeclarationView::Initialize(ITrixOperationHandler& operationHandler,
                                     const DeclareParams& declareParams, DeclareSource source) {
    trixHandler = &operationHandler;
    hand = std::move(source);
    // Removed even when the new source has no event, or the previous hand would go on calling in.
    handSubscription.Remove();
    if (hand.onCardDeclarationChanged)
        handSubscription = hand.onCardDeclarationChanged->Add([this](const Card& card, bool declare) {
            // The tap arrives inside the input dispatch: a refusal is logged there, not thrown.
            try {
                DeclareCard(card, declare);
            } catch (const std::exception& e) {
                Log::Error("Declaration refused: {0}", std::string(e.what()));
            }
        });
    // OnConfirm switches the button off, so a view that is used again needs it switched back on.
    if (Button* b = confirmButton.Get()) b->interactable = true;
    dp = declareParams;
}

void TrixDeclarationView::Initialize(ITrixOperationHandler& operationHandler,
                                     const DeclareParams& declareParams, UITrixCardLayout& playerCardLayout) {
    // Both hooks refer to the layout itself, so it has to outlive them; ViewWillHide lets go of
    // them.
    DeclareSource source;
    source.onCardDeclarationChanged = &playerCardLayout.OnCardDeclarationChanged;
    source.disableDeclareMode = [&playerCardLayout] { playerCardLayout.DisableDeclareMode(); };
    Initialize(operationHandler, declareParams, std::move(source));
}

void TrixDeclarationView::DeclareCard(const Card& card, bool declare) {
    auto declarable = DeclarableOf(card);
    // Tested before dp, so a wrong card throws even when no parameters are set.
    if (!declarable) throw std::runtime_error("Card " + card.ToString() + " is not declarable");
    if (!dp) return;
    // May be null: the declaration is then still recorded in dp, just without a panel.
    CanvasGroup* panel = (this->*(declarable->panel)).Get();
    if (declare) {
        Errors e = dp->AddDeclare(declarable->type, nullptr);
        if (e != Errors::NoErrors) throw std::runtime_error("Could not declare. " + ErrorName(e));
        if (panel) ShowDeclare(*panel);
    } else {
        Errors e = dp->RemoveDeclareOfType(declarable->type);
        if (e != Errors::NoErrors) throw std::runtime_error("Could not undeclare. " + ErrorName(e));
        if (panel) HideDeclare(*panel);
    }
}

void TrixDeclarationView::ToggleDeclare(Declares declare, CanvasGroup& panel) {
    if (!dp) return;
    // dp decides the direction, not the panel, so a second press during a fade still toggles
    // correctly.
    if (dp->DidDeclare(declare)) {
        const Errors e = dp->RemoveDeclareOfType(declare);
        if (e != Errors::NoErrors) return EngineLog::Error("Could not undeclare. " + ErrorName(e));
        HideDeclare(panel);
    } else {
        const Errors e = dp->AddDeclare(declare, nullptr);
        if (e != Errors::NoErrors) return EngineLog::Error("Could not declare. " + ErrorName(e));
        ShowDeclare(panel);
    }
}

void TrixDeclarationView::ShowDeclare(CanvasGroup& panel) {
    // Has to run before push_back, while the size counts only the panels already there. With
    // cellSize 200 and one panel shown, the new one starts at 0 + 400 = 400 and UpdatePositions
    // slides it to 100. A new panel thus enters 1.5 cells to the right of its slot, whatever the
    // count.
    MoveCanvasToFront(panel, 2 * cellSize);
    if (CanvasGroup* none = noDeclaresCanvas.Get()) EnableCanvas(*none, false);
    EnableCanvas(panel, true);
    // A panel listed twice would take up two slots and get two targets.
    if (std::find(activeCanvases.begin(), activeCanvases.end(), &panel) == activeCanvases.end())
        activeCanvases.push_back(&panel);
    UpdatePositions();
}

void TrixDeclarationView::HideDeclare(CanvasGroup& panel) {
    EnableCanvas(panel, false);
    // Taken out before UpdatePositions, so that the remaining panels close the gap.
    std::erase(activeCanvases, &panel);
    if (activeCanvases.empty())
        if (CanvasGroup* none = noDeclaresCanvas.Get()) EnableCanvas(*none, true);
    UpdatePositions();
}

void TrixDeclarationView::EnableCanvas(CanvasGroup& panel, bool enable) {
    // A tap during a fade: the fade finishes (and deactivates) before the next one starts.
    Tweens::Kill(&panel, true);
    // The fade's id is the panel and the slide's id is its transform, so killing one leaves the
    // other running.
    Tween fade = Tweens::Fade(panel, enable ? 1.0f : 0.0f, snapDuration).SetId(&panel);
    if (enable) {
        // Follows the Kill above, whose completion may deactivate this same object. The slide is
        // not delayed, so the panel is already moving when it starts to appear.
        panel.Object().SetActive(true);
        fade.SetDelay(0.2f);
    } else {
        EngineObject* object = &panel.Object();
        // The object may be destroyed before the fade ends; the watch is asked before the pointer
        // is used.
        LivenessWatch watch = object->Watch();
        fade.OnComplete([object, watch] {
            if (watch.IsAlive()) object->SetActive(false);
        });
    }
}

void TrixDeclarationView::MoveCanvasToFront(CanvasGroup& panel, float offset) {
    const float n = static_cast<float>(activeCanvases.size());
    RectTransform& rt = panel.Transform();
    rt.anchoredPosition.x = (n - 1) * cellSize / 2 + offset;
}

void TrixDeclarationView::UpdatePositions() {
    const float n = static_cast<float>(activeCanvases.size());
    // Slots lie cellSize apart around 0: three panels at 200 get -200, 0 and 200, and two get -100
    // and 100.
    for (std::size_t i = 0; i < activeCanvases.size(); ++i) {
        RectTransform& rt = activeCanvases[i]->Transform();
        // Killed without completing, so a panel caught in mid-slide heads for its new slot from
        // where it is.
        Tweens::Kill(&rt);
        Tweens::AnchorPosX(rt, static_cast<float>(i) * cellSize - (n - 1) * cellSize / 2, snapDuration)
            .SetId(&rt);
    }
}

void TrixDeclarationView::OnConfirm() {
    if (hand.disableDeclareMode) hand.disableDeclareMode();
    if (trixHandler && dp) {
        // A failed Declare is logged and the view still closes, as declare mode has already ended.
        try {
            trixHandler->Declare(*dp, PlaySource::LocalPlayer);
        } catch (const std::exception& e) {
            Log::Error("Declare failed: {0}", std::string(e.what()));
        }
    }
    if (Button* b = confirmButton.Get()) b->interactable = false;
    // Comes last because ViewWillHide clears the handler and dp used above.
    Hide();
}

void TrixDeclarationView::ViewWillHide() {
    // The subscription goes before the hooks and pointers, so no tap finds them half cleared.
    handSubscription.Remove();
    hand = {};
    trixHandler = nullptr;
    dp.reset();
    View::ViewWillHide();
}

}  // namespace oudiro
