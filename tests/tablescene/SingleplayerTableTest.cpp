/*
 * Runs whole single-player games on the table scene: auto-played to the end, played by taps, left
 * and resumed from the save, and watched for name plates, log records and side views. Each test
 * starts through InitializeForSingleplayer, whose first argument is the seed and whose second asks
 * for the saved game, then runs frames until the event or state it needs. The long waits have a
 * frame limit, so a stuck game fails a check instead of hanging. Auto-play and the view maker are
 * static settings that reach beyond one scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "TableSceneFixture.h"
#include "clientplatform/FeltboxDiag.h"
#include "engine/ui/ScrollRect.h"
#include "table/TrixScorePad.h"
#include "trix/rules/TrixUtility.h"

namespace oudiro::testsupport {
namespace {

TEST_F(TableSceneTest, AnAutoPlayedGameReachesItsEndWithoutAnError) {
    ASSERT_NE(scene, nullptr) << "the table template did not open";
    LogRecorder log;
    FeltboxDebugPreferences::enableAutoPlay = true;
    bool ended = false;
    ScopedSubscription end = scene->OnGameOverShown.Add([&] { ended = true; });
    scene->InitializeForSingleplayer(4242, false, true, TrixOptions());
    // The same count is expected after the automatic restart below; a restart that subscribed
    // again without dropping the old handlers would raise it.
    EXPECT_EQ(scene->SubscriptionCount(), 21u);
    session.clock.SetDeltaTime(0.1);
    // Coarse frames: one due step per dispatcher per frame still lets the game run through.
    for (int i = 0; i < 200000 && !ended; ++i) Step();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(Game().IsGameOver());
    for (const auto& line : log.lines)
        EXPECT_TRUE(line.kind != LogType::Error && line.kind != LogType::Exception) << line.text;
    EXPECT_FALSE(std::filesystem::exists(TrixGameCore::SavePath())) << "a finished game leaves no save";
    // Auto-play asks for the next game 5 s after the end.
    for (int i = 0; i < 45; ++i) Step();
    EXPECT_TRUE(Game().IsGameOver()) << "not before 5 s";
    // The 45 frames above make 4.5 s and these ten bring it to 5.5 s, so the two checks stand on
    // either side of the 5 s wait.
    for (int i = 0; i < 10; ++i) Step();
    ASSERT_FALSE(Game().IsGameOver());
    EXPECT_EQ(scene->SubscriptionCount(), 21u);
    int plays = 0;
    // Subscribed after the restart, so the plays counted belong to the second game.
    ScopedSubscription counting =
        Game().OnPlayerDidPlay().Add([&](TrixPlayer*, const Card&, PlaySource) { ++plays; });
    for (int i = 0; i < 400; ++i) Step();
    EXPECT_GT(plays, 0) << "the new game runs";
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

TEST_F(TableSceneTest, ADealIsPlayedByTapsOnTheTable) {
    ASSERT_NE(scene, nullptr);
    TrixOptions options;
    options.isDeclaringEnabled = false;  // the declaration view is not on this table
    scene->InitializeForSingleplayer(1717, false, true, options);
    // The person's contract choice, as the selector would send it.
    ScopedSubscription choose =
        Game().OnPlayerWillSelectDomains().Add([&](TrixPlayer* king, const DomainSelector& offer) {
            if (!king->isLocal()) return;
            // Copies are taken because the choice is made 0.3 s later, when this handler has
            // returned and offer may no longer exist.
            std::vector<Domains> selectable = *offer.selectableDomains;
            TrixOptions o = offer.options;
            Routine::GlobalDelay(0.3f, [this, selectable, o] {
                // ChooseDomains makes its pick inside choice, which then goes to the game as a
                // move of the local player, the source a confirmed selector also gives.
                DomainSelector choice(o, selectable);
                StubController::ChooseDomains(choice, o);
                Game().SetDomains(choice, PlaySource::LocalPlayer);
            });
        });
    int played = 0;
    ScopedSubscription count =
        Game().OnPlayerDidPlay().Add([&](TrixPlayer* p, const Card&, PlaySource source) {
            // Checking the source as well keeps a card played for the person by other means from
            // passing as a tap.
            if (p->isLocal() && source == PlaySource::LocalPlayer) ++played;
        });
    bool dealOver = false;
    ScopedSubscription end = Game().OnRoundWillEnd().Add([&] { dealOver = true; });
    session.clock.SetDeltaTime(0.05);
    for (int f = 0; f < 4000 && !dealOver; ++f) {
        UITrixCardLayout& hand = Hand();
        if (hand.isPlayingEnabled() && !hand.uicards().empty()) {
            // Finds the playable card nearest to x = 270: with cards at 100, 250 and 400 the
            // distances are 170, 20 and 130, so the one at 250 wins. If no card may be played,
            // best stays null and this frame makes no tap.
            UICardWidget* best = nullptr;
            for (UICardWidget* c : hand.uicards())
                if (c->isEnabledForPlaying() &&
                    (!best || std::abs(c->Transform().WorldPosition().x - 270) <
                                  std::abs(best->Transform().WorldPosition().x - 270)))
                    best = c;
            if (best) {
                // A tap on the card selects it; a tap on the pile plays it.
                if (!hand.HasCardSelected() || &hand.SelectedCard() != best) {
                    // Skipped when this card is already selected. The eight frames give the
                    // selection time to take effect before the pile is tapped.
                    TapAt(best->Transform().WorldPosition());
                    Step(8);
                }
                // Asked again, because the turn may have ended during those eight frames. If a tap
                // did not register, a later pass of the loop tries again while the hand may still
                // play.
                if (Hand().isPlayingEnabled())
                    TapAt(scene->pile->Transform().WorldPosition() + Vector2{0, 120});
            }
        }
        Step();
    }
    // The streamed values are worked out when the assertion fails and show where the deal stopped.
    // ActivePlayer can be null, which prints as -1.
    ASSERT_TRUE(dealOver) << played << " state " << static_cast<int>(Game().State()) << " active "
                          << (Game().ActivePlayer() ? Game().ActivePlayer()->seatingIndex : -1) << " playing "
                          << Hand().isPlayingEnabled() << " cards " << Hand().uicards().size() << " enabled "
                          << std::count_if(Hand().uicards().begin(), Hand().uicards().end(),
                                           [](UICardWidget* c) { return c->isEnabledForPlaying(); })
                          << " selected " << Hand().HasCardSelected() << " selection "
                          << Hand().isSelectionEnabled << " cb " << static_cast<bool>(Hand().OnCardPlayed);
    EXPECT_GT(played, 0) << "the person's cards went through taps";
}

TEST_F(TableSceneTest, AGameLeftMidTrickIsKeptAndResumedFromItsFile) {
    ASSERT_NE(scene, nullptr);
    FeltboxDebugPreferences::enableAutoPlay = true;
    TrixOptions options;
    options.isDeclaringEnabled = false;
    scene->InitializeForSingleplayer(2024, false, true, options);
    session.clock.SetDeltaTime(0.05);
    // Two cards on an open trick outside the Trix contract give the resumed game both a trick
    // index and a card order to match.
    auto midTrick = [&] {
        return !Game().IsTrixGame() && Game().State() == GameStates::Playing &&
               Game().CurrentEat().cards.size() == 2;
    };
    for (int f = 0; f < 20000 && !midTrick(); ++f) Step();
    ASSERT_TRUE(midTrick());
    // Copied by value, because the first table is destroyed before the comparison.
    const std::vector<Card> open = Game().CurrentEat().cards;
    const int trick = Game().CurrentTrickIndex();
    FeltboxDebugPreferences::enableAutoPlay = false;
    scene->LeaveGameImmediately();
    ASSERT_TRUE(std::filesystem::exists(TrixGameCore::SavePath())) << "an unfinished game is kept";
    root->Destroy();
    Step();

    root = engine.Templates().Instantiate("ui/tablescene/TrixGameScene.json");
    scene = root->GetComponent<TrixGameScene>();
    // Seed 0 and default options differ from the first game's 2024 and disabled declaring, so a
    // matching trick has to come from the save file.
    scene->InitializeForSingleplayer(0, true, true, TrixOptions());
    EXPECT_EQ(Game().CurrentTrickIndex(), trick);
    EXPECT_EQ(Game().CurrentEat().cards, open);
    UICardWidget* last = scene->pile->LastUICard();
    ASSERT_NE(last, nullptr) << "the open trick is on the pile again";
    EXPECT_EQ(*last->card, open.back());
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

// Every seat's name plate carries its player's name, the computer characters' too, and stays
// drawn once the deal is on the table; each computer character speaks with its catalogue's voice.
TEST_F(TableSceneTest, EverySeatShowsItsPlayersName) {
    ASSERT_NE(scene, nullptr);
    scene->InitializeForSingleplayer(2468, false, true, TrixOptions());
    session.clock.SetDeltaTime(0.1);
    Step(30);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        UITrixPlayer& seat = *(*scene->players.Get())[s];
        ASSERT_NE(seat.player, nullptr);
        EXPECT_FALSE(seat.player->name.empty());
        Text* label = seat.nameLabel.Get();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), seat.player->name);
        EXPECT_TRUE(label->Object().ActiveInHierarchy());
        if (!seat.player->isLocal()) {
            EXPECT_NE(scene->SeatVoice(s), nullptr);
        }
        // Drawn after every seat, so no seat's plate or cards cover it.
        EngineObject& holder = *label->Object().Parent();
        // Sibling indexes can be compared under the same parent alone, so seats elsewhere are
        // passed over. The loop includes seat s itself: a plate must come after its own seat too.
        for (int other = 0; other < 4; ++other) {
            EngineObject& o = (*scene->players.Get())[other]->Object();
            if (o.Parent() == holder.Parent()) {
                EXPECT_GT(holder.GetSiblingIndex(), o.GetSiblingIndex()) << other;
            }
        }
    }
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

// The game records of the diagnostics log, each [type 3][float time][event] and its extra
// bytes: a new game with its seed, the local player's place at the end, the exit.
TEST_F(TableSceneTest, TheDiagnosticsLogRecordsTheGamesStartItsFinishPlaceAndTheExit) {
    ASSERT_NE(scene, nullptr);
    FeltboxDiag::Initialize("1");
    FeltboxDiag::EnableVerboseLogging = false;
    FeltboxDebugPreferences::enableAutoPlay = true;
    bool ended = false;
    ScopedSubscription end = scene->OnGameOverShown.Add([&] { ended = true; });
    scene->InitializeForSingleplayer(4242, false, true, TrixOptions());
    session.clock.SetDeltaTime(0.1);
    for (int i = 0; i < 200000 && !ended; ++i) Step();
    ASSERT_TRUE(ended);
    // Worked out before leaving, while the table still has the finished game, to compare with the
    // byte in the log.
    const int place = TrixUtility::GetLocalPlayerFinishPlace(Game().players(), Game().Options());
    scene->LeaveGameImmediately();
    Step();
    // Closed before the file is read, so that buffered records have reached it.
    FeltboxDiag::CloseWriter();

    std::ifstream in(FeltboxDiag::GetDiagFilePath(false), std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The events of type Game in order, with the byte that follows each.
    std::vector<std::pair<int, std::vector<std::uint8_t>>> games;
    // Tries each offset in turn. For a record at i the time fills i + 1 to i + 4 and the event is
    // at i + 5, so a 3 with a number from 0 to 5 five bytes later is taken as a game record.
    for (std::size_t i = 0; i + 5 < b.size(); ++i)
        if (b[i] == 3 && b[i + 5] <= 5) {
            // Keeps up to four bytes after the event, i + 6 to i + 9, and fewer when the file ends
            // sooner.
            const std::size_t rest = std::min<std::size_t>(b.size(), i + 10);
            games.emplace_back(b[i + 5],
                               std::vector<std::uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(i + 6),
                                                         b.begin() + static_cast<std::ptrdiff_t>(rest)));
        }
    // Gives the first record of an event, or end() if there is none. As games keeps the file's
    // order, comparing two of these iterators compares when the records were written.
    auto find = [&](int event) {
        return std::find_if(games.begin(), games.end(), [&](const auto& g) { return g.first == event; });
    };
    const auto started = find(1);
    ASSERT_NE(started, games.end()) << "SingleNew";
    ASSERT_GE(started->second.size(), 4u);
    // The seed is stored low byte first: 4242 = 146 + 16 * 256, so the bytes are 146, 16, 0, 0.
    EXPECT_EQ(
        started->second[0] | started->second[1] << 8 | started->second[2] << 16 | started->second[3] << 24,
        4242);
    const auto finished = find(5);
    ASSERT_NE(finished, games.end()) << "Finished";
    ASSERT_GE(place, 1);
    EXPECT_EQ(finished->second.at(0), place);
    EXPECT_GT(finished, started);
    const auto exited = find(4);
    ASSERT_NE(exited, games.end()) << "Exited";
    EXPECT_GT(exited, finished);
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

// The volume and missions buttons toggle the views the program installs, one side view at a
// time; single player has no missions button.
TEST_F(TableSceneTest, TheVolumeButtonTogglesTheInstalledSideView) {
    ASSERT_NE(scene, nullptr);
    int made = 0;
    // Returns a TrixScorePad created as a sub-view of the table, and counts its calls in made to
    // show that one tap asks for one view.
    TrixGameScene::volumeSettingsMaker = [&](TrixGameScene& table) -> Loomwork::View* {
        ++made;
        return &table.PreCacheSubView<TrixScorePad>();
    };
    scene->InitializeForSingleplayer(99, false, true, TrixOptions());
    Step(3);
    EXPECT_FALSE(scene->missionsButton->Object().ActiveSelf());
    const std::string button = scene->volumeButton->Object().Path();
    Tap(button);
    Step(3);
    ASSERT_EQ(made, 1);
    Loomwork::View* open = scene->currentUnimportantView();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(scene->closePanelsButton->Object().ActiveSelf());
    Tap(button);
    Step(30);
    EXPECT_EQ(scene->currentUnimportantView(), nullptr);
    // The pointer is still read after closing, so closing has to hide the view and not destroy it.
    EXPECT_FALSE(open->isVisible());
    // The maker is static and refers to the local made, so it must not outlast this test. Clearing
    // it also sets up the last check, where the menu is opened with no maker in place.
    TrixGameScene::volumeSettingsMaker = nullptr;
    scene->OnInGameMenu();
    EXPECT_EQ(scene->currentUnimportantView(), nullptr) << "nothing installed, nothing shown";
}

}  // namespace
}  // namespace oudiro::testsupport
