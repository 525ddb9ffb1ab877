// The client's table in an online match on loopback: the stand-in backend, the real game server
// with the Trix matches, three load-test bots and the client's program composition on one
// headless engine, the person's seat played by the developer auto-play switch.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../netclient/NetClientTestSupport.h"
#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "client/ClientApplication.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/LoadingOverlay.h"
#include "client/MainMenuScene.h"
#include "client/ShellFacades.h"
#include "engine/HeadlessPlatform.h"
#include "engine/ScreenMetrics.h"
#include "support/DrawQuery.h"
#include "support/ScreenTest.h"
#include "tablescene/TrixGameScene.h"
#include "trixbots/TrixBots.h"
#include "trixmatch/TrixServerLauncher.h"
#include "views/Views.h"

namespace oudiro::clienttest {
namespace {

using Loomwork::Views;
using testsupport::DrawQuery;

// Runs server, bots and client in one process and drives them from the test's own frame loop.
class OnlineTableLoopbackTest : public NetClientFixture {
protected:
    // The global state is reset before the server starts, and the computer players are registered
    // by then too, so a match can find them as soon as it needs one.
    void SetUp() override {
        NetClientFixture::SetUp();
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState("online-table-loopback");
        session.Platform().SetScreen(ScreenMetrics::Of(540, 960));
        IControllerFactory::Set(&computerPlayers);
        // Keeps the base fixture's launcher setup and calls it first, then adds the Trix matches
        // on top. It is captured by value because configureLauncher itself is overwritten on the
        // next line.
        auto withVenues = configureLauncher;
        configureLauncher = [this, withVenues](FeltboxServerLauncher& l) {
            withVenues(l);
            trix = std::make_unique<TrixServerLauncher>(l);
            // Zeroed before Install, so the matches start with the short timers.
            trix->sharedServices.timers.ZeroOutTimers();
            trix->Install();
        };
        // Comes last, since the configuration above has to be in place when the launcher is set
        // up.
        StartServer();
    }
    // The clients go first, bots and then the application, while the server they are connected to
    // still exists. The base fixture is torn down next, then the launcher and the Trix part
    // installed in it. The factory is unset at the end, when nothing is left that may ask it for a
    // computer player.
    void TearDown() override {
        bots.reset();
        app.reset();
        FeltboxDebugPreferences::enableAutoPlay = false;
        testsupport::ResetScreenSingletons();
        LoadingOverlay::Reset();
        NetClientFixture::TearDown();
        launcher.reset();
        trix.reset();
        IControllerFactory::Set(nullptr);
    }

    // Valid only once the server runs, because it reads the backend's address and the port. The
    // bots use the same version and connection key as the server expects, and they answer without
    // play delays so that a whole match stays short.
    BotSettings Settings() {
        BotSettings settings;
        settings.backendUrl = backend->BaseUrl();
        settings.server = HostAddress("127.0.0.1", port);
        settings.password = "bots-test-password";
        settings.clientVersion = Version();
        settings.udpConnectionKey = UdpKey;
        settings.voteDelay = 0.1f;
        settings.playTimers.ZeroOutTimers();
        return settings;
    }
    // Results posted to the backend for a user.
    int PostedResults(std::int64_t userID) {
        int n = 0;
        for (const auto& r : backend->RecordedRequests()) {
            if (r.path != "api/trix/end-game/") continue;
            Json results = Json::parse(r.body, nullptr, false).value("match_result", Json());
            // The results may arrive as a string that holds JSON of its own, so that string is
            // parsed once more before the entries are read.
            if (results.is_string()) results = Json::parse(results.get<std::string>(), nullptr, false);
            for (const auto& result : results)
                if (result.value("user_id", std::int64_t(0)) == userID) ++n;
        }
        return n;
    }

