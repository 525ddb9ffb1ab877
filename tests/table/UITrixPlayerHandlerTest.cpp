/*
 * Builds four seat slots with a handler, turn particles and a config, then checks what the slots
 * show as the game's seats change. The fixture's constructor wires the scene but does not hand
 * over the players; a test does that with Initialize, then alters a seat of the fake game, passes
 * it to a handler method and reads the slot's widgets. Seats number the game's players and slots
 * number places on screen; the two differ once a seat other than 0 is local. Fades, countdowns and
 * counting labels advance with StepBy, so tests step time before reading them.
 */
#include "table/UITrixPlayerHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appservices/Preferences.h"
#include "engine/tween/Tweens.h"
#include "gameserver/FeltboxUser.h"
#include "support/FakeTrixGameHandler.h"
#include "table/CardTableFixture.h"
#include "table/UITrixPlayerConfig.h"

namespace oudiro::testsupport {
namespace {

// Id 7 gives the name "user7"; the other answers are fixed. rankInfo() is empty, so a badge shown
// for this profile comes from the seat having a profile, not from a rank.
struct TestProfile : IUserProfile {
    explicit TestProfile(int id) : id(id) {}
    int id;
    std::int32_t userID() const override { return id; }
    std::string userName() const override { return "user" + std::to_string(id); }
    std::string friendlyUserName() const override { return userName(); }
    bool isGuest() const override { return false; }
    std::int32_t avatarID() const override { return 0; }
    std::optional<RankInfo> rankInfo() const override { return std::nullopt; }
};

// Four seats in a row under one parent, each with its parts, a handler and its particles.
class UITrixPlayerHandlerTest : public CardTableTest {
protected:
    FakeTrixGameHandler game;
    UITrixPlayerHandler* handler = nullptr;
    ParticleSystem* particles = nullptr;
    // Indexed by place on screen. Use (*handler)[seat] to get from a seat number to its slot.
    UITrixPlayer* slots[4] = {};
    EngineObject* seatsParent = nullptr;
    UITrixPlayerConfig* config = nullptr;
    TrixGameAssets* assets = nullptr;
    // Profiles the handler's callback received, in the order they came.
    std::vector<std::shared_ptr<IUserProfile>> shown;

