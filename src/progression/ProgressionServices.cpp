/*
 * Collects the service calls the progression screens need into one set of replaceable functions,
 * filled here from the application's Services. Current holds the single shared set, built on first
 * use, and Reset restores its default functions. Service lookups happen inside the lambdas, so
 * each call sees the state of that moment and not that of construction.
 */
#include "progression/ProgressionServices.h"

#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/IAccountService.h"
#include "cloud/ICloudService.h"
#include "cloud/social/FriendService.h"
#include "views/View.h"
#include "widgets/LoadingView.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro {

ProgressionServices ProgressionServices::FromShell() {
    ProgressionServices s;
    s.seasons = [] { return Services::Cloud().SeasonService(); };
    s.leaderboards = [] { return Services::Cloud().Leaderboards(); };
    s.ownUserID = []() -> std::optional<int32_t> {
        auto account = Services::Account().currentAccount();
        if (!account) return std::nullopt;
        return account->userID;
    };
    s.friendIDs = [] {
        std::set<int32_t> ids;
        IFriendService* friends = Services::Cloud().Friends();
        // Until the friend list has a value the set is empty, and a season Friends board then
        // keeps only the player's own row.
        if (!friends || !friends->AllFriends().hasValue()) return ids;
        if (auto list = friends->AllFriends().value())
            for (const auto& f : *list)
                if (f) ids.insert(f->userID());
        return ids;
    };
    s.reportView = [](const std::string& name) {
        if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SetCurrentView(name);
    };
    s.showUntranslatedError = [](const std::string& text) {
        Loomwork::View::ShowPopup<PopupView>().SetErrorMessage(text);
    };
    s.ownRankInfo = []() -> std::optional<RankInfo> {
        // Offline mode answers before the profile is consulted, so a profile still held in memory
        // gives no rank.
        if (Services::isOfflineMode()) return std::nullopt;
        auto profile = Services::Account().currentProfile();
        if (!profile) return std::nullopt;
        // The cast makes name lookup start at IUserProfile, so the interface's rankInfo is the one
        // called.
        return static_cast<const IUserProfile&>(*profile).rankInfo();
    };
    s.mustResolveSeasonReward = [] {
        auto profile = Services::Account().currentProfile();
        return profile && profile->mustResolveSeasonReward;
    };
    s.refreshProfile = [](std::optional<int32_t> flags) {
        if (flags)
            Services::Account().RefreshProfile(*flags);
        else
            Services::Account().RefreshProfile();
    };
    s.showProfile = [](int32_t userID, const std::string& friendlyName) {
        auto account = Services::Account().currentAccount();
        LoadingView::ShowLoading();
        auto task = Services::Account().GetUserProfile(userID, account ? account->authToken : std::string());
        // The name is captured by value, since the reference passed in may be gone when the task
        // ends.
        task->ContinueWith([userID, friendlyName](const std::shared_ptr<Task<std::shared_ptr<Profile>>>& t) {
            // Hidden before the result is checked, so a failed request closes the loading view
            // too.
            LoadingView::HideLoading();
            if (t->isSuccessful) ProfilePopupOpener::FetchAndShowProfile(userID, friendlyName);
        });
    };
    return s;
}

// Returns a mutable reference, so a caller can replace single functions for everyone who looks
// them up afterwards.
ProgressionServices& ProgressionServices::Current() {
    static ProgressionServices current = FromShell();
    return current;
}

void ProgressionServices::Reset() {
    // Assigns into the existing object, so references obtained from Current stay valid, while
    // functions copied out earlier keep their old target.
    Current() = FromShell();
}

}  // namespace oudiro
