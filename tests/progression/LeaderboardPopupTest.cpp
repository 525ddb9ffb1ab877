/*
 * Runs the leaderboard popup and the trophy image from their JSON templates on a canvas in a test
 * engine. The fixture points the global ProgressionServices hooks at its fakes and then
 * instantiates the popup, so whatever the popup asks of them is answered from test data. A test
 * fills a fake board, calls Init or switches a toggle, steps frames until the answer has arrived,
 * and reads the rows, panels and recorded calls. The hooks are shared by the whole process, so the
 * fixture resets them when it is destroyed.
 */
#include <gtest/gtest.h>

#include <map>

#include "ProgressionFakes.h"
#include "alltypes/AllTypes.h"
#include "client/ClientTypes.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "progression/LeaderboardPopup.h"
#include "progression/ProgressionServices.h"
#include "progression/ProgressionTypes.h"
#include "progression/SeasonView.h"
#include "support/ScreenTest.h"

namespace oudiro::progressiontest {
namespace {

// The user id reported as the player's own; the other rows use ids from 100 up, so none of them
// can match it by accident.
constexpr int Me = 7;

// The leaderboard template on a canvas, its services faked: boards by scope answering a frame
// later, the current season, the profile popup and analytics recorded.
class LeaderboardPopupTest : public testsupport::ScreenTest {
protected:
    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
    FakeLeaderboards service;
    FakeSeasons seasons;
    Season current = MakeSeason(4, "2026-04-01T00:00:00Z", "2026-04-30T00:00:00Z");
    std::vector<std::string> views;
    std::vector<int32_t> profiles;
    LeaderboardPopup* popup = nullptr;

    LeaderboardPopupTest() {
        RegisterAllTypes();
        RegisterClientTypes();
        RegisterProgressionTypes();
        canvas.AddComponent<Canvas>();
        engine.Resources().SetFolder(OUDIRO_TEST_DIR "/../../data");
        // Each sprite carries its path as its name, which lets the trophy test look one up again
        // with GetSprite.
        for (const char* medal :
             {"medals/place_1", "medals/place_2", "medals/place_3", "badges/shape_circle"})
            engine.Resources().AddSprite(Sprite{medal, medal});
        for (auto s : {LeaderboardScope::Friends, LeaderboardScope::Global, LeaderboardScope::Local})
            service.Board(s).answers.AnswerLater(1);
        seasons.current = current;
        ProgressionServices& services = ProgressionServices::Current();
        // The hooks capture this fixture, so they must not outlive it; the destructor's Reset
        // drops them.
        services.seasons = [this] { return &seasons; };
        services.leaderboards = [this] { return &service; };
        services.ownUserID = [] { return std::optional<int32_t>(Me); };
        services.friendIDs = [] { return std::set<int32_t>{}; };
        services.reportView = [this](const std::string& v) { views.push_back(v); };
        services.showProfile = [this](int32_t id, const std::string&) { profiles.push_back(id); };
        EngineObject* made = engine.Templates().Instantiate("ui/progression/LeaderboardPopup.json", &canvas);
        // Throws because gtest's fatal assertions return from the enclosing function and cannot be
        // used in a constructor.
        if (!made) throw std::runtime_error("no leaderboard template");
        popup = made->GetComponent<LeaderboardPopup>();
    }
    ~LeaderboardPopupTest() override { ProgressionServices::Reset(); }