    UITrixPlayerHandlerTest() {
        Scene& scene = engine.GetScene();
        seatsParent = &scene.CreateObject("Seats", canvas);
        for (int i = 0; i < 4; ++i) {
            // Created inactive and switched on after the references below are set, so code that
            // runs on activation finds them in place. The handler object gets the same treatment.
            EngineObject& s = scene.CreateObject("Slot" + std::to_string(i), seatsParent, false);
            s.Transform().anchoredPosition = {-300.0f + 200.0f * static_cast<float>(i), 0};
            UITrixPlayer& seat = s.AddComponent<UITrixPlayer>();
            seat.playerRect = MakeWeak(&scene.CreateObject("PlayerRect", &s));
            seat.cardsRect = MakeWeak(&scene.CreateObject("Cards", &s));
            EngineObject& nameArea = scene.CreateObject("NameArea", &s);
            seat.nameAreaRect = MakeWeak(&nameArea);
            EngineObject& name = scene.CreateObject("Name", &nameArea);
            name.Transform().anchoredPosition = {0, -60};
            seat.nameLabel = MakeWeak(&name.AddComponent<Text>());
            // The label sits in a box of its own because the tests read the level's visibility
            // from the label's parent.
            EngineObject& level = scene.CreateObject("Level", &scene.CreateObject("LevelBox", &s));
            seat.levelLabel = MakeWeak(&level.AddComponent<Text>());
            seat.RankbadgeImage = MakeWeak(&scene.CreateObject("Rank", &s).AddComponent<Image>());
            seat.robotIndicator = MakeWeak(&scene.CreateObject("Robot", &s).AddComponent<Image>());
            seat.turnIndicator = MakeWeak(&scene.CreateObject("Turn", &s).AddComponent<Image>());
            seat.avatarPlaceholder = MakeWeak(&scene.CreateObject("Placeholder", &s).AddComponent<Image>());
            seat.kingIndicator = MakeWeak(&scene.CreateObject("King", &s).AddComponent<Image>());
            EngineObject& score = scene.CreateObject("Score", &s);
            seat.roundScoreCanvasGroup = MakeWeak(&score.AddComponent<CanvasGroup>());
            seat.roundScoreLabel = MakeWeak(&scene.CreateObject("Label", &score).AddComponent<Text>());
            EngineObject& button = scene.CreateObject("Button", &s);
            button.AddComponent<Image>();
            seat.selfButton = MakeWeak(&button.AddComponent<Button>());
            s.SetActive(true);
            slots[i] = &seat;
        }
        EngineObject& h = scene.CreateObject("Handler", canvas, false);
        handler = &h.AddComponent<UITrixPlayerHandler>();
        particles = &scene.CreateObject("Particles", canvas).AddComponent<ParticleSystem>();
        handler->playerTurnParticle = MakeWeak(particles);
        EngineObject& a = scene.CreateObject("Assets", canvas);
        assets = &a.AddComponent<TrixGameAssets>();
        // One colour per team: seats 0 and 2 take the first, seats 1 and 3 the second.
        assets->teamParticleColors = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
        handler->gameAssets = MakeWeak(assets);
        for (UITrixPlayer* s : slots) handler->trixUIPlayers.push_back(MakeWeak(s));
        h.SetActive(true);
        config = &scene.CreateObject("Config", canvas).AddComponent<UITrixPlayerConfig>();
        // Closes the seats into a ring: 0 to 1, 1 to 2, 2 to 3, and (3 + 1) % 4 leads back to 0.
        for (int i = 0; i < 4; ++i) game.Seat(i)->nextPlayer = game.Seat((i + 1) % 4);
    }

    // Kept out of the constructor so that a test can choose team play, or give a slot more parts,
    // before the handler sees the players. The callback captures the fixture and records in shown.
    void Initialize(bool team = false) {
        std::vector<Player*> players;
        for (int i = 0; i < 4; ++i) players.push_back(game.Seat(i));
        handler->Initialize(players, team, *config, pile,
                            [this](std::shared_ptr<IUserProfile> p) { shown.push_back(std::move(p)); });
    }
    // Takes a slot, not a seat; the two numbers agree as long as the local player index is 0.
    float IndicatorAlpha(int slot) const { return slots[slot]->turnIndicator->color.a; }
};

TEST_F(UITrixPlayerHandlerTest, TheLocalSeatIsSlotZeroAndTheOthersFollowInSeatOrder) {
    Initialize();
    EXPECT_FLOAT_EQ(slots[0]->avatarSize, 1.05f);
    EXPECT_FLOAT_EQ(slots[3]->avatarSize, 0.85f);
    ASSERT_NE(slots[0]->trixCardLayout(), nullptr);
    EXPECT_EQ(&slots[0]->trixCardLayout()->cardsParent(), &slots[0]->cardsViewRect()->Transform());

    game.Seat(2)->type = PlayerType::Local;
    handler->UpdatePlayer(game.Seat(2));
    EXPECT_EQ(handler->localPlayerIndex, 2);
    // With seat 2 local, a seat's slot is (seat - 2 + 4) % 4: seat 0 goes to slot 2, seat 1 to 3,
    // seat 2 to 0 and seat 3 to 1.
    const int slotOfSeat[4] = {2, 3, 0, 1};
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ((*handler)[seat], slots[slotOfSeat[seat]]) << "seat " << seat;
        EXPECT_EQ(slots[slotOfSeat[seat]]->player, game.Seat(seat));
    }
    EXPECT_EQ(handler->LocalPlayer(), slots[0]);
    EXPECT_TRUE(slots[0]->cardLayout()->enableCardInteraction);

