/*
 * Keeps the waiting popup in step with the client's matchmaker scope. The cancel button is wired
 * once on creation, while each show subscribes to the scope and the network service and each hide
 * drops those subscriptions, so a hidden popup hears nothing from them. A result other than
 * success hides the popup and then, unless it was a cancel, puts up a message. Cancelling only
 * asks for matchmaking to stop; closing is left to the result that comes back or to a disconnect.
 */
#include "client/MatchmakingPopup.h"

#include "client/FeltboxPopups.h"
#include "client/ResultKeys.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/economy/VenueService.h"
#include "engine/tween/Tweens.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/Log.h"
#include "views/Scene.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;

namespace {

// The pointer owns nothing and holds only while something else keeps the scope, so it is fetched
// anew for each use. Null when there is no network service or it has no scope.
ClientMatchmakerScope* Matchmaker() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    return network ? network->MatchmakerScope().get() : nullptr;
}

// The venue the last start asked for, among the standard venues already cached; null when the
// scope has no venue or the collection does not know it.
const IVenue* LastMatchmakingVenue(const ClientMatchmakerScope& matchmaker) {
    // Tested first because the loop below dereferences the optional.
    if (!matchmaker.LastMatchmakingVenueID) return nullptr;
    ICloudService& cloud = Services::Cloud();
    IVenueService* venues = cloud.Venues();
    if (!venues) return nullptr;
    const IVenueCollection<IVenue>* collection = venues->VenueCollection().value().get();
    if (!collection) return nullptr;
    for (const auto& v : collection->GetStandardVenues())
        if (v && v->id() == *matchmaker.LastMatchmakingVenueID) return v.get();
    return nullptr;
}

}  // namespace

std::string MatchmakingPopup::ResultKey(MatchmakingResult result) {
    return ResultKeys::Of(result);
}

void MatchmakingPopup::OnCreated() {
    Popup::OnCreated();
    if (Button* b = cancelButton.Get()) {
        b->interactable = true;
        cancelClick = b->onClick.Add([this] { OnCancel(); });
    }
    // Above the menu's own layers rather than the popup layer, so the menu's later popups (the
    // not-enough-coins message) still show over it.
    if (Loomwork::Scene* scene = Loomwork::Views::currentScene()) Object().SetParent(&scene->Object(), false);
}

void MatchmakingPopup::ViewWillShow() {
    Popup::ViewWillShow();
    // Clearing first keeps two shows without a hide between them from subscribing twice and
    // handling each result twice.
    subscriptions.clear();
    if (ClientMatchmakerScope* mm = Matchmaker()) {
        subscriptions.emplace_back(mm->OnMatchmakingResultReceived.Add(
            [this](MatchmakingResult r) { OnMatchmakingResultReceived(r); }));
        subscriptions.emplace_back(
            mm->OnMatchFound.Add([this](const std::string& code) { OnMatchFound(code); }));
    }
    if (auto network = Services::Get<FeltboxNetworkService>(false))
        subscriptions.emplace_back(
            network->OnDisconnected.Add([this](std::uint8_t r) { OnDisconnected(r); }));
    ScaleLoading(1);
    if (Button* b = cancelButton.Get()) b->interactable = true;
}

void MatchmakingPopup::ViewWillHide() {
    Popup::ViewWillHide();
    subscriptions.clear();
    ScaleLoading(0);
}

void MatchmakingPopup::ScaleLoading(float scale) {
    if (EngineObject* loading = loadingTransform.Get()) {
        // The popup's address is the tween's id, so the earlier grow or shrink is stopped before
        // the next one starts; otherwise both would drive the same scale.
        Tweens::Kill(this);
        Tweens::Scale(loading->Transform(), scale, LoadingScaleSeconds).SetId(this);
    }
}

// The subscriptions stay in place, so a later failure or a disconnect can still close the popup.
void MatchmakingPopup::OnMatchFound(const std::string&) {
    ScaleLoading(0);
}

void MatchmakingPopup::OnMatchmakingResultReceived(MatchmakingResult result) {
    if (result == MatchmakingResult::Success) return;
    ClientMatchmakerScope* mm = Matchmaker();
    Hide();
    switch (result) {
        case MatchmakingResult::Canceled:
            return;
        case MatchmakingResult::VenueValidationFailed: {
            // The message names the price when the venue can be found in the cache, and goes
            // without a number otherwise.
            const IVenue* venue = mm ? LastMatchmakingVenue(*mm) : nullptr;
            if (venue)
                FeltboxPopups::ShowNotEnoughCoinsPopup(ResultKey(result), venue->costInCoins());
            else
                FeltboxPopups::ShowNotEnoughCoinsPopup("NotEnoughCoins");
            return;
        }
        default:
            View::HidePopup<PopupView>();
            View::ShowPopup<PopupView>().SetTranslatedErrorMessage(ResultKey(result));
            return;
    }
}

void MatchmakingPopup::OnDisconnected(std::uint8_t) {
    if (Services::Account().isLoggedIn()) Hide();
}

void MatchmakingPopup::OnCancel() {
    Button* b = cancelButton.Get();
    // The button's interactable flag doubles as the "already asked" mark: the first cancel turns
    // it off, a second click returns here, and the next show turns it on again.
    if (b && !b->interactable) return;
    if (b) b->interactable = false;
    if (ClientMatchmakerScope* mm = Matchmaker()) mm->StopMatchmaking();
}

}  // namespace oudiro
