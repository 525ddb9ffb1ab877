// oudiro: the game client.
//
//   oudiro [--backend URL] [--server HOST:PORT] [--data DIR] [--home DIR] [--size WxH]
//          [--tls-ca FILE] [--udp-server-key HEX] [--udp-connection-key KEY]
//          [--online [--venue ID]] [--auto-play] [--tour DIR [--whole-games]] [--single-player]
//          [--menu game|tabs|tabs-season] [--chat HOST:PORT] [--screenshot FILE.png]
//   oudiro --dev-scene TEMPLATE [--match-log FILE] [-botindex N] [--allow-remote] ...  (developer builds)
//
// --backend is the REST backend (default http://127.0.0.1:8000/); --server replaces the game
// server's address the backend reports; --data is the resource folder (default "data"); --home
// the persistent data folder (default $OUDIRO_DATA_DIR or ~/.local/share/oudiro); --tls-ca and
// --udp-server-key say which game server to trust. --online matchmakes into the venue (default 1)
// each time the client is in the menus, as the load-test bots do, and the server's match opens
// the table; --auto-play lets the table answer for the player. --single-player opens a classic
// single-player table once the menu shows. --tour walks through the game
// unattended (a guest, the first deal of a single-player game, then of an online match in the
// venue, or whole games with --whole-games), leaves a PNG of each screen in DIR and quits. Each scene change
// is printed as "oudiro: scene <type>", each popup shown as "oudiro: popup <type>". --menu chooses the menu:
// the game's own (the default), or the tab design with the Clubhall page (tabs) or the season page
// (tabs-season) on its fourth tab. Closing the window quits. --dev-scene opens a developer scene of
// ui/devtools/ instead of the game, with the developer GUI over it: the replayer's reads
// --match-log, the load-test bots' take --backend, --server, -botindex and --allow-remote. Without
// --home a developer scene's data folder is a temporary one, never the player's.
// --chat gives the Clubhall tab its service and the Clubhall chat server at that address; then
// each change of the player's Clubhall is printed as "oudiro: clubhall <id>" (or "none"), each
// message of its chat as "oudiro: chat message <id> from <user id>" (a history's messages too, those
// newer than any printed).
// Each own turn and card of a match is printed as "oudiro: own ...", the style and own seat of
// each game as it starts as "oudiro: game <style>[ teams] in seat N, C computers". With --screenshot, SIGUSR1
// writes the window to that file. With OUDIRO_PRINT_TARGETS set, the table prints where its
// current choice is taken, in window pixels, each time that changes: "oudiro: targets contract
// X,Y confirm X,Y", "declare X,Y", "hand N cards X,Y ... pile X,Y" (the own hand's size and its playable
// cards) or "round over", and "none" once the choice is taken; away from the table, the menu's
// friend screens print theirs: "oudiro: menu targets popup X,Y ..." (the front message popup's
// buttons in row order), "friends browse mine X,Y requests X,Y add X,Y cell NAME STATUS accept
// X,Y ...", "friends add search X,Y go X,Y cell NAME STATUS add X,Y ..." or "buttons friends X,Y
// badge N" (the menu's friends button and its count of requests).
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ClientTour.h"
#if defined(OUDIRO_DEV_SCENES)
#include "DevScene.h"
#endif
#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "chat/ChatClient.h"
#include "client/ClientApplication.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/FeltboxSceneUtility.h"
#include "client/PopupView.h"
#include "cloud/social/ClubhallService.h"
#include "engine/RealClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/EventSystem.h"
#include "menu/TrixMainMenuNavigation.h"
#include "menu/TrixMainMenuScene.h"
#include "messaging/TransportSecurity.h"
#include "messaging/udp/UdpSecureChannel.h"
#include "runtime/CommandLineParser.h"
#include "social/FriendsViewV2.h"
#include "store/ShellStoreEnvironment.h"
#include "table/TrixDeclarationView.h"
#include "table/TrixDomainSelector.h"
#include "table/TrixRoundOverView.h"
#include "table/UITrixCardLayout.h"
#include "table/UITrixPlayer.h"
#include "tablescene/TrixGameScene.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "trixclient/TrixClientMatchScope.h"
#include "views/Popup.h"
#include "views/Views.h"

using namespace oudiro;