    // Seat 3 now sits in slot 1, which is why the check on card interaction below reads slots[1].
    game.Seat(3)->type = PlayerType::Remote;
    handler->UpdatePlayer(game.Seat(3));
    EXPECT_EQ(handler->localPlayerIndex, 2) << "a remote seat changes no mapping";
    EXPECT_FALSE(slots[1]->cardLayout()->enableCardInteraction);
}

TEST_F(UITrixPlayerHandlerTest, AComputerSeatNeverCountsDownAndOnlyTheTurnSeatIsLit) {
    Initialize();
    handler->enableAutoplayTimers = true;
    // Seat 1 still has the type the fake game gave it. Even with timers enabled and a duration of
    // 15 the indicator stays full.
    handler->EnablePlayerTurn(game.Seat(1), true, 15.0f, false);
    EXPECT_FALSE(slots[1]->IsCountingDown());
    EXPECT_FLOAT_EQ(slots[1]->turnIndicator->fillAmount, 1);

    game.Seat(2)->type = PlayerType::Remote;
    handler->EnablePlayerTurn(game.Seat(2), true, 15.0f, false);
    EXPECT_TRUE(slots[2]->IsCountingDown());
    // Long enough for both fades to end: the new turn seat reaches full alpha and the previous one
    // reaches 0.
    StepBy(0.3, 1);
    EXPECT_NEAR(IndicatorAlpha(2), 1, 1e-4);
    EXPECT_NEAR(IndicatorAlpha(1), 0, 1e-4);
    // Together with the 0.3 above this makes 7.5 of the 15, so the fill is 1 - 7.5 / 15 = 0.5.
    StepBy(7.5 - 0.3, 1);
    EXPECT_NEAR(slots[2]->turnIndicator->fillAmount, 0.5f, 0.01f);

    // Turning it on again stops the countdown and refills it.
    handler->enableAutoplayTimers = false;
    handler->EnablePlayerTurn(game.Seat(2), true, 15.0f, false);
    EXPECT_FALSE(slots[2]->IsCountingDown());
    EXPECT_FLOAT_EQ(slots[2]->turnIndicator->fillAmount, 1);
}

TEST_F(UITrixPlayerHandlerTest, TurnParticlesFollowTheTurnInTeamColours) {
    Initialize(true);
    struct Case {
        int seat;
        Color colour;
    };
    // No seat was made local, so seat and slot numbers agree here. Each pass must move the one
    // particle system under the new seat, centre it there and recolour it.
    for (Case c :
         {Case{0, {1, 0, 0, 1}}, Case{1, {0, 0, 1, 1}}, Case{2, {1, 0, 0, 1}}, Case{3, {0, 0, 1, 1}}}) {
        handler->EnablePlayerTurn(game.Seat(c.seat), true, std::nullopt, true);
        EXPECT_FLOAT_EQ(particles->rateOverTime, 20);
        EXPECT_EQ(particles->Object().Parent(), slots[c.seat]->playerViewRect());
        EXPECT_EQ(particles->Transform().anchoredPosition, (Vector2{0, 0}));
        EXPECT_EQ(particles->startColor, c.colour) << "seat " << c.seat;
    }
    // With the second argument false the emission stops, and the system keeps its parent from the
    // last pass, slot 3. The turn indicator does not depend on that argument and still fades in on
    // slot 1.
    handler->EnablePlayerTurn(game.Seat(1), false, std::nullopt, true);
    EXPECT_FLOAT_EQ(particles->rateOverTime, 0);
    EXPECT_EQ(particles->Object().Parent(), slots[3]->playerViewRect()) << "the effect stays where it is";
    StepBy(0.3, 1);
    EXPECT_NEAR(IndicatorAlpha(1), 1, 1e-4) << "the indicator still moves to that seat";
}

TEST_F(UITrixPlayerHandlerTest, RoundScoresShowTheDisplaySignAndCountOnlyOnChange) {
    Initialize();
    // With this preference a score of 25 is displayed as -25, so the label counts downwards from
    // 0.
    Preferences::Instance().preferGoodPlusScore = true;
    Text& label = *slots[1]->roundScoreLabel.Get();
    label.SetText("abc");
    slots[1]->SetRoundScoreLabel(25);
    EXPECT_TRUE(Tweens::IsTweening(IdOf(&label)));
    StepBy(0.5, 1);
    // stoi throws if the text is still "abc", so this line also requires the count to have
    // replaced it. The value must lie strictly between -25 and 0.
    const int halfWay = std::stoi(label.GetText());
    EXPECT_LT(halfWay, 0);
    EXPECT_GT(halfWay, -25) << "a label that is no number counts from 0";
    StepBy(0.6, 1);
    EXPECT_EQ(label.GetText(), "-25");
    // The label already reads "-25", the display form of 25, so no new tween may start.
    slots[1]->SetRoundScoreLabel(25);
    EXPECT_FALSE(Tweens::IsTweening(IdOf(&label)));
    // The reset takes effect without a time step, unlike SetRoundScoreLabel.
    handler->ResetRoundScoreLabels();
    EXPECT_EQ(label.GetText(), "0");
}

TEST_F(UITrixPlayerHandlerTest, KingMarkerAndSeatButtonFollowTheSeatsPlayers) {
    Initialize();
    handler->ShowKingIndicator(game.Seat(3));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[i]->kingIndicator->Object().ActiveSelf(), i == 3);