    // Reads one child label from every row, in row order. A missing child and an inactive one both
    // give "-", so ten rows with hidden scores read as ten dashes.
    std::vector<std::string> Shown(const char* label) {
        std::vector<std::string> out;
        for (auto* row : popup->rows()) {
            EngineObject* o = row->Object().FindChild(label);
            out.push_back(o && o->ActiveSelf() ? o->GetComponent<Text>()->GetText() : "-");
        }
        return out;
    }
};

TEST_F(LeaderboardPopupTest, ASeasonBoardShowsTheTopTenWithMedalsOwnColourAndNoScores) {
    for (int i = 0; i < 25; ++i)
        service.Board(LeaderboardScope::Global).rows.push_back(Row(100 + i, 900 - i * 10, i + 1));
    // Takes over the fourth row with the score it already had (900 - 3 * 10 = 870), so the order
    // stays put. The own rank of 4 is what makes the popup cut the 25 rows to ten.
    service.Board(LeaderboardScope::Global).rows[3] = Row(Me, 870, 4);
    popup->Init(LeaderboardType::Season, nullptr, std::nullopt);
    // Checked before any frame is stepped, while the board's answer is still pending.
    EXPECT_TRUE(popup->loadingPanel.Get()->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return !popup->rows().empty(); }, 1));
    EXPECT_EQ(Shown("Rank"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(Shown("Score"), std::vector<std::string>(10, "-")) << "season rows show no score";
    std::vector<bool> medals;
    for (auto* row : popup->rows()) medals.push_back(row->Object().FindChild("Medal")->ActiveSelf());
    EXPECT_EQ(medals, (std::vector<bool>{true, true, true, false, false, false, false, false, false, false}));
    // Rank 2 takes the sprite at index 1, as the medal images are indexed from zero.
    EXPECT_EQ(popup->rows()[1]->rankingImage.Get()->sprite, popup->rows()[1]->topRankingImages[1]);
    EXPECT_EQ(popup->rows()[3]->cellImage.Get()->color, popup->rows()[3]->ownColor);
    EXPECT_EQ(popup->rows()[2]->cellImage.Get()->color, popup->rows()[2]->defaultColor);

    // Global again does nothing; Local reloads behind the loading panel with reused rows.
    popup->globalToggle.Get()->SetIsOn(true);
    // Selects the current scope by toggle and by direct call; the single recorded view shows that
    // neither one loaded the board again.
    popup->ChangeLeaderBoard(LeaderboardScope::Global);
    EXPECT_EQ(views, (std::vector<std::string>{"Leaderboards - Season - Global"}));
    // The rows go in before the toggle, so they are in place when the popup requests this board.
    service.Board(LeaderboardScope::Local).rows = {Row(Me, 5, 1)};
    popup->localToggle.Get()->SetIsOn(true);
    EXPECT_TRUE(popup->loadingPanel.Get()->ActiveSelf());
    // The old rows leave at once, so the wait below can end only on rows of the new board.
    EXPECT_TRUE(popup->rows().empty());
    ASSERT_TRUE(StepUntil([&] { return !popup->rows().empty(); }, 1));
    EXPECT_FALSE(popup->loadingPanel.Get()->ActiveSelf());
    EXPECT_EQ(Shown("Rank"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(views.back(), "Leaderboards - Season - Local");

    // An empty board shows the no-content panel.
    popup->friendsToggle.Get()->SetIsOn(true);
    // Waits on the panel and not on the rows, since the row list is also empty while loading. No
    // test data was put on the Friends board.
    ASSERT_TRUE(StepUntil([&] { return popup->noContentPanel.Get()->ActiveSelf(); }, 1));
    EXPECT_TRUE(popup->rows().empty());

    // A row's tap opens the row player's profile.
    popup->ChangeLeaderBoard(LeaderboardScope::Local);
    // The Local board still holds the single own row set earlier, so the first row belongs to Me.
    ASSERT_TRUE(StepUntil([&] { return !popup->rows().empty(); }, 1));
    popup->rows()[0]->button.Get()->onClick.Invoke();
    EXPECT_EQ(profiles, (std::vector<int32_t>{Me}));
}

TEST_F(LeaderboardPopupTest, AVenueBoardNeedsAVenueAndHidesTheSeasonHeader) {
    std::string reports;
    // Joins whatever the template loader reported while the fixture was built, so a failure prints
    // every report.
    for (const auto& r : engine.Templates().Reports()) reports += r.ToString() + "\n";
    EXPECT_TRUE(reports.empty()) << reports;
    // A null venue is refused with an exception when the type is Venue.
    EXPECT_THROW(popup->Init(LeaderboardType::Venue, nullptr, std::nullopt), std::invalid_argument);
    // Works on the popup although the Init above threw.
    popup->HideBackButton();
    EXPECT_FALSE(popup->seasonHeader.Get()->FindChild("Content/BackButton")->ActiveSelf());
}

// The trophy template: gold at creation, then each place's sprite and glow; None hides it.
TEST_F(LeaderboardPopupTest, TheTrophyTemplateShowsEachPlaceWithItsGlow) {
    EngineObject* made = engine.Templates().Instantiate("ui/progression/TrophyImage.json", &canvas);
    ASSERT_NE(made, nullptr);
    auto* trophy = made->GetComponent<TrophyImage>();
    ASSERT_NE(trophy, nullptr);
    // Fatal checks, because the loop below indexes both lists up to 2.
    ASSERT_EQ(trophy->trophySprites.size(), 3u);
    ASSERT_EQ(trophy->glowColors.size(), 3u);
    const struct {
        Trophy t;
        std::size_t index;
    } places[] = {{Trophy::Gold, 0}, {Trophy::Silver, 1}, {Trophy::Bronze, 2}};
    for (const auto& p : places) {
        // Adds the numeric trophy value to any failure inside the loop.
        SCOPED_TRACE(static_cast<int>(p.t));
        trophy->SetTrophy(p.t);
        EXPECT_TRUE(made->ActiveSelf());
        EXPECT_EQ(trophy->image.Get()->sprite, trophy->trophySprites[p.index]);
        EXPECT_EQ(trophy->glowImage.Get()->color, trophy->glowColors[p.index]);
    }
    EXPECT_EQ(trophy->trophySprites[1], engine.Resources().GetSprite("medals/place_2"));
    // The loop left the object active on Bronze, so the inactive state seen next comes from this
    // call.
    trophy->SetTrophy(Trophy::None);
    EXPECT_FALSE(made->ActiveSelf());
}

}  // namespace
}  // namespace oudiro::progressiontest
