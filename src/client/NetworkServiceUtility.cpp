/*
 * Hooks handlers onto the network service's events, turning them into popups, scene changes and
 * diagnostics records, and runs the routine that polls player statuses. The three registrations
 * belong to one call of AttachShellHooks per service: a second call would add every handler again.
 * Handlers and the retry buttons they create hold the service by raw pointer, so it has to outlive
 * them. A failed connection or a disconnect with a reason ends in a popup that offers offline
 * play, while entering the scope can end in the main menu.
 */
#include "client/NetworkServiceUtility.h"

#include "appservices/FeltboxRemoteSettings.h"
#include "client/ClientSettings.h"
#include "client/FeltboxSceneUtility.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/ShellFacades.h"
#include "client/ShellPopups.h"
#include "client/TextSafety.h"
#include "cloud/IAccountService.h"
#include "cloud/social/ClubhallService.h"
#include "cloud/social/FriendService.h"
#include "netclient/FeltboxNetworkService.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;

std::string NetworkServiceUtility::ClientVersion() {
    return ClientSettings::Instance().versionString;
}

void NetworkServiceUtility::AttachShellHooks(FeltboxNetworkService& networkService) {
    RegisterScopeEntryHandling(networkService);
    RegisterCallbackHandlers(networkService);
    EnableDiagnostics(networkService);
}

void NetworkServiceUtility::RegisterCallbackHandlers(FeltboxNetworkService& networkService) {
    FeltboxNetworkService* service = &networkService;
    networkService.OnConnectFailed.Add([service] { Handler_OnConnectFailed(*service); });
    networkService.OnDisconnected.Add(
        [service](std::uint8_t reason) { Handler_OnDisconnected(*service, reason); });
}

void NetworkServiceUtility::Handler_OnConnectFailed(FeltboxNetworkService& networkService) {
    // Automatic reconnecting is off while the popup waits for an answer. Retry turns it on again
    // before it reconnects; PlayOffline leaves it off.
    networkService.AutoReconnect = false;
    LoadingOverlay::HideLoading();
    FeltboxNetworkService* service = &networkService;
    PopupView& popup = View::ShowPopup<PopupView>().SetTranslatedErrorMessage("FailedToConnect");
    popup.AddConfirmButton("Retry", [service] {
        // The splash scene shows progress at its bottom edge until the service is no longer
        // connecting; any other scene gets a popup for it.
        if (FeltboxSceneUtility::IsInSplashScene()) {
            LoadingOverlay::ShowLoadingAtBottom(true);
            LoadingOverlay::HideLoadingWhen([service] { return !service->IsConnecting(); });
        } else {
            View::ShowPopup<ReconnectingPopup>();
        }
        service->AutoReconnect = true;
        service->Reconnect(std::chrono::milliseconds(0));
    });
    popup.AddConfirmButton("PlayOffline", [] { FeltboxSceneUtility::ShowMainMenuOfflineScene(); });
}

void NetworkServiceUtility::Handler_OnDisconnected(FeltboxNetworkService& client,
                                                   std::uint8_t disconnectmsg) {
    // Reason 0 brings no popup and leaves a loading display alone, though the diagnostics handler
    // can still record it.
    if (disconnectmsg == 0) return;
    LoadingOverlay::HideLoading();
    FeltboxNetworkService* service = &client;
    PopupView& popup = View::ShowPopup<PopupView>().SetHeaderTranslated("Game");
    switch (disconnectmsg) {
        case ReasonLoggedInElsewhere: {
            // The name passes through NeutraliseTags so that tags in it show as text; with no
            // current account it is empty.
            auto account = Services::Account().currentAccount();
            popup.SetTranslatedMessage("AlreadyLoggedInMsg",
                                       {NeutraliseTags(account ? account->userName : std::string())});
            popup.AddConfirmButton("Retry", [service] {
                if (FeltboxSceneUtility::IsInSplashScene()) LoadingOverlay::ShowLoadingAtBottom(true);
                IAccountService& acc = Services::Account();
                // The account is read at the click, not captured when the popup opened, so a
                // log-out in between means no connection is tried.
                if (auto current = acc.currentAccount())
                    service->ConnectToMatchmaker(current, acc.gameServerHost(), ClientVersion());
            });
            popup.AddConfirmButton("Log Out", [] {
                Services::Account().LogOut(true);
                FeltboxSceneUtility::ShowAuthenticationScene();
            });
            break;
        }
        case ReasonInvalidCredentials:
            popup.SetTranslatedMessage("InvalidCredentials");
            popup.AddConfirmButton("Retry", [] { FeltboxSceneUtility::ShowAuthenticationScene(); });
            break;
        // No retry is offered for this reason, which leaves PlayOffline as the popup's one button.
        case ReasonIncompatibleVersion:
            popup.SetTranslatedMessage("IncompatibleVersion");
            break;
        default:
            break;
    }
    // Shared by every reason but 0, unknown ones included, so the player has at least this way on.
    popup.AddCancelButton("PlayOffline", [] { FeltboxSceneUtility::ShowMainMenuOfflineScene(); });
}

