/*
 * Swaps the page inside the tab whenever the player's Clubhall changes. Start registers the tab in
 * a shared list and builds its first page; status events and ShowPrefab also end in
 * ShowFromClubhall, which clears the tab's children and instantiates one of two templates. The
 * page is held by weak reference, and the tab passes its own show and hide on to it.
 */
#include "clubhall/ClubhallView.h"

#include <algorithm>
#include <vector>

#include "client/LoadingOverlay.h"
#include "client/Services.h"
#include "clubhall/ClubhallDetailsView.h"
#include "clubhall/ClubhallServices.h"
#include "clubhall/NoClubhallView.h"

namespace oudiro {

namespace {
std::vector<WeakRef<ClubhallView>>& LiveTabs() {
    static std::vector<WeakRef<ClubhallView>> tabs;
    return tabs;
}
}  // namespace

void ClubhallView::Start() {
    View::Start();
    auto& tabs = LiveTabs();
    // Entries of destroyed tabs are dropped here, so the shared list does not keep growing; until
    // then ShowPrefab skips them.
    std::erase_if(tabs, [](const WeakRef<ClubhallView>& t) { return !t.Get(); });
    tabs.emplace_back(this, Watch());
    ShowForCurrentProfile();
}

void ClubhallView::OnEnable() {
    View::OnEnable();
    if (IClubhallService* service = ClubhallServices::Clubhalls())
        statusChanged = service->OnClubhallStatusChanged().Add(
            [this](std::shared_ptr<Clubhall> clubhall) { ShowFromClubhall(clubhall); });
}

void ClubhallView::OnDisabled() {
    statusChanged = {};
    View::OnDisabled();
}

void ClubhallView::OnDestroyed() {
    statusChanged = {};
    View::OnDestroyed();
}

void ClubhallView::ShowForCurrentProfile() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    ShowFromClubhall(service ? service->currentClubhall() : nullptr);
}

void ClubhallView::ShowPrefab() {
    for (const WeakRef<ClubhallView>& tab : LiveTabs())
        if (ClubhallView* view = tab.Get()) view->ShowForCurrentProfile();
}

void ClubhallView::ShowFromClubhall(const std::shared_ptr<Clubhall>& clubhall) {
    if (Services::isOfflineMode()) return;
    LoadingOverlay::HideLoading();
    HideAllPopups();
    // Walks a copy of the child list, so destroying a child cannot disturb the iteration.
    for (EngineObject* c : std::vector<EngineObject*>(Object().Children())) c->Destroy();
    child = {};
    Loomwork::View* made = nullptr;
    if (clubhall) {
        if (ClubhallDashboardView* t = dashboardViewTemplate.Get()) made = &Instantiate(*t, &Object());
    } else if (NoClubhallView* t = noClubhallViewTemplate.Get()) {
        made = &Instantiate(*t, &Object());
    }
    // Without a template for the chosen case the tab stays empty, since the old page is already
    // gone.
    if (!made) return;
    made->Object().SetActive(true);
    child = WeakRef<Loomwork::View>(made, made->Watch());
    made->Show();
}

void ClubhallView::ViewWillShow() {
    View::ViewWillShow();
    if (Loomwork::View* c = child.Get()) c->Show();
}

void ClubhallView::ViewDidHide() {
    if (Loomwork::View* c = child.Get()) c->Hide();
    View::ViewDidHide();
}

}  // namespace oudiro
