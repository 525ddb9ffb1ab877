/*
 * Connects each gallery button to the widget it demonstrates. Awake provides the asset cache, and
 * Start prepares the locked button and the selector and then adds the click handlers, keeping
 * their subscriptions in members. Buttons missing from the screen are skipped.
 */
#include "widgets/ControlsGallery.h"

#include <algorithm>

#include "engine/Engine.h"
#include "runtime/TranslateUtility.h"
#include "widgets/LoadingView.h"
#include "widgets/Notifications.h"

namespace oudiro {

void ControlsGallery::Awake() {
    // A global cache that is already installed is left in place.
    if (!AssetCache::Global() && assetCache.Get()) AssetCache::InitializeGlobalCache(assetCache.Get());
}

void ControlsGallery::Start() {
    if (FeltboxButton* locked = lockedButton.Get()) locked->SetDisabledWithMessage(lockedMessageKey);
    selector.init(selector.types);
    if (Button* b = languageButton.Get())
        language = b->onClick.Add([] { TranslateUtility::ToggleLanguageImmediately(); });
    if (Button* b = loadingButton.Get())
        loading = b->onClick.Add([this] {
            LoadingView::ShowLoading(false);
            // The deadline is fixed at the click and captured by value, so changing loadingSeconds
            // later does not affect a wait in progress.
            const double until = Engine::Current().GameTime() + loadingSeconds;
            LoadingView::HideLoadingWhen([until] { return Engine::Current().GameTime() >= until; });
        });
    if (Button* b = coinsButton.Get())
        coins = b->onClick.Add([] { Notifications::NewCoinChangeNotification(1000, 250).Show(); });
    if (Button* b = switchButton.Get())
        switching = b->onClick.Add([this] {
            // The target widget is looked up at click time, so the button does nothing once the
            // widget is gone.
            if (ToggleSwitch* s = toggleSwitch.Get()) s->Toggle();
        });
    if (Button* b = canvasButton.Get())
        canvas = b->onClick.Add([this] {
            if (CanvasToggle* t = canvasToggle.Get()) t->SetIsOn(!t->IsOn());
        });
    // A negative count is treated as zero, so -1 goes to 1, and the cycle then runs 2, 3, 0.
    if (Button* b = badgeButton.Get())
        badgeTap = b->onClick.Add([this] {
            // Counts up to three, then back to zero, which hides the badge.
            if (NotificationBadge* n = badge.Get())
                n->Count(n->Count() >= 3 ? 0 : std::max(n->Count(), 0) + 1);
        });
}

}  // namespace oudiro
