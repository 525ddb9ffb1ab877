/*
 * Puts the reward grid, the reward cell and the season-ended popup together from engine objects in
 * code, then checks which children are active and what their labels say. SeasonScreensTest
 * supplies the canvas and the grid builder. SeasonEndedRewardsTest adds a popup with a template
 * item, from which PopulateRewards makes one item per reward. The widgets refer to each other
 * through weak pointers, while the objects themselves belong to the scene.
 */
#include <gtest/gtest.h>

#include "ProgressionFakes.h"
#include "alltypes/AllTypes.h"
#include "appservices/TextUtility.h"
#include "client/ClientTypes.h"
#include "engine/ui/Canvas.h"
#include "progression/ProgressionServices.h"
#include "progression/ProgressionTypes.h"
#include "progression/SeasonEndedPopup.h"
#include "progression/SeasonInfoPopup.h"
#include "progression/SeasonView.h"
#include "support/ScreenTest.h"

namespace oudiro::progressiontest {
namespace {

// Season screens' parts put together in code on a canvas.
class SeasonScreensTest : public testsupport::ScreenTest {
protected:
    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");

    SeasonScreensTest() {
        // The constructor runs anew for each test, so registering the types has to bear being
        // repeated within one process.
        RegisterAllTypes();
        RegisterClientTypes();
        RegisterProgressionTypes();
        canvas.AddComponent<Canvas>();
    }
    // The services are reached through a static, so a source set by one test would otherwise still
    // be there for the next.
    ~SeasonScreensTest() override { ProgressionServices::Reset(); }

    EngineObject& Child(EngineObject& parent, const std::string& name) {
        return engine.GetScene().CreateObject(name, &parent);
    }
    // Coins, a separator, gems, a separator, cards and a separator, then a character.
    RewardGrid MakeGrid(EngineObject& parent) {
        RewardGrid grid;
        EngineObject& row = Child(parent, "Grid");
        grid.rewardGrid = MakeWeak(&row);
        // Creation order matters: Visible lists the children in this order, and a separator's
        // visibility depends on its neighbours.
        auto element = [&](const std::string& name) -> EngineObject& { return Child(row, name); };
        EngineObject& coins = element("Coins");
        grid.coinReward.root = MakeWeak(&coins);
        grid.coinReward.valueLabel = MakeWeak(&coins.AddComponent<Text>());
        element("Separator");
        EngineObject& gems = element("Gems");
        grid.gemReward.root = MakeWeak(&gems);
        grid.gemReward.valueLabel = MakeWeak(&gems.AddComponent<Text>());
        element("Separator");
        // Cards and the character get a root but no value label, unlike coins and gems.
        grid.cardsReward.root = MakeWeak(&element("Cards"));
        element("Separator");
        grid.characterReward.root = MakeWeak(&element("Character"));
        return grid;
    }
    // Reads each child's own active flag, so a hidden row can still list names here. The tests
    // check the row itself separately.
    static std::string Visible(const EngineObject& row) {
        std::string out;
        for (std::size_t i = 0; i < row.ChildCount(); ++i)
            if (row.GetChild(i)->ActiveSelf()) out += (out.empty() ? "" : ",") + row.GetChild(i)->Name();
        return out;
    }
};

TEST_F(SeasonScreensTest, ARewardGridShowsItsElementsWithSeparatorsOnlyBetweenThem) {
    RewardGrid grid = MakeGrid(canvas);
    EngineObject& row = *grid.rewardGrid.Get();
    // With no coins and no product, gems stand alone and all three separators have to go.
    SeasonReward gems = Band(1, 4, 0, 5);
    grid.Set(&gems);
    EXPECT_EQ(Visible(row), "Gems");
    EXPECT_EQ(grid.gemReward.valueLabel.Get()->GetText(), "5");

    SeasonReward all = Band(1, 4, 10, 5);
    all.product = std::make_shared<Product>();
    // The product's type picks the slot: a card back shows Cards, a character shows Character.
    all.product->type(ItemType::CardBack);
    grid.Set(&all);
    EXPECT_EQ(Visible(row), "Coins,Separator,Gems,Separator,Cards");

    // The same reward is changed in place and set again, so Set must also switch off the Cards
    // slot it showed before.
    all.product->type(ItemType::Character);
    grid.Set(&all);
    EXPECT_EQ(Visible(row), "Coins,Separator,Gems,Separator,Character");

    grid.Set(nullptr);
    EXPECT_FALSE(row.ActiveSelf());
    SeasonReward none = Band(1, 4);
    grid.Set(&none);
    EXPECT_FALSE(row.ActiveSelf()) << "a band without rewards hides its grid";
}

TEST_F(SeasonScreensTest, ARewardCellShowsItsBandAndOwnColour) {
    EngineObject& object = Child(canvas, "Cell");
    auto& cell = object.AddComponent<SeasonRewardCell>();
    cell.rankNumber = MakeWeak(&Child(object, "Rank").AddComponent<Text>());
    cell.goldenCardRangeLabel = MakeWeak(&Child(object, "Range").AddComponent<Text>());
    cell.cellImage = MakeWeak(&object.AddComponent<Image>());
    cell.ownColor = Color{1, 0.8f, 0.2f, 1};
    cell.rewards = MakeGrid(object);
    RankStructureVersion ranks;
    // Level 14 is needed although the band ends at 13: its score of 130 gives the label's upper
    // end, 129.
    for (int level = 1; level <= 14; ++level) {
        SeasonRank r;
        r.rankLevel = level;
        r.rankScore = (level - 1) * 10;
        ranks.ranks.push_back(r);
    }
    SeasonReward band = Band(10, 13, 100);
    // Level 13 is the band's upper bound, which counts as own here, while the season-ended popup
    // leaves that bound out.
    cell.Set(band, &ranks, 13);
    EXPECT_EQ(cell.rankNumber.Get()->GetText(), "10");
    EXPECT_EQ(cell.goldenCardRangeLabel.Get()->GetText(), "90 - 129");
    EXPECT_TRUE(cell.isOwn) << "the upper bound is the player's own band too";
    EXPECT_EQ(cell.cellImage.Get()->color, cell.ownColor);
}

// The season-ended popup's reward items, made on its grid from the band of the ended rank.
class SeasonEndedRewardsTest : public SeasonScreensTest {
protected:
    SeasonEndedPopup* popup = nullptr;
    EngineObject* grid = nullptr;

