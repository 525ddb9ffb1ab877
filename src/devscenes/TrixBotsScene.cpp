/*
 * Runs a group of bots inside a scene, with a developer GUI to add, connect and disconnect them.
 * Start gathers settings from the scene's fields, the command line, the environment and the shared
 * configuration, and creates the bots only if all checks pass. Until then bots stays null, which
 * Update, OnGUI and AddNewBot each test. Every frame applies the Shift hold and then updates the
 * bots.
 */
#include "devscenes/TrixBotsScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include <fmt/format.h>

#include "devgui/GUILayer.h"
#include "devgui/GUIPass.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/Input.h"
#include "engine/assets/TemplateIO.h"
#include "gameserver/ServerConfigs.h"
#include "runtime/CommandLineParser.h"
#include "trixbots/TrixBots.h"

namespace oudiro {

namespace {

// Splits at the last colon, so "localhost:7777" gives the host localhost and port 7777. An empty
// host or a port outside 1 to 65535 gives nullopt.
std::optional<HostAddress> ParseHost(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const auto port = CommandLineParser::ParseInt32(std::string_view(text).substr(colon + 1));
    if (!port || *port <= 0 || *port > 65535) return std::nullopt;
    return HostAddress(text.substr(0, colon), *port);
}

std::string HostOfUrl(const std::string& url) {
    std::string rest = url;
    if (auto at = rest.find("://"); at != std::string::npos) rest = rest.substr(at + 3);
    rest = rest.substr(0, rest.find('/'));
    if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.rfind(':'));
}

}  // namespace

TrixBotsScene::TrixBotsScene() = default;

// Defined here, where TrixBots.h is included, so that destroying bots sees the complete type.
TrixBotsScene::~TrixBotsScene() = default;

// The color is chosen before rounding down: 5.0 shows a white 5 and 5.9 a red 5. A negative time
// shows as 0.
std::string TrixBotsScene::LastActivityText(double seconds) {
    const auto whole = static_cast<long long>(std::floor(seconds < 0 ? 0 : seconds));
    return fmt::format("Last activity: <color={0}>{1}</color> seconds ago", seconds > 5 ? "red" : "white",
                       whole);
}

void TrixBotsScene::OnEnable() {
    guiDrawer = DevGUI::GUIPass::Add([this](DevGUI::IGUILayer& gui) { OnGUI(gui); });
}

void TrixBotsScene::OnDisable() {
    DevGUI::GUIPass::Remove(guiDrawer);
    guiDrawer = 0;
}

// Each failure logs its reason and returns before bots is assigned, so there is never a
// half-configured set.
bool TrixBotsScene::MakeBots() {
    BotSettings settings;
    const char* password = std::getenv("OUDIRO_BOT_PASSWORD");
    if (!password || !*password) {
        EngineLog::Error("The bots' password is not set: start with OUDIRO_BOT_PASSWORD.");
        return false;
    }
    settings.password = password;
    settings.version = version;
    settings.backendUrl = CommandLineParser::TryGetArgument("--backend", backendUrl);
    // Ensures one trailing slash on a non-empty URL, whether it came from the field or from
    // --backend.
    if (!settings.backendUrl.empty() && settings.backendUrl.back() != '/') settings.backendUrl += '/';
    const auto host = ParseHost(CommandLineParser::TryGetArgument("--server", server));
    if (!host) {
        EngineLog::Error("The bots' game server is not host:port.");
        return false;
    }
    settings.server = *host;
    // Load tests stay on this machine unless asked otherwise, as with the bots' program.
    if (!CommandLineParser::ArgumentExists("--allow-remote") &&
        (!IsLoopbackHost(host->hostName) || !IsLoopbackHost(HostOfUrl(settings.backendUrl)))) {
        EngineLog::Error("The bots' server and backend must be on this machine unless --allow-remote.");
        return false;
    }
    settings.botNamePrefix = botNamePrefix;
    settings.autoFindGame = autoFindGame;
    EngineObject* shared = Engine::Current().Templates().Load("server/SharedConfig.json");
    const auto* config = shared ? shared->GetComponent<SharedConfig>() : nullptr;
    // A missing template, a missing component and an empty version list all end here, so the
    // latest version is read only from a list that has one.
    if (!config || config->versionControl.versions.empty()) {
        EngineLog::Error("The bots cannot read the shared configuration server/SharedConfig.json.");
        return false;
    }
    // This comes from the shared configuration, while settings.version above is the scene's own
    // field.
    settings.clientVersion = config->versionControl.LatestVersionString();
    bots = std::make_unique<TrixBots>(std::move(settings));
    return true;
}