namespace {
volatile std::sig_atomic_t screenshotAsked = 0;
extern "C" void OnScreenshotSignal(int) {
    screenshotAsked = 1;
}

template <class T>
T* Settled(EngineObject& root) {
    for (T* v : root.GetComponentsInChildren<T>())
        if (v->isVisible() && !v->isTransitioning()) return v;
    return nullptr;
}

// A layout point in window pixels (rows downwards), as "X,Y".
std::string WindowPoint(Vector2 at, int windowHeight) {
    return std::to_string(static_cast<int>(at.x)) + "," +
           std::to_string(windowHeight - static_cast<int>(at.y));
}

std::string WindowCentre(const EngineObject& o, int windowHeight) {
    return WindowPoint(o.Transform().WorldRect().Center(), windowHeight);
}

// Where the table's current choice is taken, in window pixels (rows downwards); empty while there
// is none to take.
class TableTargets {
public:
    explicit TableTargets(int windowHeight) : height(windowHeight) {}

    std::string Of(TrixGameScene& table) {
        EngineObject& root = table.Object();
        if (TrixDomainSelector* selector = Settled<TrixDomainSelector>(root)) {
            Button* choice = nullptr;
            for (Domains d :
                 {Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats, Domains::Trix})
                if (auto* b = selector->normalView.GetDomainButton(d); b && Usable(*b)) {
                    choice = b->button.Get();
                    break;
                }
            if (!choice && Usable(selector->forceComplexView.trixButton))
                choice = selector->forceComplexView.trixButton.button.Get();
            if (!choice || !selector->confirmButton) return {};
            return "contract " + Centre(choice->Object()) + " confirm " +
                   Centre(selector->confirmButton->Object());
        }
        if (TrixDeclarationView* declare = Settled<TrixDeclarationView>(root))
            return declare->confirmButton ? "declare " + Centre(declare->confirmButton->Object())
                                          : std::string();
        if (Settled<TrixRoundOverView>(root)) return "round over";
        UITrixPlayerHandler* seats = table.players.Get();
        UITrixPlayer* own = seats ? seats->LocalPlayer() : nullptr;
        UITrixCardLayout* hand = own ? own->trixCardLayout() : nullptr;
        if (!hand || !hand->isPlayingEnabled() || !table.pile) return {};
        const auto& scene = root.GetScene();
        std::string cards;
        for (UICardWidget* card : hand->uicards()) {
            if (!card->isEnabledForPlaying()) continue;
            // A point of the card that no other card covers.
            const Rect r = card->Transform().WorldRect();
            bool found = false;
            for (float y = r.yMax() - 10; y > r.y && !found; y -= 24)
                for (float x = r.x + 4; x < r.xMax() && !found; x += 8) {
                    Graphic* hit = EventSystem::Raycast(scene, {x, y});
                    if (hit && hit->Object().GetComponentInParent<UICardWidget>() == card) {
                        cards += " " + Point({x, y});
                        found = true;
                    }
                }
        }
        if (cards.empty()) return {};
        // A point of the pile that no card on it covers.
        const Rect p = table.pile->Transform().WorldRect();
        Vector2 pile = p.Center();
        bool found = false;
        for (float y = p.Center().y; y > p.y && !found; y -= 16)
            for (float x : {p.Center().x, p.x + 12, p.xMax() - 12}) {
                Graphic* hit = EventSystem::Raycast(scene, {x, y});
                if (hit && &hit->Object() == &table.pile->Object()) {
                    pile = {x, y};
                    found = true;
                    break;
                }
            }
        return "hand " + std::to_string(hand->uicards().size()) + " cards" + cards + " pile " + Point(pile);
    }

private:
    static bool Usable(const TrixDomainSelector::DomainButton& b) {
        return b.button && b.Interactable() && b.button->Object().ActiveInHierarchy();
    }
    std::string Point(Vector2 at) const { return WindowPoint(at, height); }
    std::string Centre(const EngineObject& o) const { return WindowCentre(o, height); }

    int height;
};

// Where the menu's friend screens are used, in window pixels, for whoever drives the window: the
// front message popup's buttons in row order, else the friends page (its mode, its controls and
// each cell's player, status and buttons), else the menu's friends button and its badge. Empty
// while what is in front is still moving in or out.
class MenuTargets {
public:
    explicit MenuTargets(int windowHeight) : height(windowHeight) {}