void NetworkServiceUtility::RegisterScopeEntryHandling(FeltboxNetworkService& networkService) {
    auto scope = networkService.MatchmakerScope();
    // Without a scope nothing is hooked and nothing tries again later, so the scope must exist
    // before AttachShellHooks runs.
    if (!scope) return;
    FeltboxNetworkService* service = &networkService;
    scope->OnEnterScopeEvent.Add([service] { OnEnterMatchmakerScope(*service); });
    scope->OnMaintenanceModeEntered.Add([] { FeltboxRemoteSettings::ForceMaintenanceModeState(true); });
}

void NetworkServiceUtility::OnEnterMatchmakerScope(FeltboxNetworkService& networkService) {
    auto scope = networkService.MatchmakerScope();
    if (!scope || useThinClient) return;
    // When the scope asks for the main menu, every scene gives way except singleplayer and the
    // menu itself. Otherwise only the splash scene does, by the test further down. A client that
    // enters the scope during a singleplayer game therefore stays in that game.
    if (scope->EnterScopeSceneAction == ClientMatchmakerScope::ScopeAction::ShowMainMenuScene &&
        !FeltboxSceneUtility::IsInSingleplayerScene() && !FeltboxSceneUtility::IsInMainMenuScene()) {
        LoadingOverlay::HideLoading();
        FeltboxSceneUtility::ShowMainMenuScene(true);
        return;
    }
    if (FeltboxSceneUtility::IsInSplashScene()) {
        LoadingOverlay::HideLoading();
        FeltboxSceneUtility::ShowMainMenuScene(true);
    }
}

void NetworkServiceUtility::EnableDiagnostics(FeltboxNetworkService& networkService) {
    networkService.OnConnected.Add([] {
        IShellFacades::Current().DiagWriteNetwork(ShellNetworkEvent::ConnectedGameServer, std::nullopt);
    });
    networkService.OnDisconnected.Add([](std::uint8_t reason) {
        IShellFacades& f = IShellFacades::Current();
        // The record is dropped when the log cannot be written. Reason 0, which shows no popup, is
        // written like the others.
        if (f.DiagCanWrite()) f.DiagWriteNetwork(ShellNetworkEvent::DisconnectedGameServer, reason);
    });
}

namespace {
// The flags are taken by value because the routine lives on after the call that started it;
// references would dangle after the first wait. The cloud service is looked up once for the
// routine's life, the network service on each round, so one registered later is picked up.
EngineRoutine PollStatuses(bool friends, bool clubhallMembers) {
    std::vector<std::int32_t> userIDs;
    ICloudService* cloud = Services::Get<ICloudService>(false).get();
    IFriendService* friendService = cloud ? cloud->Friends() : nullptr;
    // Fetched once, and only if no value is there yet. Rounds that run before the list arrives ask
    // without the friends.
    if (friends && friendService && !friendService->AllFriends().hasValue())
        friendService->AllFriends().Fetch(FetchStyle::Cached);
    for (;;) {
        auto network = Services::Get<FeltboxNetworkService>(false);
        auto scope = network ? network->MatchmakerScope() : nullptr;
        if (scope && scope->IsActive()) {
            // Refilled each round so that changes in either list are followed. Duplicates are
            // kept: friends 5 and 7 with members 7 and 9 give 5, 7, 7, 9.
            userIDs.clear();
            if (friends && friendService && friendService->AllFriends().hasValue())
                for (std::int32_t id : friendService->GetFriendUserIDs()) userIDs.push_back(id);
            if (clubhallMembers && cloud && cloud->Clubhalls())
                if (auto clubhall = cloud->Clubhalls()->currentClubhall(); clubhall && clubhall->members)
                    for (const ClubhallMember& m : *clubhall->members) userIDs.push_back(m.userID);
            scope->GetPlayerStatuses(userIDs);
        }
        // Outside the scope test on purpose: an inactive scope would otherwise make the loop spin
        // without ever yielding. A scope that becomes active is noticed on the next round, up to 5
        // s later.
        co_await WaitForSeconds{FeltboxNetworkUtility::PollInterval};
    }
}
}  // namespace

RoutineHandle FeltboxNetworkUtility::GetPlayerStatusesPeriodically(Component& executor, bool friends,
                                                                   bool clubhallMembers) {
    return executor.StartRoutine(PollStatuses(friends, clubhallMembers));
}

}  // namespace oudiro