void TrixBotsScene::Start() {
    if (!MakeBots()) return;
    if (autoLaunchBots > 0) bots->AddNewBots(autoLaunchBots);
}

bool TrixBotsScene::AddNewBot() {
    if (!bots) {
        EngineLog::Error("The bots could not start; no bot is added.");
        return false;
    }
    bots->AddNewBot();
    return true;
}

// While left Shift is down, turns KeepAlive off for bots that are not offline and remembers which
// ones it changed. On release only those are turned back on, so a bot whose KeepAlive was already
// off stays that way. Without an engine, Shift counts as released.
void TrixBotsScene::HoldReconnectsOnShift() {
    Engine* engine = Engine::TryCurrent();
    const bool shift = engine && engine->GetInput().GetKey(KeyCode::LeftShift);
    for (const auto& bot : bots->liveBots) {
        if (shift && bot->status != Bot::Status::Offline && bot->net->KeepAlive) {
            bot->net->KeepAlive = false;
            // The stored pointers are only compared with live bots, never followed, so a bot that
            // has left liveBots is simply not found.
            heldByShift.push_back(bot.get());
        }
    }
    if (shift) return;
    for (const auto& bot : bots->liveBots)
        if (std::find(heldByShift.begin(), heldByShift.end(), bot.get()) != heldByShift.end() &&
            bot->status != Bot::Status::Offline)
            bot->net->KeepAlive = true;
    // The list is emptied even for bots offline at release; their KeepAlive is not restored later.
    heldByShift.clear();
}

void TrixBotsScene::Update() {
    if (!bots) return;
    // Switched at run time, it holds for the bots that enter the matchmaker afterwards.
    bots->settings.autoFindGame = autoFindGame;
    // Runs before the bots' update, so that update already sees the changed KeepAlive.
    HoldReconnectsOnShift();
    bots->Update();
}

void TrixBotsScene::OnGUI(DevGUI::IGUILayer& gui) {
    // Drawn before the null check, so the button also appears when the bots failed to start, and a
    // press then logs why nothing is added. Adding here also keeps liveBots from growing during
    // the loop below.
    if (gui.Button("New player")) AddNewBot();
    if (!bots) return;
    const double now = Engine::Current().GameTime();
    for (const auto& owned : bots->liveBots) {
        Bot& bot = *owned;
        gui.BeginHorizontal();
        gui.Label(bot.Name, DevGUI::GUIOptions::Width(120));
        gui.Label(ToString(bot.status), DevGUI::GUIOptions::Width(100));
        gui.Space(20);
        // The second test relies on the order of the Status values: one below Connecting that is
        // not Offline gets neither button.
        if (bot.status == Bot::Status::Offline) {
            if (gui.Button("Connect")) bot.Connect();
        } else if (bot.status >= Bot::Status::Connecting) {
            if (gui.Button("DC")) bot.Disconnect();
        }
        // The status is read again here, so a change made at once by a button above already shows
        // in this pass.
        if (bot.status == Bot::Status::InGame) {
            if (!bot.net->MatchScope()->IsActive()) gui.Label("Inactive!");
            gui.Label(LastActivityText(now - bot.lastActivity));
        }
        if (bot.status == Bot::Status::InLobby) {
            if (gui.Button("Play")) bot.Play();
        }
        gui.EndHorizontal();
    }
}

}  // namespace oudiro
