#pragma once

// The server fixture with the game's venues: the launcher reads the stand-in backend's Trix venues,
// as the server program does, and SetUp returns once the matchmaker serves venue 3.

#include <memory>

#include "ServerTestSupport.h"
#include "gameserver/FeltboxServer.h"
#include "trixeconomy/TrixEconomyPlugin.h"

namespace oudiro::servertest {

class TrixVenuesServerFixture : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        configureLauncher = [](FeltboxServerLauncher& l) {
            l.Cloud().AddPlugin(std::make_shared<TrixEconomyPlugin>());
        };
        StartServer();
        ASSERT_TRUE(FramesUntil([] {
            auto* scope = FeltboxServer::Matchmaker();
            return scope && scope->matchmaker && scope->matchmaker->GetVenueMatchmaker(3, nullptr);
        }));
    }
};

}  // namespace oudiro::servertest
