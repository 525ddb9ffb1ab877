/*
 * Lets the player edit the DomainSelector in place through toggling buttons, under one of four
 * rule sets picked in Initialize. A press flips a DomainButton, its image toggle raises the
 * change, and the registered handler passes it to the matching OnDomainSelected method. That
 * method edits the selection, sets the confirm button, then makes the buttons match the selection,
 * which can raise further changes and re-enter it. The selector and handler are borrowed and must
 * stay alive until OnConfirmSelection has passed the choice on and cleared both pointers.
 */
#include "table/TrixDomainSelector.h"

#include <algorithm>
#include <exception>

#include "appservices/Configs.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "sound/SFXConfig.h"
#include "trix/driver/ITrixOperationHandler.h"
#include "trix/rules/Kingdom.h"
#include "trix/rules/TrixUtility.h"

namespace oudiro {

namespace {

bool Contains(const std::vector<Domains>& list, Domains d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

// The loops below run over this list, so the button lookup cannot give them null and its result is
// used unchecked.
constexpr Domains kAllFive[] = {Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats,
                                Domains::Trix};

}  // namespace

// --- DomainButton

void TrixDomainSelector::DomainButton::IsOn(bool value) {
    // Stored before the toggle is set, because the toggle's change handlers read IsOn() and must
    // see the new state. ForceComplexTrixView depends on this.
    _isOn = value;
    if (oudiro::Toggle* t = image.Get()) t->SetIsOn(value);
    if (EngineObject* s = selected.Get()) s->SetActive(value);
}

bool TrixDomainSelector::DomainButton::Interactable() const {
    Button* b = button.Get();
    return b && b->interactable;
}

void TrixDomainSelector::DomainButton::Interactable(bool value) {
    if (Button* b = button.Get()) b->interactable = value;
    // Content is dimmed to half alpha when the button is off limits, even if the Button itself is
    // gone.
    for (const auto& g : contentCanvasGroups)
        if (CanvasGroup* c = g.Get()) c->alpha = value ? 1.0f : 0.5f;
}

void TrixDomainSelector::DomainButton::InitializeButtonHandler() {
    // A second Initialize must not leave two handlers behind: one click would then flip the state
    // on and straight back off.
    press.Remove();
    Button* b = button.Get();
    if (!b) return;
    // The handler keeps this struct's address, so a DomainButton must not be moved while
    // subscribed.
    press = b->onClick.Add([this] { IsOn(!IsOn()); });
}

// --- VoteButton and overlay

void TrixDomainSelector::VoteButton::SetVotes(int numVotes) {
    // Lights the first numVotes pips: 2 votes on 4 pips light pips 0 and 1. More votes than pips
    // light them all. Set without notifying, as pips only display.
    for (std::size_t i = 0; i < voteGOs.size(); ++i)
        if (oudiro::Toggle* t = voteGOs[i].Get()) t->SetIsOnWithoutNotify(static_cast<int>(i) < numVotes);
}

TrixDomainSelector::VoteButton* TrixDomainSelector::SuperTrixOverlay::GetDomainVoteButton(Domains domain) {
    switch (domain) {
        case Domains::King:
            return &kingVotes;
        case Domains::Queens:
            return &queensVotes;
        case Domains::Diamonds:
            return &diamondsVotes;
        case Domains::Eats:
            return &eatsVotes;
        case Domains::Trix:
            return &trixVotes;
    }
    return nullptr;
}

void TrixDomainSelector::SuperTrixOverlay::SetVotes(const std::vector<int>& votesPerDomain) {
    for (Domains d : kAllFive) {
        auto index = static_cast<std::size_t>(d);
        // A vector too short for a contract counts as 0 votes, which also clears pips lit earlier.
        if (VoteButton* v = GetDomainVoteButton(d))
            v->SetVotes(index < votesPerDomain.size() ? votesPerDomain[index] : 0);
    }
}

// --- NormalTrixView

TrixDomainSelector::DomainButton* TrixDomainSelector::NormalTrixView::GetDomainButton(Domains domain) {
    switch (domain) {
        case Domains::King:
            return &kingButton;
        case Domains::Queens:
            return &queensButton;
        case Domains::Diamonds:
            return &diamondsButton;
        case Domains::Eats:
            return &eatsButton;
        case Domains::Trix:
            return &trixButton;
    }
    // Reached only by a value outside the five contracts.
    return nullptr;
}

void TrixDomainSelector::NormalTrixView::RegisterDomainSelectionHandler(DomainSelectedDelegate handler) {
    for (Domains d : kAllFive) {
        DomainButton& b = *GetDomainButton(d);
        // Replaces the handler of an earlier Initialize; the rule sets differ, and two at once
        // would edit the same selection.
        b.valueChanged.Remove();
        if (Event<bool>* e = b.onValueChanged())
            b.valueChanged = e->Add([handler, d](bool on) { handler(d, on); });
    }
}

void TrixDomainSelector::NormalTrixView::UpdateDomainButtonStates(const std::vector<Domains>& domains) {
    // Buttons whose state differs raise their change from here, so callers have to cope with being
    // re-entered.
    for (Domains d : kAllFive) GetDomainButton(d)->IsOn(Contains(domains, d));
}

void TrixDomainSelector::NormalTrixView::UpdateDomainVotes(const std::vector<int>& domainVotes) {
    superOverlay.SetVotes(domainVotes);
}

// --- ForceComplexTrixView

void TrixDomainSelector::ForceComplexTrixView::RegisterDomainSelectionHandler(
    std::function<void(const std::vector<Domains>&, bool)> callback) {
    static const std::vector<Domains> kTrix{Domains::Trix};
    static const std::vector<Domains> kComplex{Domains::Diamonds, Domains::Eats, Domains::King,
                                               Domains::Queens};
    trixButton.valueChanged.Remove();
    complexButton.valueChanged.Remove();
    if (Event<bool>* e = trixButton.onValueChanged())
        trixButton.valueChanged = e->Add([this, callback](bool on) {
            // Turning the other button off fires its handler at once. That handler finds this
            // button already on and stays silent, so switching from complex to Trix gives one
            // callback, (kTrix, true). Pressing a lit button again gives a callback with false.
            if (on) complexButton.IsOn(false);
            if (!complexButton.IsOn()) callback(kTrix, on);
        });
    if (Event<bool>* e = complexButton.onValueChanged())
        complexButton.valueChanged = e->Add([this, callback](bool on) {
            if (on) trixButton.IsOn(false);
            if (!trixButton.IsOn()) callback(kComplex, on);
        });
}

void TrixDomainSelector::ForceComplexTrixView::UpdateDomainButtonStates(const std::vector<Domains>& domains) {
    // A selection with Trix lights Trix, any other non-empty one lights complex, and an empty one
    // turns both off.
    const bool trix = Contains(domains, Domains::Trix);
    trixButton.IsOn(trix);
    complexButton.IsOn(!trix && !domains.empty());
}

// --- the view

void TrixDomainSelector::OnCreated() {
    View::OnCreated();
    if (Button* b = confirmButton.Get()) confirmClick = b->onClick.Add([this] { OnConfirmSelection(); });
}

void TrixDomainSelector::Initialize(DomainSelector& theSelector, ITrixOperationHandler& handler) {
    selector = &theSelector;
    operationHandler = &handler;
    eventSystem = Object().GetScene().FindFirstComponent<EventSystem>();
    // Nothing can be confirmed until a handler has seen a non-empty selection.
    if (Button* b = confirmButton.Get()) b->interactable = false;

    const TrixOptions& options = selector->options;
    const std::vector<Domains>& selectable = *selector->selectableDomains;
    // Fast Trix is tested before force complex, so with both options on the Super branch below is
    // taken.
    if (!options.isFastTrixEnabled && options.isForceComplexEnabled) {
        if (EngineObject* p = forceComplexView.parentGO.Get()) p->SetActive(true);
        forceComplexView.trixButton.InitializeButtonHandler();
        forceComplexView.complexButton.InitializeButtonHandler();
        // King alone decides whether the whole complex set can be pressed.
        forceComplexView.complexButton.Interactable(Contains(selectable, Domains::King));
        forceComplexView.trixButton.Interactable(Contains(selectable, Domains::Trix));
        forceComplexView.RegisterDomainSelectionHandler([this](const std::vector<Domains>& domains, bool on) {
            OnDomainSelected_ForceComplex(domains, on);
        });
        return;
    }

    const bool super = options.isFastTrixEnabled;
    if (EngineObject* p = normalView.parentGO.Get()) p->SetActive(true);
    if (EngineObject* p = normalView.normalOverlay.parentGO.Get()) p->SetActive(!super);
    if (EngineObject* p = normalView.superOverlay.parentGO.Get()) p->SetActive(super);
    for (Domains d : kAllFive) {
        DomainButton& b = *normalView.GetDomainButton(d);
        b.InitializeButtonHandler();
        b.Interactable(Contains(selectable, d));
    }
    if (super) {
        normalView.RegisterDomainSelectionHandler(
            [this](Domains d, bool on) { OnDomainSelected_Super(d, on); });
        // No button was pressed here: the call paints the votes already cast before the first
        // choice. With an empty selection it changes nothing in the selector.
        OnDomainSelected_Super(Domains::Trix, false);
    } else if (options.isComplexEnabled) {
        normalView.RegisterDomainSelectionHandler(
            [this](Domains d, bool on) { OnDomainSelected_Complex(d, on); });
    } else {
        normalView.RegisterDomainSelectionHandler(
            [this](Domains d, bool on) { OnDomainSelected_Normal(d, on); });
    }
}

void TrixDomainSelector::ConfirmFollowsSelection() {
    if (Button* b = confirmButton.Get()) b->interactable = selector && !selector->selectedDomains.empty();
}

void TrixDomainSelector::OnDomainSelected_Normal(Domains domain, bool isSelected) {
    if (!selector) return;
    if (isSelected) {
        // One contract at a time: with King chosen, pressing Queens empties the list and adds
        // Queens. Matching the buttons then turns King off, which re-enters with (King, false);
        // King is no longer in the list, so Queens stays.
        selector->ClearSelectedDomains();
        (void)selector->AddDomain(domain);
    } else {
        (void)selector->RemoveDomain(domain);
    }
    ConfirmFollowsSelection();
    // Copied: matching the buttons may re-enter this handler for the ones it turns off.
    const std::vector<Domains> selected = selector->selectedDomains;
    normalView.UpdateDomainButtonStates(selected);
    OnSelectEvent();
}

void TrixDomainSelector::OnDomainSelected_Complex(Domains domain, bool isSelected) {
    if (!selector) return;
    if (isSelected) {
        // Trix stands alone while the other four combine. Pressing Trix over King and Queens
        // leaves only Trix; pressing King over Trix drops Trix and keeps King.
        if (domain == Domains::Trix) {
            selector->ClearSelectedDomains();
            (void)selector->AddDomain(Domains::Trix);
        } else {
            (void)selector->RemoveDomain(Domains::Trix);
            (void)selector->AddDomain(domain);
        }
    } else {
        (void)selector->RemoveDomain(domain);
    }
    ConfirmFollowsSelection();
    // A copy, since the button changes below can run this handler again and edit the selector's
    // own list.
    const std::vector<Domains> selected = selector->selectedDomains;
    normalView.UpdateDomainButtonStates(selected);
    OnSelectEvent();
}

void TrixDomainSelector::OnDomainSelected_ForceComplex(const std::vector<Domains>& domains, bool isSelected) {
    if (!selector) return;
    // Either button replaces the whole selection, so switching one off leaves it empty and
    // disables confirm.
    selector->ClearSelectedDomains();
    if (isSelected) (void)selector->AddDomains(domains);
    ConfirmFollowsSelection();
    const std::vector<Domains> selected = selector->selectedDomains;
    forceComplexView.UpdateDomainButtonStates(selected);
    OnSelectEvent();
}

void TrixDomainSelector::OnDomainSelected_Super(Domains domain, bool isSelected) {
    if (!selector) return;
    if (isSelected) {
        // Clearing on "off" needs the test below. When Eats replaces King, King's button goes off
        // and re-enters with (King, false); the selection is then Eats, so it must be kept.
        selector->ClearSelectedDomains();
        (void)selector->AddDomain(domain);
    } else if (selector->selectedDomains.size() == 1 && selector->selectedDomains.front() == domain) {
        selector->ClearSelectedDomains();
    }
    ConfirmFollowsSelection();

    // Votes are rebuilt from the kingdom on each call and the player's pending choice is added on
    // top, so changing it cannot pile up. If Queens has 2 votes and is selected, its pips show 3;
    // after deselecting they show 2 again.
    std::vector<int> votes(5, 0);
    if (operationHandler) {
        auto counts = TrixUtility::GetDomainMultipliers(operationHandler->Kingdom().currentDomains, true);
        for (const auto& entry : counts) {
            auto index = static_cast<std::size_t>(entry.first);
            if (index < votes.size()) votes[index] = entry.second;
        }
    }
    const std::vector<Domains> selected = selector->selectedDomains;
    if (!selected.empty()) {
        auto index = static_cast<std::size_t>(selected.front());
        if (index < votes.size()) ++votes[index];
    }
    normalView.UpdateDomainButtonStates(selected.empty() ? std::vector<Domains>{}
                                                         : std::vector<Domains>{selected.front()});
    normalView.superOverlay.SetVotes(votes);
    OnSelectEvent();
}

void TrixDomainSelector::OnSelectEvent() {
    // Takes the input focus off the pressed button.
    if (eventSystem) eventSystem->SetSelected(nullptr);
    try {
        Configs::SFX().PlaySound(SoundEffects::Click);
    } catch (const std::exception&) {
        // A table without the sound asset clicks silently.
    }
}

void TrixDomainSelector::OnConfirmSelection() {
    if (!selector || !operationHandler) return;
    // The pointers are cleared only after SetDomains returns: if it throws, the selection survives
    // and the view stays open. Once they are null, a further click on confirm does nothing.
    operationHandler->SetDomains(*selector, PlaySource::LocalPlayer);
    selector = nullptr;
    operationHandler = nullptr;
    Hide();
}

}  // namespace oudiro
