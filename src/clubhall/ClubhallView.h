#pragma once

#include <memory>

#include "cloud/social/ClubhallService.h"
#include "views/View.h"

namespace oudiro {

class NoClubhallView;
class ClubhallDashboardView;

// The Clubhall tab: the dashboard for a member, the no-Clubhall page otherwise, built anew on
// every change of the player's Clubhall (the loading overlay and every popup hidden first).
// Offline it keeps what it shows.
class ClubhallView : public Loomwork::View {
public:
    WeakRef<NoClubhallView> noClubhallViewTemplate;
    WeakRef<ClubhallDashboardView> dashboardViewTemplate;

    Loomwork::View* childView() const { return child.Get(); }

    void ShowFromClubhall(const std::shared_ptr<Clubhall>& clubhall);
    void ShowForCurrentProfile();
    // Every Clubhall tab in the scene rebuilds for the current profile.
    static void ShowPrefab();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void ViewWillShow() override;
    void ViewDidHide() override;

private:
    WeakRef<Loomwork::View> child;
    ScopedSubscription statusChanged;
};

}  // namespace oudiro