    std::string Of(Scene& scene) const {
        PopupView* popup = nullptr;
        for (PopupView* p : scene.FindObjectsOfType<PopupView>())
            if (p->isVisible()) popup = p;
        if (popup) {
            if (popup->isTransitioning()) return {};
            std::string out = "popup";
            if (EngineObject* row = popup->buttonsGrid.Get())
                for (std::size_t i = 0; i < row->ChildCount(); ++i)
                    if (EngineObject* b = row->GetChild(i); b->ActiveSelf() && b->GetComponent<Button>())
                        out += " " + Centre(*b);
            return out;
        }
        for (FriendsViewV2* page : scene.FindObjectsOfType<FriendsViewV2>())
            if (page->isVisible()) return page->isTransitioning() ? std::string() : Of(*page);
        auto* menu = Loomwork::Views::CurrentSceneAs<TrixMainMenuScene>();
        TrixMainMenuNavigation* bar = menu ? menu->navigation.Get() : nullptr;
        if (!bar || !menu->isVisible() || menu->isTransitioning() || !bar->friendsButton) return {};
        const NotificationBadge* badge = menu->friendsNotificationBadge.Get();
        return "buttons friends " + Centre(bar->friendsButton->Object()) + " badge " +
               std::to_string(badge && badge->Object().ActiveInHierarchy() ? badge->Count() : 0);
    }

private:
    std::string Of(FriendsViewV2& page) const {
        std::string out = "friends";
        const auto add = [&](const char* word, const auto& ref) {
            if (ref && ref->Object().ActiveInHierarchy())
                out += std::string(" ") + word + " " + Centre(ref->Object());
        };
        if (page.IsBrowseMode()) {
            out += " browse";
            add("mine", page.filterMyFriends);
            add("requests", page.filterPendingFriends);
            add("add", page.showAddFriendsMode);
        } else {
            out += " add";
            add("search", page.searchInput);
            add("go", page.searchButton);
        }
        for (FriendCellV2* cell : page.ActiveCells()) {
            const auto& f = cell->friendRecord();
            if (!f) continue;
            out += " cell " + f->userName() + " " + FriendStatusName(f->status());
            add("add", cell->addFriendButton);
            add("accept", cell->acceptFriendButton);
            add("reject", cell->rejectFriendButton);
        }
        return out;
    }
    std::string Centre(const EngineObject& o) const { return WindowCentre(o, height); }

    int height;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: oudiro [--backend URL] [--server HOST:PORT] [--data DIR] [--home DIR] [--size WxH]\n"
                 "              [--tls-ca FILE] [--udp-server-key HEX] [--udp-connection-key KEY]\n"
                 "              [--online [--venue ID]] [--auto-play] [--tour DIR [--whole-games]]\n"
                 "              [--single-player] [--menu game|tabs|tabs-season] [--chat HOST:PORT]\n"
                 "              [--screenshot FILE.png]\n"
#if defined(OUDIRO_DEV_SCENES)
                 "       oudiro --dev-scene TEMPLATE [--match-log FILE] [-botindex N] [--allow-remote] ...\n"
#endif
    );
    return 2;
}