    AiControllerFactory computerPlayers;
    std::unique_ptr<TrixServerLauncher> trix;
    std::unique_ptr<TrixBots> bots;
    std::unique_ptr<ClientApplication> app;
};

// With the server's pauses at 0.1 s the server asks for a card while the deal still lands in the
// hand; the failure message lists the hand and the offer of a turn that timed out.
TEST_F(OnlineTableLoopbackTest, TheTablePlaysAMatchAgainstThreeBotsToTheGameOver) {
    servertest::Player layla = NewPlayer("rasha");
    Preferences& p = Preferences::Instance();
    // With the stored token and id the client signs in by itself and reaches the main menu without
    // any input.
    p.autoLogin = true;
    p.cloudToken = layla.token;
    p.lastUserID = layla.id;
    // Zero lies below the volume at which the table plays voices.
    p.voicesVolume = 0;
    FeltboxDebugPreferences::enableAutoPlay = true;

    ClientOptions options;
    options.backendUrl = backend->BaseUrl();
    options.gameServer = HostAddress("127.0.0.1", port);
    options.udpConnectionKey = UdpKey;
    options.facades = std::make_shared<NullShellFacades>();
    RegisterAllScreenTypes();
    app = std::make_unique<ClientApplication>(session.engine, options);
    TrixClientMatchScope& match = *app->Network().MatchScope();
    // Everything is zeroed first and the one pause that is needed set afterwards; the other way
    // round it would be wiped out again.
    match.playTimers.ZeroOutTimers();
    // The table deals in 0.3 s and more: the mirror holds the server's next signals for as long,
    // as the shipped pause after dealing (2 s) does.
    match.playTimers.delayAfterDealing = 1.0f;
    // Set up before matchmaking starts, so the table is already tied to the match scope when a
    // match begins.
    TrixGameScene::ShowTableForMatches(match);
    ASSERT_TRUE(FramesUntil([] { return Views::IsCurrentSceneOfType<MainMenuScene>(); }));
    std::vector<std::string> happened;
    // Holds the last request to the local player, and the handlers below append to it when it is
    // answered. A timeout entry that ends without such a word names a request left unanswered.
    std::string lastAsk;
    // Declared after the strings its handlers write to, so the subscriptions end before those
    // strings are destroyed.
    std::vector<ScopedSubscription> watch;
    watch.emplace_back(match.OnPlayerEnteredTimeout.Add([&](TrixClientMatchScope& m, TrixPlayer* p) {
        if (p && p->seatingIndex == m.localPlayerIndex())
            happened.push_back("timed out in deal " + std::to_string(m.CurrentGameIndex()) + " after " +
                               lastAsk);
    }));
    watch.emplace_back(match.OnPlayerWillPlay().Add([&](TrixPlayer* p, const CardBundle& c) {
        std::string detail;
        // The table may not be the current scene yet when a turn begins; the note then holds only
        // the number of offered cards and the trick.
        if (auto* t = Views::CurrentSceneAs<TrixGameScene>()) {
            UITrixCardLayout* h = (*t->players.Get())[match.localPlayerIndex()]->trixCardLayout();
            detail = " hand";
            for (UICardWidget* v : h->uicards())
                detail += " " + (v->card ? v->card->ToString() : std::string("?"));
            detail += " offered";
            for (const Card& k : c) detail += " " + k.ToString();
            // A play that was tried but is still pending tells a card stuck on its way from one
            // never chosen.
            detail += t->attemptedPlay ? " pending " + t->attemptedPlay->ToString() : std::string();
        }
        // The detail is put together for every player's turn but kept only for the local one.
        if (p && p->isLocal())
            lastAsk = detail + " play of " + std::to_string(c.size()) + " in trick " +
                      std::to_string(match.CurrentTrickIndex()) + (match.IsTrixGame() ? " trix" : "");
    }));
    watch.emplace_back(match.OnPlayerWillSelectDomains().Add([&](TrixPlayer* p, const DomainSelector&) {
        if (p && p->isLocal()) lastAsk = "contract";
    }));
    watch.emplace_back(match.OnPlayersWillDeclare().Add([&] { lastAsk = "declare"; }));
    watch.emplace_back(match.OnPlayerDidPlay().Add([&](TrixPlayer* p, const Card&, PlaySource) {
        if (p && p->isLocal()) lastAsk += " played";
    }));
    watch.emplace_back(match.OnPlayerDidSelectDomains().Add(
        [&](TrixPlayer*, const std::vector<Domains>&, PlaySource) { lastAsk += " chosen"; }));
    watch.emplace_back(match.OnPlayerDidDeclare().Add([&](const DeclareParams& d, PlaySource) {
        if (d.declarer && d.declarer->isLocal()) lastAsk += " declared";
    }));
    watch.emplace_back(match.OnLocalPlayerKicked.Add([&] { happened.push_back("kicked"); }));
    watch.emplace_back(match.OnExitScopeEvent.Add([&] { happened.push_back("left the match"); }));
    watch.emplace_back(app->Network().OnDisconnected.Add(
        [&](std::uint8_t r) { happened.push_back("disconnected " + std::to_string(r)); }));

    // The client enters the queue first and the three bots after it, which together fill the four
    // seats.
    app->Network().MatchmakerScope()->StartMatchmaking(1);
    bots = std::make_unique<TrixBots>(Settings());
    bots->AddNewBots(3);

    // Every frame: no card face under another seat's hand.
    int gameOvers = 0;
    TrixGameScene* table = nullptr;
    ScopedSubscription over;
    std::vector<std::string> remoteHands;
    bool leaked = false;
    std::string leak;
    DrawQuery draws;
    std::uint64_t frame = 0;
    const bool ended = FramesUntil(
        [&] {
            // The bots have no loop of their own here; they move only when updated, so this must
            // run in every frame.
            bots->Update();
            auto* scene = Views::CurrentSceneAs<TrixGameScene>();
            // Runs once for each new table scene. Assigning to over drops the subscription to the
            // earlier table, and the paths are gathered anew because they belong to the new scene.
            if (scene && scene != table) {
                table = scene;
                over = table->OnGameOverShown.Add([&] { ++gameOvers; });
                remoteHands.clear();
                // Takes the three seats after the local one: for a local index of 2 these are 3, 0
                // and 1.
                for (int s = 1; s < 4; ++s)
                    if (UITrixPlayer* seat = (*table->players.Get())[(match.localPlayerIndex() + s) % 4])
                        remoteHands.push_back(seat->cardsRect->Path());
            }
            if (table && !leaked) {
                draws.Clear();
                // Looks at what was really drawn in the last frame, so a face that shows for a
                // single frame is caught as well.
                draws.Take(session.Platform().LastFrame(), ++frame, session.engine.GetScene());
                for (const std::string& hand : remoteHands) {
                    // Only the sprites of the two face sets count, so a card back drawn in the
                    // same hand is no hit.
                    const auto faces =
                        draws.Where(DrawQuery::Under(hand) && (DrawQuery::SpritePrefix("cards/classic/") ||
                                                               DrawQuery::SpritePrefix("cards/modern/")));
                    if (!faces.empty()) {
                        // The first finding is kept and the search ends there, while the match
                        // plays on to its end.
                        leaked = true;
                        leak = faces.front().sprite + " at " + faces.front().path;
                    }
                }
            }
            // The game over panel ends the wait, not the handler's state, so a match that finishes
            // without showing it fails here.
            return gameOvers > 0;
        },
        // A whole match of thirteen deals: about 20 s here, near 50 s in a sanitizer build under load;
        // the budget only bounds a failure.
        2 * testsupport::LoopbackWaitMs);
    ASSERT_TRUE(ended) << bots->ProgressLine() << "; table " << (table ? "shown" : "not shown") << ", scene "
                       << (Views::currentScene() ? Views::currentScene()->Object().Name()
                                                 : std::string("none"))
                       << ", match " << (match.IsActive() ? "active" : "inactive") << ", deal "
                       << match.CurrentGameIndex() << ", trick " << match.CurrentTrickIndex() << "; "
                       << ::testing::PrintToString(happened);
    EXPECT_FALSE(leaked) << leak;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->gameType(), GameType::Multiplayer);
    EXPECT_TRUE(table->trixGameHandler() && table->trixGameHandler()->IsGameOver());
    // The post may reach the backend after the panel is shown, so it is waited for separately.
    ASSERT_TRUE(FramesUntil([&] { return PostedResults(layla.id) > 0; }));
    // Gives a second post or a second game over time to turn up before both are checked to have
    // happened exactly once.
    Frames(120);
    EXPECT_EQ(PostedResults(layla.id), 1) << "the match's rewards posted once";
    EXPECT_EQ(gameOvers, 1);
}

}  // namespace
}  // namespace oudiro::clienttest
