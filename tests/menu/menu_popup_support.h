/*
 * Gives the menu tests a common fixture and fakes for what a device would supply. The fixture's
 * constructor puts the fakes in place, starts the client, makes an account and shows the main
 * menu, in that order, so a derived fixture begins on a running menu. Tests then move the clock,
 * end videos or fill caches through its helpers, and read message popups back as plain text.
 */
#pragma once

// The client shell with the menu's popups registered, a logged-in player on the menu hub, a
// device clock the test sets, rewarded videos a test answers and analytics noted.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../client/ClientTestSupport.h"
#include "allscreens/AllScreenTypes.h"
#include "appservices/NetworkTime.h"
#include "clientplatform/AdsService.h"
#include "clientplatform/AnalyticsService.h"
#include "clientplatform/PlatformAnalyticsAdapter.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/ExtrasService.h"
#include "engine/assets/AssetCache.h"
#include "visuals/CardBackConfig.h"
#include "visuals/CountryFlagCatalog.h"
#include "visuals/GameBackgroundConfig.h"

namespace oudiro::menutest {

using namespace clienttest;

// A rewarded video: whether one is ready, and each showing held until the test closes it.
class FakeVideos final : public IAdsAdapter {
public:
    // Only the answer of IsVideoAdAvailable depends on this; ShowVideoAd accepts a video either
    // way.
    bool available = true;
    std::vector<std::function<void(bool)>> showing;

    Event<>& OnAdLoaded() override { return loaded; }
    void Initialize(bool) override {}
    bool IsVideoAdAvailable() override { return available; }
    void ShowVideoAd(std::function<void(bool)> onClosed) override { showing.push_back(std::move(onClosed)); }
    void OnPauseService(bool) override {}
    // The oldest video still showing ends, with its reward or before it.
    void Close(bool rewarded) {
        // The callback is taken out of the list before it runs, so it may itself show another
        // video, which adds to the same list. At least one video must be showing when this is
        // called.
        auto done = std::move(showing.front());
        showing.erase(showing.begin());
        if (done) done(rewarded);
    }

private:
    Event<> loaded;
};

// Only the daily reward is noted, as its name with the amount: 50 coins give
// EarnCoinsFromDailyReward(50).
class NotedAnalytics : public MockAnalyticsAdapter {
public:
    NotedAnalytics() : MockAnalyticsAdapter(false) {}
    std::vector<std::string> events;
    void EarnCoinsFromDailyReward(std::int32_t coins) override {
        events.push_back("EarnCoinsFromDailyReward(" + std::to_string(coins) + ")");
    }
};

class MenuPopupFixture : public ClientFixture {
protected:
    std::shared_ptr<FakeVideos> videos = std::make_shared<FakeVideos>();
    std::shared_ptr<NotedAnalytics> analytics = std::make_shared<NotedAnalytics>();
    DateTime clock = DateTime::FromUnixSeconds(1'800'000'000);

    MenuPopupFixture() {
        RegisterAllScreenTypes();
        // The function reads the member at every call, so a change to clock is seen by the next
        // reading.
        NetworkTime::SetDeviceClock([this] { return clock.ToLocalTime(); });
        auto ads = std::make_shared<AdsService>();
        ads->UseAdapter(videos);
        ServiceRegistry::RegisterService(ads);
        auto service = std::make_shared<AnalyticsService>();
        service->UseAdapter(analytics);
        ServiceRegistry::RegisterService(service);
        Start();
        account().MakeAccount();
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }
    // The clock function holds a pointer to this fixture and is installed globally, so it must be
    // taken out before the fixture is gone.
    ~MenuPopupFixture() override { NetworkTime::SetDeviceClock(nullptr); }

    // The configuration assets of backgrounds, card backs and flags, in the global asset cache.
    void InstallConfigs() {
        // AddAsset works on the global cache, so the cache has to exist before the first Install.
        AssetCache::InitializeIfNull();
        Install<GameBackgroundConfig>("ui/backgrounds/Backgrounds.json");
        Install<CardBackConfig>("ui/config/CardBacks.json");
        Install<CountryFlagCatalog>("ui/config/CountryFlags.json");
    }
    template <class T>
    void Install(const char* path) {
        EngineObject* o = engine.Templates().Load(path);
        // A wrong path and a template without the wanted component both stop the test here with
        // the path named, rather than later as an empty picture.
        if (!o || !o->GetComponent<T>()) throw std::runtime_error(std::string("no config ") + path);
        AssetCache::Global()->AddAsset(*o->GetComponent<T>());
    }

    void Advance(std::chrono::seconds s) { clock.ticks += s.count() * DateTime::TicksPerSecond; }

    void SetConstants(std::int32_t dailyCoins, std::int32_t videoMinutes) {
        auto constants = std::make_shared<Constants>();
        constants->dailyRewardInCoins = dailyCoins;
        constants->videoRewardWaitingMinutes = videoMinutes;
        cloud->ExtrasService()->Constants().SetCachedObject(constants, false);
    }

    // The order of View::popups() is kept, so the last element is the last message popup in that
    // list.
    std::vector<PopupView*> MessagePopups() const {
        std::vector<PopupView*> out;
        for (auto* p : View::popups())
            if (auto* v = dynamic_cast<PopupView*>(p)) out.push_back(v);
        return out;
    }
    // The last message popup's key and arguments as "key(a, b)".
    std::string LastMessage() const {
        auto open = MessagePopups();
        if (open.empty()) return "none";
        PopupView& v = *open.back();
        // The header is optional: header Error with key NotEnoughCoins gives "Error:
        // NotEnoughCoins", and without a header the key stands alone.
        std::string out = (v.HeaderKey() ? *v.HeaderKey() + ": " : std::string()) + v.MessageKey();
        if (!v.MessageArgs().empty()) {
            out += "(";
            for (std::size_t i = 0; i < v.MessageArgs().size(); ++i) {
                if (i) out += ", ";
                // Strings are added as they are and numbers through std::to_string. An empty
                // argument adds nothing but keeps its separator, so a, empty, b reads "(a, , b)".
                std::visit(
                    [&out](const auto& a) {
                        using A = std::decay_t<decltype(a)>;
                        if constexpr (std::is_same_v<A, std::string>)
                            out += a;
                        else if constexpr (!std::is_same_v<A, std::monostate>)
                            out += std::to_string(a);
                    },
                    v.MessageArgs()[i].Value());
            }
            out += ")";
        }
        return out;
    }
};

}  // namespace oudiro::menutest
