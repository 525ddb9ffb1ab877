#pragma once

#include <optional>
#include <vector>

#include "cards/Card.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/Declares.h"
#include "views/View.h"

namespace oudiro {

class ITrixOperationHandler;
class UITrixCardLayout;

// The local player's declarations before a King or Queens deal. Taps on the hand's declarable
// cards arrive as DeclareCard; each declared card shows a panel in a row centred on x = 0, in
// the order declared; confirming sends the DeclareParams (only Nothing when none was tapped).
//
//   view.Initialize(handler, DeclareParams(&seat, kingdom.currentDomains), &hand);
class TrixDeclarationView : public Loomwork::View {
public:
    WeakRef<CanvasGroup> noDeclaresCanvas;
    WeakRef<CanvasGroup> queenHCanvas, queenSCanvas, queenDCanvas, queenCCanvas, kingCanvas;
    WeakRef<Button> confirmButton;
    float cellSize = 200;
    float snapDuration = 0.4f;

    // The hand's side of declare mode: its declaration event and the switch that ends the mode.
    struct DeclareSource {
        Event<const Card&, bool>* onCardDeclarationChanged = nullptr;
        std::function<void()> disableDeclareMode;
    };

    void Initialize(ITrixOperationHandler& operationHandler, const DeclareParams& declareParams,
                    DeclareSource source);
    void Initialize(ITrixOperationHandler& operationHandler, const DeclareParams& declareParams,
                    UITrixCardLayout& playerCardLayout);
    void Initialize(ITrixOperationHandler& operationHandler, const DeclareParams& declareParams) {
        Initialize(operationHandler, declareParams, DeclareSource());
    }
    // Throws std::runtime_error with a fixed text for a card that is not declarable or a
    // declaration the rules refuse; the row is then unchanged.
    void DeclareCard(const Card& card, bool declare);
    void OnConfirm();
    // The developer button's toggle of one declaration and its panel; a refusal is logged.
    void ToggleDeclare(Declares declare, CanvasGroup& panel);

    const std::optional<DeclareParams>& Params() const { return dp; }
    const std::vector<CanvasGroup*>& ActiveCanvases() const { return activeCanvases; }

protected:
    void OnCreated() override;
    void ViewWillHide() override;

private:
    void ShowDeclare(CanvasGroup& panel);
    void HideDeclare(CanvasGroup& panel);
    void EnableCanvas(CanvasGroup& panel, bool enable);
    void MoveCanvasToFront(CanvasGroup& panel, float offset);
    void UpdatePositions();

    std::optional<DeclareParams> dp;
    ITrixOperationHandler* trixHandler = nullptr;
    DeclareSource hand;
    ScopedSubscription handSubscription;
    std::vector<CanvasGroup*> activeCanvases;
    ScopedSubscription confirmClick;
};

}  // namespace oudiro
