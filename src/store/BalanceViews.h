#pragma once

#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "store/BalancePanel.h"
#include "store/CurrencyPanel.h"
#include "views/Popup.h"

namespace oudiro {

// The coloured difference that floats away from a balance label: a copy of the label's text
// under the label's parent, moved and faded as the change animation says, then destroyed.
class CurrencyChangeText : public Component {
public:
    CurrencyChangeAnimation animation;
    Vector2 start{};
    float elapsed = 0;

    // Lets the panel's changes float on screen.
    static void Attach(CurrencyPanel& panel);
    // The floating copy of the label's text for one change; null without a label.
    static CurrencyChangeText* Run(TextNumberAnimator& label, const CurrencyChangeAnimation& animation);
    float Alpha() const;

protected:
    void Update() override;

private:
    void Place();
};

// The menu screens' coins and gems on screen (BalancePanel's rules); its "more" buttons lead to
// the stores. Follows the balance while active. A menu embeds "ui/store/BalancePanel.json".
class BalancePanelView : public Component {
public:
    CurrencyPanel coinsPanel, gemsPanel;  // as authored, copied into the rules when made
    BalancePanel model;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ScopedSubscription> clicks;
};

// Shows the balance and hides itself once the change animation's duration has passed:
//   Loomwork::View::ShowPopup<BalancePopupView>();
class BalancePopupView : public Loomwork::Popup {
public:
    CurrencyPanel coinsPanel, gemsPanel;  // as authored, copied into the rules when made
    BalancePopup model;

protected:
    void OnCreated() override;
    void ViewDidShow() override;
    void Update() override;

private:
    bool didShow = false, hiding = false;
};

}  // namespace oudiro
