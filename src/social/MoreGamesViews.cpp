/*
 * Counts the player's support tickets that have an unread answer and shows the number on a badge,
 * and decides whether the label above the games grid is shown. Enabling the view binds a callback
 * to the cached ticket list, and each list it delivers runs through UpdateUnread to SetCounter.
 * Disabling unbinds that same callback.
 */
#include "social/MoreGamesViews.h"

#include "client/FeltboxPopups.h"
#include "client/Services.h"
#include "client/StubViews.h"
#include "clientplatform/AnalyticsService.h"
#include "runtime/Routine.h"

namespace oudiro {

using Loomwork::View;

void MoreGamesViews::OnEnable() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto current = account ? account->currentAccount() : nullptr;
    if (!current) return;
    tickets = ZendeskService::GetTicketsCachedObject(current.get());
    LivenessWatch alive = Watch();
    onTickets = [this, alive](const std::shared_ptr<TicketList>& list) {
        if (alive.IsAlive() && list) UpdateUnread(*list);
    };
    // The callback is kept in a member because OnDisabled has to hand the same one to
    // UnbindObject.
    tickets->BindObject(onTickets, true);
}

void MoreGamesViews::OnDisabled() {
    View::OnDisabled();
    if (tickets) tickets->UnbindObject(onTickets);
    tickets = nullptr;
}

void MoreGamesViews::UpdateUnread(const TicketList& list) {
    int unread = 0;
    for (const Ticket& t : list)
        if (t.HasUnread) ++unread;
    SetCounter(unread);
}

void MoreGamesViews::SetCounter(int count) {
    Text* counter = counterText.Get();
    if (!counter) return;
    if (count > 0) counter->SetText(std::to_string(count));
    // The badge is the counter's parent, so at 0 number and background vanish together and the old
    // text need not be cleared.
    if (EngineObject* badge = counter->Object().Parent()) badge->SetActive(count > 0);
}

void MoreGamesViews::ViewWillShow() {
    View::ViewWillShow();
    LivenessWatch alive = Watch();
    Routine::GlobalDelay(labelCheckDelay, [this, alive] {
        if (!alive.IsAlive()) return;
        EngineObject* label = moreGamesLabel.Get();
        if (!label) return;
        label->SetActive(false);
        if (EngineObject* grid = gamesGrid.Get())
            for (std::size_t i = 0; i < grid->ChildCount(); ++i)
                if (grid->GetChild(i)->ActiveSelf()) {
                    // One child active in its own right is enough; an empty or wholly inactive
                    // grid leaves the label hidden.
                    label->SetActive(true);
                    break;
                }
    });
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SetCurrentView("More Games");
}

void MoreGamesViews::ShowCustomerSupport() {
    if (FeltboxPopups::TryShowGuestUpgradePopup()) return;
    View::ShowPopup<CustomerSupportPopup>();
}

}  // namespace oudiro
