#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace oudiro {

class Bot;
class TrixBots;
namespace DevGUI {
class IGUILayer;
}

// The load-test bots in a window: the bots of this process (named from its "-botindex" block)
// sign in, connect, matchmake and play on the frame clock, and the developer overlay lists them
// with their states and adds, connects, disconnects and starts them by hand. The bots' password
// comes from OUDIRO_BOT_PASSWORD only; without it no bot starts.
//
//   OUDIRO_BOT_PASSWORD=... oudiro --dev-scene ui/devtools/TrixBotsScene.json -botindex 2
class TrixBotsScene : public Component {
public:
    std::string version = "3.00";
    // The backend and the game server; the command line's "--backend" and "--server" take their
    // place. Both must be on this machine unless "--allow-remote" is given.
    std::string backendUrl = "http://127.0.0.1:8000/";
    std::string server = "127.0.0.1:7777";
    bool autoFindGame = true;
    std::string botNamePrefix = "bot";
    std::int32_t autoLaunchBots = 8;

    TrixBotsScene();
    ~TrixBotsScene() override;

    // Creates, signs in and then connects one more bot; false when the bots cannot start.
    bool AddNewBot();
    void OnGUI(DevGUI::IGUILayer& gui);
    // The bots, or null before Start or when they could not start.
    TrixBots* Bots() const { return bots.get(); }
    // "Last activity: <color=white>3</color> seconds ago": white up to 5 s, red above.
    static std::string LastActivityText(double seconds);

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Builds the bots' settings from the fields and the command line; false (and logged) when
    // something is missing or not allowed.
    bool MakeBots();
    // While Left Shift is held a connected bot will not reconnect after a disconnect; one that
    // disconnected meanwhile stays offline until "Connect".
    void HoldReconnectsOnShift();

    std::unique_ptr<TrixBots> bots;
    std::vector<const Bot*> heldByShift;
    std::uint64_t guiDrawer = 0;
};

}  // namespace oudiro
