#pragma once

#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/Domains.h"
#include "views/View.h"

namespace oudiro {

class ITrixOperationHandler;
class EventSystem;

// The king's contract choice above the hand. It edits the DomainSelector that came with the
// game's request under the rules of the game's style and, on confirmation, hands it to
// SetDomains as the local player's move. The mode (normal, complex, force complex, Super) is
// the first match of the options, in that order.
//
//   auto& view = Instantiate(selectorTemplate, table);
//   view.Show();
//   view.Initialize(selector, handler);
class TrixDomainSelector : public Loomwork::View {
public:
    using DomainSelectedDelegate = std::function<void(Domains domain, bool isSelected)>;

    // One contract button: a press flips the image toggle, whose change carries the new state.
    struct DomainButton {
        WeakRef<Button> button;
        WeakRef<oudiro::Toggle> image;
        WeakRef<EngineObject> selected;
        std::vector<WeakRef<CanvasGroup>> contentCanvasGroups;

        bool IsOn() const { return _isOn; }
        void IsOn(bool value);
        bool Interactable() const;
        void Interactable(bool value);
        Event<bool>* onValueChanged() const { return image ? &image->onValueChanged : nullptr; }
        void InitializeButtonHandler();

        bool _isOn = false;
        ScopedSubscription press;
        ScopedSubscription valueChanged;
    };

    // A row of vote pips for one contract; their number is authored.
    struct VoteButton {
        std::vector<WeakRef<oudiro::Toggle>> voteGOs;
        void SetVotes(int numVotes);
    };

    struct SuperTrixOverlay {
        WeakRef<EngineObject> parentGO;
        VoteButton kingVotes, queensVotes, diamondsVotes, eatsVotes, trixVotes;
        void SetVotes(const std::vector<int>& votesPerDomain);
        VoteButton* GetDomainVoteButton(Domains domain);
    };

    struct NormalTrixOverlay {
        WeakRef<EngineObject> parentGO;
    };

    struct NormalTrixView {
        WeakRef<EngineObject> parentGO;
        DomainButton kingButton, queensButton, diamondsButton, eatsButton, trixButton;
        NormalTrixOverlay normalOverlay;
        SuperTrixOverlay superOverlay;

        DomainButton* GetDomainButton(Domains domain);
        void RegisterDomainSelectionHandler(DomainSelectedDelegate handler);
        void UpdateDomainButtonStates(const std::vector<Domains>& domains);
        // Votes indexed by contract value (King 0 … Trix 4).
        void UpdateDomainVotes(const std::vector<int>& domainVotes);
    };

    struct ForceComplexTrixView {
        WeakRef<EngineObject> parentGO;
        DomainButton trixButton, complexButton;

        void RegisterDomainSelectionHandler(std::function<void(const std::vector<Domains>&, bool)> callback);
        void UpdateDomainButtonStates(const std::vector<Domains>& domains);
    };

    NormalTrixView normalView;
    ForceComplexTrixView forceComplexView;
    WeakRef<Button> confirmButton;

    void Initialize(DomainSelector& selector, ITrixOperationHandler& operationHandler);
    void OnConfirmSelection();

    // The selection being edited; null once confirmed.
    const DomainSelector* Selector() const { return selector; }

    void OnDomainSelected_Normal(Domains domain, bool isSelected);
    void OnDomainSelected_Complex(Domains domain, bool isSelected);
    void OnDomainSelected_ForceComplex(const std::vector<Domains>& domains, bool isSelected);
    void OnDomainSelected_Super(Domains domain, bool isSelected);

protected:
    void OnCreated() override;

private:
    void OnSelectEvent();
    void ConfirmFollowsSelection();

    ITrixOperationHandler* operationHandler = nullptr;
    DomainSelector* selector = nullptr;
    EventSystem* eventSystem = nullptr;
    ScopedSubscription confirmClick;
};

}  // namespace oudiro
