/*
 * Checks the card deck as a pool of widgets: cards are made on demand, handed out, taken back and
 * reset, and the results are read from the active and pooled lists. The lists are not mirror
 * images, since a returned card stays on the active one until a reset. Later tests cover the shiny
 * variant, whose cards share a material and an animator held by the game assets, and the choice of
 * a card's face from a stored design number.
 */
#include <gtest/gtest.h>

#include "appservices/Preferences.h"
#include "engine/assets/AssetCache.h"
#include "table/CardTableFixture.h"
#include "table/GameAssets.h"
#include "table/TableTypes.h"
#include "widgets/ShineMaterial.h"

namespace oudiro::testsupport {

namespace {

using UIDeckTest = CardTableTest;

TEST_F(UIDeckTest, ThePoolIsFirstInFirstOutAndGrowsOnDemand) {
    std::vector<UICardWidget*> first;
    for (int i = 0; i < 53; ++i) first.push_back(&deck->GetUICard());
    EXPECT_EQ(first[52]->Object().Name(), "UICard");
    EXPECT_EQ(first[52]->Object().Parent(), deckObject);
    EXPECT_EQ(deck->ActiveCards().size(), 53u);
    // Returned as 2, 0, 2: the reuses below must come back in that order, so the repeated return
    // may neither add an entry nor move card 2 behind card 0.
    deck->ReturnUICard(*first[2]);
    deck->ReturnUICard(*first[0]);
    deck->ReturnUICard(*first[2]);  // already pooled: listed once
    EXPECT_EQ(deck->PooledCards().size(), 2u);
    EXPECT_EQ(&deck->GetUICard(), first[2]) << "the oldest idle card first";
    EXPECT_EQ(&deck->GetUICard(), first[0]);
    // 53 new cards plus two reuses: a return does not strike a card off the active list, so cards
    // 0 and 2 stand there twice. The reset has to skip the repeats, or the pool would end with 55
    // entries.
    EXPECT_EQ(deck->ActiveCards().size(), 55u) << "a card handed out twice is listed twice";
    deck->ResetAllCards();
    EXPECT_TRUE(deck->ActiveCards().empty());
    EXPECT_EQ(deck->PooledCards().size(), 53u) << "each card pooled exactly once";
}

TEST_F(UIDeckTest, AHandedOutCardStartsAtTheOriginWithNoSizeAndFindsByValue) {
    UICardWidget& c = deck->GetUICard({321, 123}, C(CardRank::Ace, CardSuit::Hearts));
    EXPECT_EQ(c.Transform().WorldPosition(), (Vector2{321, 123}));
    EXPECT_EQ(c.Transform().sizeDelta, (Vector2{0, 0}));
    EXPECT_EQ(deck->FindUICard(CardRank::Ace, CardSuit::Hearts), &c);
    EXPECT_EQ(deck->FindUICard(CardRank::Ace, CardSuit::Spades), nullptr);
    // A reused card without a value keeps its former one.
    deck->ReturnUICard(c);
    EXPECT_EQ(deck->GetUICard().card, C(CardRank::Ace, CardSuit::Hearts));
}

TEST_F(UIDeckTest, CardsDestroyedWithTheirHandArePassedOver) {
    MakeHand();
    Deal({C(CardRank::Num2, CardSuit::Hearts), C(CardRank::Num3, CardSuit::Hearts)});
    // This card is pooled again while the active list still names it. After the hand is destroyed,
    // the reset must drop the two dealt cards and not pool this one a second time, which leaves
    // one entry.
    UICardWidget& idle = deck->GetUICard();
    deck->ReturnUICard(idle);
    handArea->Destroy();  // the two dealt cards go with it
    Step();
    EXPECT_EQ(deck->FindUICard(CardRank::Num2, CardSuit::Hearts), nullptr);
    deck->ResetAllCards();
    EXPECT_TRUE(deck->ActiveCards().empty());
    EXPECT_EQ(deck->PooledCards().size(), 1u);
    hand.reset();  // its cards are gone: nothing to deregister
    EXPECT_EQ(&deck->GetUICard(), &idle);
    EXPECT_NE(&deck->GetUICard(), &idle) << "a new card once the pool is empty";
}

TEST_F(UIDeckTest, AShinyCardShinesOnlyFaceUpAndLosesItInThePool) {
    auto& shiny = engine.GetScene().CreateObject("ShinyDeck", canvas).AddComponent<UIShinyDeck>();
    UIShinyCard& c = shiny.GetUICard();
    // Enabled and visible are separate states: the shiner can be switched on while the back shows,
    // and each flip then decides whether the shine is seen.
    c.EnableShiner(true);
    EXPECT_FALSE(c.isShinynessVisible()) << "face down";
    c.FlipImmediately(true);
    EXPECT_TRUE(c.isShinynessVisible());
    c.FlipImmediately(false);
    EXPECT_FALSE(c.isShinynessVisible());
    // Face up again first, so that the loss of the shine can come from the return alone.
    c.FlipImmediately(true);
    shiny.ReturnUICard(c);
    EXPECT_FALSE(c.isShinynessEnabled());
    EXPECT_FALSE(c.isShinynessVisible());
}

TEST_F(UIDeckTest, TheStoredDesignNumberWrapsOverTheDesigns) {
    Sprite a, b;
    auto& assets = engine.GetScene().CreateObject("Assets").AddComponent<GameAssets>();
    for (const Sprite* s : {&a, &b}) {
        auto& design = engine.GetScene().CreateObject("Design").AddComponent<UIDeckConfig>();
        design.cardDictionary = {{CardRank::King, CardSuit::Clubs, s}};
        assets.deckConfigs.push_back(MakeWeak(&design));
    }
    // With two designs the stored number counts modulo 2: 2 lands on the first design again and 5
    // on the second.
    struct Case {
        int stored;
        const Sprite* face;
    } cases[] = {{0, &a}, {1, &b}, {2, &a}, {5, &b}};
    for (const Case& c : cases) {
        EngineObject& o = engine.GetScene().CreateObject("Deck2", canvas);
        auto& d = o.AddComponent<UIDeck>();
        d.gameAssets = MakeWeak(&assets);
        Preferences::Instance().currentCardFront = c.stored;
        EXPECT_EQ(d.GetCardSprite(C(CardRank::King, CardSuit::Clubs)), c.face) << c.stored;
        EXPECT_THROW(d.GetCardSprite(C(CardRank::Queen, CardSuit::Clubs)), std::out_of_range);
    }
}

// Every shiny card shines through the game assets' one material, swept by their one animator: the
// cards that face up share it, a pooled card leaves it, and the animator stops with the deck.
TEST_F(UIDeckTest, ShinyCardsShareTheAssetsMaterialAndTheAnimatorStopsWithTheDeck) {
    RegisterTableTypes();
    AssetCache::InitializeIfNull();
    // Assets may already be registered in the global cache, so they are created only when the
    // lookup finds none. The shared material may then hold images too, hence the count relative to
    // a starting value below.
    GameAssets* assets = GameAssets::Find();
    if (!assets) {
        assets = &engine.GetScene().CreateObject("Assets").AddComponent<GameAssets>();
        AssetCache::Global()->AddAsset(*assets);
    }
    ASSERT_EQ(GameAssets::Find(), assets);
    assets->shineAnimator().shineWaitTime = 1;
    EngineObject& deckHolder = engine.GetScene().CreateObject("ShinyDeck", canvas);
    auto& shiny = deckHolder.AddComponent<UIShinyDeck>();
    const std::size_t before = assets->shineMaterial()->ImageCount();
    UIShinyCard& a = shiny.GetUICard();
    UIShinyCard& b = shiny.GetUICard();
    for (UIShinyCard* c : {&a, &b}) {
        c->FlipImmediately(true);
        c->EnableShiner(true);
    }
    EXPECT_EQ(assets->shineMaterial()->ImageCount(), before + 2);
    EXPECT_TRUE(assets->shineAnimator().IsRunning());
    shiny.ReturnUICard(a);
    EXPECT_EQ(assets->shineMaterial()->ImageCount(), before + 1);
    EXPECT_TRUE(b.isShinynessVisible());
    // Card b is still shining here, so the animator has to stop because the deck goes, not because
    // the last card was returned.
    deckHolder.Destroy();
    Step();
    EXPECT_FALSE(assets->shineAnimator().IsRunning());
}

}  // namespace
}  // namespace oudiro::testsupport