std::optional<HostAddress> ParseHost(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    char* end = nullptr;
    const long port = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (!end || *end || port <= 0 || port > 65535) return std::nullopt;
    return HostAddress(text.substr(0, colon), static_cast<std::int32_t>(port));
}
}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a test reads the log as it comes
    ClientOptions client;
    std::string data = "data";
    std::string home;
    int width = 540, height = 960;
    bool online = false;
    std::string tourFolder;
    bool wholeGames = false;
    ClientTour* tour = nullptr;
    std::int32_t venueID = 1;
    bool singlePlayer = false;
    std::string devScene;
    std::string screenshot;
    std::optional<HostAddress> chatServer;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--backend" && hasValue) {
            client.backendUrl = argv[++i];
            if (client.backendUrl.rfind("http://", 0) != 0 && client.backendUrl.rfind("https://", 0) != 0)
                return Usage();
            if (client.backendUrl.back() != '/') client.backendUrl += '/';
        } else if (a == "--server" && hasValue) {
            client.gameServer = ParseHost(argv[++i]);
            if (!client.gameServer) return Usage();
        } else if (a == "--data" && hasValue) {
            data = argv[++i];
        } else if (a == "--home" && hasValue) {
            home = argv[++i];
        } else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
                width > 8192 || height > 8192)
                return Usage();
        } else if (a == "--tls-ca" && hasValue) {
            TransportSecurity::Current().tlsCaFile = argv[++i];
        } else if (a == "--udp-server-key" && hasValue) {
            auto key = UdpKeyFromHex(argv[++i]);
            if (!key) return Usage();
            TransportSecurity::Current().udpServerKey = *key;
        } else if (a == "--udp-connection-key" && hasValue) {
            client.udpConnectionKey = argv[++i];
        } else if (a == "--online") {
            online = true;
        } else if (a == "--venue" && hasValue) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v <= 0 || v > 1000000) return Usage();
            venueID = static_cast<std::int32_t>(v);
        } else if (a == "--tour" && hasValue) {
            tourFolder = argv[++i];
        } else if (a == "--whole-games") {
            wholeGames = true;
        } else if (a == "--auto-play") {
            FeltboxDebugPreferences::enableAutoPlay = true;
        } else if (a == "--menu" && hasValue) {
            const std::string design = argv[++i];
            if (design == "game")
                client.menuDesign = MenuDesign::Game;
            else if (design == "tabs")
                client.menuDesign = MenuDesign::Tabs;
            else if (design == "tabs-season")
                client.menuDesign = MenuDesign::TabsWithSeason;
            else
                return Usage();
        } else if (a == "--chat" && hasValue) {
            chatServer = ParseHost(argv[++i]);
            if (!chatServer) return Usage();
        } else if (a == "--single-player") {
            singlePlayer = true;
#if defined(OUDIRO_DEV_SCENES)
        } else if (a == "--dev-scene" && hasValue) {
            devScene = argv[++i];
        } else if (a == "--match-log" && hasValue) {
            ++i;  // read by the replayer's scene
        } else if (a == "-botindex" && hasValue) {
            if (!CommandLineParser::ParseInt32(argv[++i])) return Usage();
        } else if (a == "--allow-remote") {
#endif
        } else if (a == "--screenshot" && hasValue) {
            screenshot = argv[++i];
        } else {
            return Usage();
        }
    }
    SdlOptions so;
    so.title = "Oudiro";
    so.width = width;
    so.height = height;
    EngineOptions options;
    options.platform = std::make_unique<SdlPlatform>(so);
    options.clock = std::make_unique<RealClock>(60);
    options.resourceFolder = data;
    if (!home.empty()) options.dataFolder = home;
#if defined(OUDIRO_DEV_SCENES)
    // A developer scene plays games of its own: without --home they keep away from the player's
    // saved game and settings.
    if (!devScene.empty() && home.empty()) {
        options.dataFolder = std::filesystem::temp_directory_path() / "oudiro-dev-scenes";
        std::error_code ignored;
        std::filesystem::create_directories(*options.dataFolder, ignored);
    }
#endif
    SdlPlatform* window = static_cast<SdlPlatform*>(options.platform.get());
    Engine engine(std::move(options));
#if defined(OUDIRO_DEV_SCENES)
    if (!devScene.empty()) {
        // The developer scenes read their options by name.
        CommandLineParser::SetProcessArgs(argc, argv);
        try {
            return RunDevScene(engine, *window, devScene, data);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "oudiro: %s\n", e.what());
            return 1;
        }
    }
#else
    (void)window;