    game.Seat(1)->SetToRemote(std::make_shared<TestProfile>(7));
    handler->UpdatePlayer(game.Seat(1));
    EXPECT_FALSE(slots[1]->robotIndicator->Object().ActiveSelf());
    EXPECT_TRUE(slots[1]->RankbadgeImage->Object().ActiveSelf());
    EXPECT_TRUE(slots[1]->levelLabel->Object().Parent()->ActiveSelf());
    // Seat 2 was not touched and serves as the counterpart: robot mark on, level box off.
    handler->UpdatePlayer(game.Seat(2));
    EXPECT_TRUE(slots[2]->robotIndicator->Object().ActiveSelf());
    EXPECT_FALSE(slots[2]->levelLabel->Object().Parent()->ActiveSelf());

    slots[1]->OverridePlayer(game.Seat(1));
    // The path is made of the object names given in the constructor; renaming one there breaks the
    // tap.
    Tap("Canvas/Seats/Slot1/Button");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->userID(), 7) << "the profile is read at click time";
}

TEST_F(UITrixPlayerHandlerTest, NameLabelsMoveIntoHoldersBetweenTheSeats) {
    Initialize();
    const Vector2 before = slots[2]->nameLabel->Transform().WorldPosition();
    for (int i = 0; i < 4; ++i) {
        // Holders are siblings of the slots and are found by name, so the "Player<i>_Name" pattern
        // is part of what is tested.
        EngineObject* holder = seatsParent->FindChild("Player" + std::to_string(i) + "_Name");
        ASSERT_NE(holder, nullptr) << i;
        EXPECT_EQ(slots[i]->nameLabel->Object().Parent(), holder);
        EXPECT_EQ(holder->Transform().anchoredPosition, slots[i]->Transform().anchoredPosition);
    }
    // Slot 0 is the first child, so index 1 puts its holder directly after it and before slot 1.
    EXPECT_EQ(seatsParent->FindChild("Player0_Name")->GetSiblingIndex(), 1);
    EXPECT_EQ(slots[2]->nameLabel->Transform().WorldPosition(), before);
}

}  // namespace
}  // namespace oudiro::testsupport

