/*
 * Builds a Trix launcher on top of the real server launcher and wraps its match factory, so a test
 * can get hold of the matches made. SetUp only stores the hook; the hook reads assetFolder when it
 * runs, so the folder may still be chosen after SetUp.
 */
#pragma once

// The real server composed with the Trix launcher and the stand-in backend, keeping each match the
// launcher makes; an asset folder set before StartServer() replaces the shipped one for the launcher.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../gameserver/ServerTestSupport.h"
#include "ai/AiControllerFactory.h"
#include "appservices/Preferences.h"
#include "trixmatch/TrixServerLauncher.h"

namespace oudiro::servertest {

class TrixLauncherFixture : public ServerFixture {
protected:
    explicit TrixLauncherFixture(std::string preferencesName) : preferences(std::move(preferencesName)) {}

    void SetUp() override {
        ServerFixture::SetUp();
        Preferences::ResetStaticState(preferences);
        IControllerFactory::Set(&computerPlayers);
        configureLauncher = [this](FeltboxServerLauncher& l) {
            // The variable is set just while the Trix launcher is constructed, so later code does
            // not see it.
            if (!assetFolder.empty()) setenv("OUDIRO_ASSET_DIR", assetFolder.c_str(), 1);
            trix = std::make_unique<TrixServerLauncher>(l);
            if (!assetFolder.empty()) unsetenv("OUDIRO_ASSET_DIR");
            trix->Install();
            // Taken after Install(), so the wrapper passes on to whatever factory is in place by
            // then.
            auto make = l.matchScopeFactory;
            l.matchScopeFactory = [this, make](FeltboxServerLauncher& owner) {
                auto match = make(owner);
                matches.push_back(match);
                return match;
            };
        };
    }
    void TearDown() override {
        launcher.reset();
        trix.reset();
        IControllerFactory::Set(nullptr);
        Preferences::ResetStaticState();
        if (!assetFolder.empty()) std::filesystem::remove_all(assetFolder);
    }

    // Null unless exactly one match was made, is still alive and is a Trix match; the returned
    // pointer does not keep it alive.
    TrixServerMatchScope* OnlyMatch() {
        if (matches.size() != 1) return nullptr;
        return dynamic_cast<TrixServerMatchScope*>(matches.front().lock().get());
    }

    std::string preferences;
    AiControllerFactory computerPlayers;
    std::unique_ptr<TrixServerLauncher> trix;
    std::vector<std::weak_ptr<IServerMatchScope>> matches;
    std::string assetFolder;
};

}  // namespace oudiro::servertest
