/*
 * Brings the client to a known state before each menu test and takes its traces away afterwards.
 * The constructor starts the client, deletes the saved game and options and puts recorders into
 * two static hooks; the destructor takes the recorders out and deletes the files again. A test
 * then goes in by EnterMenu or EnterMenuOffline and reaches the screen through menu, nav and
 * Center. Those look up the current scene at each call, so they need the menu to be the scene
 * shown.
 */
#pragma once

// The client with the game's own menu: a logged-in player, the matchmaker scope entered, a venue
// collection a test writes, and the table's start recorded instead of shown.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../client/ClientTestSupport.h"
#include "allscreens/AllScreenTypes.h"
#include "cloud/economy/VenueService.h"
#include "cloud/records/RecordSupport.h"
#include "menu/TrixMainMenuButtonsView.h"
#include "menu/TrixMainMenuNavigation.h"
#include "menu/TrixMainMenuScene.h"
#include "menu/TrixSinglePlayerSelectionView.h"
#include "menu/TrixVenueDetailView.h"
#include "menu/TrixVenuesView.h"
#include "support/FakeMatchmakerScope.h"
#include "trix/driver/TrixGameCore.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro::menutest {

using namespace clienttest;

// What the menu asked for when it started a table: whether to go on with a saved game, and a copy
// of the options.
struct GameStart {
    bool continueGame = false;
    TrixOptions options;
};

class MenuFixture : public ClientFixture {
protected:
    // Filled by the hook in the order of the starts, so a test can check both how many there were
    // and what each one asked for.
    std::vector<GameStart> gameStarts;
    int ratingTries = 0;

    MenuFixture() {
        RegisterAllScreenTypes();
        Start();
        RecordConfigs::LevelConfig = nullptr;
        // The saved game and the options are files and outlive a test, so they go both here and in
        // the destructor.
        TrixGameCore::DeleteGameSave();
        std::error_code ec;
        // This overload reports through the error code instead of throwing, so a file that is not
        // there does no harm.
        std::filesystem::remove(TrixGameCore::OptionsPath(), ec);
        // The hook outlives the fixture and holds its this pointer, so the destructor has to
        // replace it.
        TrixSinglePlayerSelectionView::ShowGameSceneHook() = [this](bool continueGame, const TrixOptions& o) {
            gameStarts.push_back({continueGame, o});
        };
        TrixMainMenuScene::TryShowRatingPopup() = [this] { ++ratingTries; };
    }
    ~MenuFixture() override {
        // Both hooks must let go of this fixture before it is gone, or a later call would write
        // into a destroyed object.
        TrixSinglePlayerSelectionView::ShowGameSceneHook() = nullptr;
        TrixMainMenuScene::TryShowRatingPopup() = [] {};
        TrixGameCore::DeleteGameSave();
        std::error_code ec;
        std::filesystem::remove(TrixGameCore::OptionsPath(), ec);
    }

    // Logs in with the coins and level given and enters the menu through the matchmaker scope.
    void EnterMenu(int coins = 5000, int level = 10) {
        // The login is answered at once, so the profile can be read two lines further down.
        account().answers.AnswerNow();
        account().LogIn("layla", "pw", false, nullptr);
        auto profile = account().currentProfile();
        // Set after the login, so that the test's coins and level replace whatever the login
        // brought.
        profile->balance = std::make_shared<Balance>();
        profile->balance->coins = coins;
        profile->storedLevel(level);
        Views::ShowScene<SplashScene>();
        Step();
        network->answers.AnswerLater(2);
        network->ConnectToMatchmaker(account().currentAccount(), HostAddress("play.test", 7777), "1.0");
        // ASSERT_TRUE returns from the function it stands in, so a helper that uses it has to
        // return void.
        ASSERT_TRUE(StepUntil([&] { return Views::IsCurrentSceneOfType<TrixMainMenuScene>(); }, 2));
        Step(30);
        // The advert consent form of a first run is not what these tests look at.
        View::HideAllPopups();
        Step(30);
    }
    // The offline menu: nobody logged in.
    void EnterMenuOffline() {
        FeltboxSceneUtility::ShowMainMenuOfflineScene();
        ASSERT_TRUE(StepUntil([&] { return Views::IsCurrentSceneOfType<TrixMainMenuScene>(); }, 2));
        Step(30);
        View::HideAllPopups();
        Step(30);
    }

    TrixMainMenuScene& menu() const { return *Views::CurrentSceneAs<TrixMainMenuScene>(); }
    TrixMainMenuNavigation& nav() const { return *menu().navigation.Get(); }
    FakeMatchmakerScope& mm() const { return network->Matchmaker(); }
    template <class T>
    T* Center() const {
        // Gives null when the view in the centre is of another type, so a test can also ask which
        // view is shown.
        return dynamic_cast<T*>(menu().currentCenterView.Get());
    }
    // Live objects of the scene carrying a T, shown or not.
    template <class T>
    std::size_t CountInScene() const {
        std::size_t n = 0;
        // An object that has been asked to go can still be found in the tree, so it is not
        // counted.
        for (T* t : menu().Object().GetComponentsInChildren<T>(true))
            if (!t->IsDestroyRequested()) ++n;
        return n;
    }

public:
    // The id goes into both the address and the name: id 3 gives a url ending in "/venue/3/" and
    // the text "Venue 3". The XP for first and second place are fixed at 40 and 20.
    static std::shared_ptr<TrixVenue> Venue(int id, TrixGameStyle style, bool team, bool ranked, int cost,
                                            int level = 0, int reward = 0) {
        auto v = std::make_shared<TrixVenue>();
        v->data.url = "http://backend.test/api/trix/venue/" + std::to_string(id) + "/";
        v->data.text_en = "Venue " + std::to_string(id);
        v->data.costInCoins = cost;
        v->data.levelRequired = level;
        v->data.teamSelectionEnabled = team;
        // Ranked and open to invitations exclude each other here: a venue has exactly one of the
        // two.
        v->data.inviteEnabled = !ranked;
        v->rewardInCoins_1st = reward;
        v->rewardInXP_1st = 40;
        v->rewardInXP_2nd = 20;
        v->settings().gameStyle(style);
        return v;
    }

protected:
    // Replaces the whole collection in the service's cache, so no backend answer is needed for the
    // venues.
    void SetVenues(std::vector<std::shared_ptr<TrixVenue>> venues) {
        auto collection = std::make_shared<VenueCollection<TrixVenue>>();
        collection->StandardVenues = std::move(venues);
        auto* service = dynamic_cast<VenueService<TrixVenue>*>(cloud->Venues());
        ASSERT_NE(service, nullptr);
        service->VenueCollectionObject().SetCachedObject(collection, false);
    }
};

}  // namespace oudiro::menutest
