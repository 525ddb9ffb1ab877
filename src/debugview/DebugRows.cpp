/*
 * Builds the debug panel's rows once the panel itself could be made. Each row gets small callbacks
 * that read or change settings at the time of use, so rows keep no copy of the state. The endpoint
 * row works in two steps: presses change the choice, and leaving the panel hands over to
 * OnDebugViewLeft.
 */
#include "debugview/DebugRows.h"

#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/Preferences.h"
#include "cloud/account/ExtrasService.h"
#include "debugview/DebugView.h"
#include "engine/Engine.h"
#include "engine/PlayerSettings.h"

namespace oudiro {

bool DebugRows::TryInitializeDebugView(ICloudService& cloud, std::function<void()> countWin) {
    if (!DebugView::Initialize()) return false;
    // The row callbacks run long after this call returns, so they hold this pointer; the cloud
    // service must outlive the rows.
    ICloudService* service = &cloud;
    ActionCell& endpoint = DebugView::AddAction(
        "API Endpoint",
        APIEndpointPreferences::EndpointName(APIEndpointPreferences::GetOverrideAPIEndpoint(cloud)), {});
    // The button handler needs the cell it relabels, so the row is added with an empty action
    // first and gets its button afterwards. The cell must keep its address while further rows are
    // added.
    ActionCell* endpointCell = &endpoint;
    endpoint.SetButton(
        APIEndpointPreferences::EndpointName(APIEndpointPreferences::GetOverrideAPIEndpoint(cloud)),
        [service, endpointCell] {
            endpointCell->SetButtonText(APIEndpointPreferences::PressEndpointButton(*service));
        });
    endpoint.onExit = [service] { APIEndpointPreferences::OnDebugViewLeft(*service); };

    DebugView::AddAction("Reset Game Preferences", "Reset", [] { Preferences::Delete(true); });
    DebugView::AddAction("Reset Misc. Data", "Reset", [] {
        PlayerSettings& settings = Engine::Current().Settings();
        settings.DeleteAll();
        settings.Save();
    });
    DebugView::AddAction("Quit Game", "Quit", [] { Engine::Current().Quit(); });
    DebugView::AddToggle(
        "Maintenance Mode", [] { return FeltboxRemoteSettings::enableMaintenanceMode(); },
        [](bool on) { FeltboxRemoteSettings::ForceMaintenanceModeState(on); });
    DebugView::AddToggle(
        "Disable Ads", [] { return FeltboxDebugPreferences::disableSinglePlayerAds; },
        [](bool on) { FeltboxDebugPreferences::disableSinglePlayerAds = on; });
    DebugView::AddToggle(
        "Auto Play", [] { return FeltboxDebugPreferences::enableAutoPlay; },
        [](bool on) { FeltboxDebugPreferences::enableAutoPlay = on; });
    // An empty function adds no row, so the handler can call countWin without testing it.
    if (countWin)
        DebugView::AddAction("Match Win Event", "Trigger Win", [countWin] {
            if (DebugView* view = DebugView::Instance()) view->Close();
            countWin();
        });
    return true;
}

}  // namespace oudiro