namespace oudiro::testsupport {
namespace {

TEST_F(UITrixPlayerHandlerTest, SeatMarksFollowThePlayersKind) {
    Image& spinner = engine.GetScene().CreateObject("Spinner", &slots[2]->Object()).AddComponent<Image>();
    // Must be set before Initialize, which gives the spinner its colour in a team game.
    slots[2]->readySpinner = MakeWeak(&spinner);
    Initialize(true);
    EXPECT_EQ(spinner.color, (Color{0, 0, 0, 1})) << "team games show a black waiting spinner";
    struct Case {
        PlayerType type;
        bool profile;
        bool robot, level, rank;
    };
    // The level box follows the seat's type, while the badge also needs a profile: a remote seat
    // without one shows its level box but no badge.
    const Case cases[] = {
        {PlayerType::Computer, false, true, false, false},
        {PlayerType::Remote, false, false, true, false},
        {PlayerType::Remote, true, false, true, true},
    };
    // The cases share seat 1, so an update must also clear what the last one left: the robot shown
    // by the first case has to be gone in the second.
    for (const Case& c : cases) {
        game.Seat(1)->type = c.type;
        game.Seat(1)->userProfile = c.profile ? std::make_shared<TestProfile>(3) : nullptr;
        handler->UpdatePlayer(game.Seat(1));
        UITrixPlayer& seat = *slots[1];
        EXPECT_EQ(seat.robotIndicator->Object().ActiveSelf(), c.robot);
        EXPECT_EQ(seat.levelLabel->Object().Parent()->ActiveSelf(), c.level);
        EXPECT_EQ(seat.RankbadgeImage->Object().ActiveSelf(), c.rank);
    }
}

// A person's seat shows the profile's level and the rank badge of its rank level; a local seat
// without a profile takes the signed-in player's, and stays without one while nobody is.
TEST_F(UITrixPlayerHandlerTest, APersonsSeatShowsTheLevelAndALocalSeatTakesTheSignedInProfile) {
    Initialize();
    auto remote = std::make_shared<FeltboxUser>();
    remote->level(7);
    RankInfo rank;
    rank.rankLevel = 3;
    remote->rankInfo(rank);
    game.Seat(1)->type = PlayerType::Remote;
    game.Seat(1)->userProfile = remote;
    handler->UpdatePlayer(game.Seat(1));
    EXPECT_EQ(slots[1]->levelLabel->GetText(), "7");
    EXPECT_TRUE(slots[1]->RankbadgeImage->Object().ActiveSelf());

    game.Seat(0)->type = PlayerType::Local;
    game.Seat(0)->userProfile = nullptr;
    // LocalProfile() gives access to a replaceable function shared by the seats. Returning an
    // empty pointer stands for nobody being signed in.
    UIPlayerBase::LocalProfile() = [] { return std::shared_ptr<IUserProfile>(); };
    handler->UpdatePlayer(game.Seat(0));
    EXPECT_EQ(game.Seat(0)->userProfile, nullptr);
    EXPECT_FALSE(slots[0]->RankbadgeImage->Object().ActiveSelf());
    auto own = std::make_shared<FeltboxUser>();
    own->userID(41);
    own->level(12);
    UIPlayerBase::LocalProfile() = [own] { return std::shared_ptr<IUserProfile>(own); };
    handler->UpdatePlayer(game.Seat(0));
    // The function is shared state and its lambda holds own, so it is cleared as soon as the
    // update has used it.
    UIPlayerBase::LocalProfile() = nullptr;
    EXPECT_EQ(game.Seat(0)->userProfile, own);
    EXPECT_EQ(slots[0]->levelLabel->GetText(), "12");
    EXPECT_TRUE(slots[0]->RankbadgeImage->Object().ActiveSelf());
    // A remote seat never takes the signed-in profile.
    game.Seat(1)->userProfile = nullptr;
    handler->UpdatePlayer(game.Seat(1));
    EXPECT_EQ(game.Seat(1)->userProfile, nullptr);
}

}  // namespace
}  // namespace oudiro::testsupport