#endif
    client.termFolder = data + "/localization";
    bool openTable = false;
    client.onScene = [&](const std::string& scene) {
        std::printf("oudiro: scene %s\n", scene.c_str());
        if (tour) tour->OnScene(scene);
        if (singlePlayer && scene.find("MenuScene") != std::string::npos) {
            singlePlayer = false;
            openTable = true;
        }
    };
    ScopedSubscription popups = Loomwork::Popup::OnPopupViewWillShow().Add(
        [](const std::string& type) { std::printf("oudiro: popup %s\n", type.c_str()); });
    AiControllerFactory computers;
    IControllerFactory::Set(&computers);
    try {
        // Every library's types, the screens above the shell among them, before it starts.
        RegisterAllScreenTypes();
        // The setting that chooses the tab design also chooses its fourth tab's page.
        TabMenuDesign::UseSeasonPage(client.menuDesign == MenuDesign::TabsWithSeason);
        ClientApplication app(engine, client);
        if (chatServer) {
            // Before the first log-in, which connects the chat.
            ClubhallService::MakeChatService = ChatClientService::Factory();
            app.Cloud().UseClubhallService();
            app.Cloud().UseChatService(chatServer->hostName, chatServer->port);
        }
        // The player's Clubhall and the messages of its chat, for whoever watches the log: each
        // message as it comes, and those that come with a history (held from before, or sent while
        // the client was away) when newer than any printed.
        ScopedSubscription clubhallChanged, chatReceived, chatHistory;
        std::map<int32_t, int32_t> newestPrinted;  // by chat id
        if (auto* clubhalls = dynamic_cast<ClubhallService*>(app.Cloud().Clubhalls())) {
            clubhallChanged = clubhalls->OnClubhallStatusChanged().Add([](std::shared_ptr<Clubhall> c) {
                if (c)
                    std::printf("oudiro: clubhall %d\n", c->id);
                else
                    std::printf("oudiro: clubhall none\n");
            });
            if (IChatClientService* chat = clubhalls->chatService()) {
                IClubhallChannel& channel = chat->GetClubhallChannel();
                chatReceived = channel.OnChatMessageReceived().Add(
                    [&newestPrinted, ch = &channel](const ChatMessage& m) {
                        std::printf("oudiro: chat message %d from %d\n", m.id, m.senderUserID);
                        int32_t& newest = newestPrinted[ch->chatID()];
                        newest = std::max(newest, m.id);
                    });
                chatHistory = channel.OnChatHistoryReceived().Add(
                    [&newestPrinted, ch = &channel](const ChatHistory& h) {
                        int32_t& newest = newestPrinted[ch->chatID()];
                        for (const ChatMessage& m : h.messages) {
                            if (m.id <= newest) continue;
                            std::printf("oudiro: chat message %d from %d\n", m.id, m.senderUserID);
                            newest = m.id;
                        }
                    });
            }
        }
        // The store screens reach the shell's services through their seam.
        IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>());
        ShellStoreEnvironment::TabShopPage() = []() -> Loomwork::View* {
            auto* bar = MainMenuViewSelector::Find();
            return bar ? bar->ShowShopView() : nullptr;
        };
        // The server's matches open the table.
        TrixClientMatchScope& match = *app.Network().MatchScope();
        TrixGameScene::ShowTableForMatches(match);
        // The own turns and plays of a match, for whoever watches the log: the seat, the cards its
        // hand still holds, the cards its hand shows and which deal of the match it is. The mirror
        // keeps a deal's played cards in the hand (a rejoin, the open trick's), so those played
        // since the deal began are left out of the count.
        std::vector<Card> ownPlayed;
        ScopedSubscription ownDeals =
            match.OnStartDealing().Add([&ownPlayed](TrixPlayer*) { ownPlayed.clear(); });
        ScopedSubscription ownTurns =
            match.OnPlayerWillPlay().Add([&match, &ownPlayed](TrixPlayer* p, const CardBundle&) {
                if (!p || !p->isLocal()) return;
                const std::size_t held = static_cast<std::size_t>(
                    std::count_if(p->cards.begin(), p->cards.end(), [&ownPlayed](const Card& c) {
                        return std::find(ownPlayed.begin(), ownPlayed.end(), c) == ownPlayed.end();
                    }));
                std::size_t shown = 0;
                if (auto* table = Loomwork::Views::CurrentSceneAs<TrixGameScene>())
                    if (UITrixPlayerHandler* seats = table->players.Get())
                        if (UITrixPlayer* seat = seats->LocalPlayer())
                            if (UICardLayout* hand = seat->cardLayout()) shown = hand->uicards().size();
                // The king and its contracts tell one deal from the next.
                const oudiro::Kingdom& kingdom = match.Kingdom();
                std::string contracts;
                for (Domains d : kingdom.currentDomains)
                    contracts += (contracts.empty() ? "" : "+") + std::to_string(static_cast<int>(d));
                std::printf(
                    "oudiro: own turn in seat %d: %zu cards held, %zu shown; king in seat %d, contracts %s\n",
                    match.localPlayerIndex(), held, shown, kingdom.King ? kingdom.King->seatingIndex : -1,
                    contracts.empty() ? "none" : contracts.c_str());
            });
        // The style and the own seat of each game of a match as it starts.
        ScopedSubscription gameStarts = match.OnGameWillStart().Add([&match] {
            static const char* const styles[] = {"Classic", "Mixed", "Complex", "Super"};
            const int style = static_cast<int>(match.Options().GetGameStyle());
            int computers = 0;
            for (const TrixPlayer* p : match.Players()) computers += p && p->isAI();
            std::printf("oudiro: game %s%s in seat %d, %d computers\n",
                        style >= 0 && style < 4 ? styles[style] : "unknown",
                        match.Options().isTeamGame ? " teams" : "", match.localPlayerIndex(), computers);
        });
        ScopedSubscription ownPlays =
            match.OnPlayerDidPlay().Add([&ownPlayed](TrixPlayer* p, const Card& card, PlaySource) {
                if (!p || !p->isLocal()) return;
                // The table's own try and the server's word on it are one card.
                if (std::find(ownPlayed.begin(), ownPlayed.end(), card) == ownPlayed.end())
                    ownPlayed.push_back(card);
                std::printf("oudiro: own card played %s\n", card.ToString().c_str());
            });
        // The server offers a rejoin just after the matchmaker scope opens: matchmaking waits a moment
        // for it, and an offer is taken, so a restarted client goes back to its seat.
        ScopedSubscription matchmaking, rejoinOffers;
        std::optional<double> matchmakeAt;
        std::shared_ptr<ClientMatchmakerScope> matchmaker;
        if (online) {
            matchmaker = app.Network().MatchmakerScope();
            matchmaking = matchmaker->OnEnterScopeEvent.Add([&engine, &matchmakeAt, &matchmaker] {
                if (matchmaker->EnterScopeSceneAction == ClientMatchmakerScope::ScopeAction::AutoRejoinMatch)
                    return;
                matchmakeAt = engine.RealTimeSinceStartup() + 1.0;
            });
            rejoinOffers = matchmaker->OnMatchRejoinAvailable.Add([&matchmakeAt, &matchmaker](const IVenue*) {
                matchmakeAt.reset();
                std::printf("oudiro: rejoining the match\n");
                matchmaker->RejoinMatch();
            });
        }
        std::unique_ptr<ClientTour> walk;
        if (!tourFolder.empty()) {
            walk = std::make_unique<ClientTour>(engine, app, tourFolder, venueID, wholeGames);
            tour = walk.get();
        }
        if (!screenshot.empty()) std::signal(SIGUSR1, OnScreenshotSignal);
        std::optional<TableTargets> targets;
        std::optional<MenuTargets> menuTargets;
        if (std::getenv("OUDIRO_PRINT_TARGETS")) {
            targets.emplace(height);
            menuTargets.emplace(height);
        }
        std::string lastTargets, lastMenuTargets;
        while (!engine.QuitRequested()) {
            if (screenshotAsked) {
                screenshotAsked = 0;
                if (engine.Platform().RequestScreenshot(screenshot))
                    std::printf("oudiro: screenshot %s\n", screenshot.c_str());
            }
            engine.Tick();
            if (matchmakeAt && engine.RealTimeSinceStartup() >= *matchmakeAt) {
                matchmakeAt.reset();
                std::printf("oudiro: matchmaking into venue %d\n", venueID);
                matchmaker->StartMatchmaking(venueID);
            }
            if (targets && engine.FrameCount() % 6 == 0) {
                auto* table = Loomwork::Views::CurrentSceneAs<TrixGameScene>();
                std::string now = table ? targets->Of(*table) : std::string();
                if (now != lastTargets)
                    std::printf("oudiro: targets %s\n", now.empty() ? "none" : now.c_str());
                lastTargets = std::move(now);
                std::string menu = table ? std::string() : menuTargets->Of(engine.GetScene());
                if (menu != lastMenuTargets)
                    std::printf("oudiro: menu targets %s\n", menu.empty() ? "none" : menu.c_str());
                lastMenuTargets = std::move(menu);
            }
            if (openTable) {
                openTable = false;
                auto& table = dynamic_cast<TrixGameScene&>(FeltboxSceneUtility::ShowGameScene());
                table.Initializer_Classic();
            }
        }
        IStoreEnvironment::Install(nullptr);
        ShellStoreEnvironment::TabShopPage() = nullptr;
        ClubhallService::MakeChatService = nullptr;
        if (walk) {
            const int code = walk->ExitCode();
            tour = nullptr;
            return code;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "oudiro: %s\n", e.what());
        return 1;
    }
    return 0;
}