    SeasonEndedRewardsTest() {
        EngineObject& object = Child(canvas, "SeasonEndedPopup");
        object.SetActive(false);  // fields first, then the creation step
        popup = &object.AddComponent<SeasonEndedPopup>();
        grid = &Child(object, "Rewards");
        // Items are copied from this cell, so it needs both components that Items() reads. The
        // word "template" would turn up in the results if a copy were left unfilled.
        EngineObject& cell = Child(*grid, "Item");
        cell.AddComponent<Text>().SetText("template");
        cell.AddComponent<CanvasGroup>();
        popup->rewardsGrid = MakeWeak(grid);
        popup->rewardsCell = MakeWeak(&cell);
        object.SetActive(true);
    }
    // Also checks that each item starts transparent, so every test that lists the items covers
    // that too.
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        for (EngineObject* item : popup->RewardItems()) {
            EXPECT_EQ(item->GetComponent<CanvasGroup>()->alpha, 0) << "made transparent for the reveal";
            out.push_back(item->GetComponent<Text>()->GetText());
        }
        return out;
    }
    Season EndedWith(std::vector<SeasonReward> rewards) {
        Season s = MakeSeason(3, "2026-03-01T00:00:00Z", "2026-03-31T00:00:00Z");
        s.rewards(std::move(rewards));
        return s;
    }
};

TEST_F(SeasonEndedRewardsTest, ItemsOfTheBandFromInclusiveToExclusive) {
    RankInfo rank;
    rank.rankLevel = 5;
    rank.seasonID = 3;
    // Set before Init, so the popup finds no season service and the rewards come solely from the
    // PopulateRewards call below.
    ProgressionServices::Current().seasons = [] { return nullptr; };
    popup->Init(rank, std::nullopt);
    // Level 5 is outside the first band, whose upper bound is exclusive, and opens the second: 100
    // coins, then 10 gems.
    popup->PopulateRewards(EndedWith({Band(1, 5, 50), Band(5, 10, 100, 10)}));
    EXPECT_EQ(Items(),
              (std::vector<std::string>{TextUtility::MakeCoinAmount(100), TextUtility::MakeGemAmount(10)}));
}

TEST_F(SeasonEndedRewardsTest, NoItemAtTheExclusiveUpperBoundAndACardBackItsTag) {
    RankInfo rank;
    rank.rankLevel = 10;
    ProgressionServices::Current().seasons = [] { return nullptr; };
    popup->Init(rank, std::nullopt);
    // Level 10 is the exclusive upper bound of the last band, so no band matches.
    popup->PopulateRewards(EndedWith({Band(1, 5, 50), Band(5, 10, 100, 10)}));
    EXPECT_TRUE(Items().empty());

    SeasonReward card = Band(10, 12);
    card.product = std::make_shared<Product>();
    card.product->type(ItemType::CardBack);
    card.product->name = "Nile";
    // The popup keeps the rank from Init, and level 10 is now a lower bound. The band has no coins
    // or gems, so the card tag is the single item.
    popup->PopulateRewards(EndedWith({card}));
    EXPECT_EQ(Items(), (std::vector<std::string>{TextUtility::MakeCardTag("Nile")}));
}

}  // namespace
}  // namespace oudiro::progressiontest
