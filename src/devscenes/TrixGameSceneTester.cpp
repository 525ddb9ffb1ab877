/*
 * Plays a game from a seed and, at every deal it announces, lays the seats' hands out and shows
 * their rating. The T key and the two GUI buttons all end in OnStartGame, which drops the running
 * game before it builds the next. Two subscriptions tie the game to the view: the start of dealing
 * leads to OnDeal, a coming redeal to ReturnCards. Both handlers capture this object, so they are
 * removed before the game is destroyed.
 */
#include "devscenes/TrixGameSceneTester.h"

#include <array>
#include <charconv>
#include <limits>

#include "ai/assets/TrixSharedConfig.h"
#include "appservices/Preferences.h"
#include "devgui/GUILayer.h"
#include "devgui/GUIPass.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "table/UIDeck.h"
#include "tabletest/DealRating.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {
constexpr float handScale = 0.85f;
const Vector2 cardSize{186, 221};

// The end check refuses trailing text: "12a" reads as 12 but stops before the "a", so it gives 0.
// "3000000000" does not fit and also gives 0, while "-5" is accepted.
std::int32_t ParseSeed(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything but a whole number that fits is 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}
}  // namespace

void TrixGameTesterPlayerCards::SetCards(const std::vector<UICardWidget*>& uicards, float scaleFactor) {
    EngineObject* container = cardsTransform.Get();
    for (UICardWidget* card : uicards) {
        RectTransform& rt = card->Transform();
        if (container) card->Object().SetParent(container, true);
        rt.sizeDelta = cardSize * scaleFactor;
        rt.localPositionZ = 0;
        card->FlipImmediately(true);
    }
}

void TrixGameTesterPlayerCards::SetIndicatorText(const std::string& text) {
    if (Text* t = playerIndicatorText.Get()) t->SetText(text);
}

TrixGameSceneTester::TrixGameSceneTester() = default;

TrixGameSceneTester::~TrixGameSceneTester() {
    DestroyCurrentGame();
}

void TrixGameSceneTester::Start() {
    // The second design, for this scene only: the preferences are not saved.
    Preferences::Instance().currentCardFront = 1;
    // The same masterSeed repeats the same sequence of random-seed games. An automatically started
    // game uses gameSeed and draws nothing from this sequence.
    randomizer.seed(static_cast<std::mt19937::result_type>(settings.masterSeed));
    if (settings.autoStartGame) OnStartGame();
}

void TrixGameSceneTester::OnEnable() {
    guiDrawer = DevGUI::GUIPass::Add([this](DevGUI::IGUILayer& gui) { OnGUI(gui); });
}

void TrixGameSceneTester::OnDisable() {
    DevGUI::GUIPass::Remove(guiDrawer);
    guiDrawer = 0;
}

void TrixGameSceneTester::Update() {
    if (Engine::Current().GetInput().GetKeyDown(KeyOfChar('t'))) StartRandomSeedGame();
}

// Unsubscribing comes first, so ending the game cannot call back into OnDeal or ReturnCards.
// Without a game only the subscriptions are cleared.
void TrixGameSceneTester::DestroyCurrentGame() {
    dealing.Remove();
    redealing.Remove();
    if (!game) return;
    game->DestroyGame();
    game.reset();
}

void TrixGameSceneTester::OnStartGame() {
    DestroyCurrentGame();
    TrixPlayTimers timers;
    timers.delayBeforeRedealing = 1;
    // When no shared config is available the game runs with default AI settings.
    auto shared = TrixSharedConfig::Shared();
    const AiSettings ai = shared ? shared->aiSettings : AiSettings();
    game = std::make_unique<TrixGameCore>(settings.gameSeed, settings.options, timers, ai, true);
    game->onExceptionThrown = [](const std::exception& e) { EngineLog::Exception(e); };
    // Both handlers are connected before StartGame, so the first deal is shown too.
    dealing = game->OnStartDealing().Add([this](TrixPlayer*) { OnDeal(); });
    redealing = game->OnGameWillRedeal().Add([this](const RedealCriteria&) { ReturnCards(); });
    game->StartGame();
}

void TrixGameSceneTester::StartRandomSeedGame() {
    // The distribution includes both bounds, so seeds run from -2147483648 to 2147483646.
    std::uniform_int_distribution<std::int32_t> seeds(std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max() - 1);
    // Storing the drawn seed puts it in the GUI's field, and "Start Game" then plays the same seed
    // again.
    settings.gameSeed = seeds(randomizer);
    OnStartGame();
}

void TrixGameSceneTester::ReturnCards() {
    if (UIDeck* d = deck.Get()) d->ResetAllCards();
}

// Does nothing without a deck or a game. The views belong to the deck, which gets them all back
// before the new hands are laid out.
void TrixGameSceneTester::OnDeal() {
    UIDeck* d = deck.Get();
    if (!d || !game) return;
    d->ResetAllCards();
    std::array<std::vector<Card>, 4> hands;
    const auto players = game->Players();
    for (std::size_t seat = 0; seat < 4 && seat < players.size(); ++seat) {
        hands[seat].assign(players[seat]->cards.begin(), players[seat]->cards.end());
        // Only the displayed order is sorted; the rating below receives each hand as the game
        // holds it.
        const std::vector<Card> sorted = DealRating::SortForRating(hands[seat]);
        std::vector<UICardWidget*> views;
        for (const Card& c : sorted) views.push_back(&d->GetUICard(c));
        // A seat without an entry in playerCards is not displayed, yet its hand still counts in
        // the rating.
        if (seat < playerCards.size()) playerCards[seat].SetCards(views, handScale);
    }
    const DealRating rating = DealRating::Rate(hands);
    for (std::size_t seat = 0; seat < 4 && seat < playerCards.size(); ++seat)
        playerCards[seat].SetIndicatorText(DealRating::RunText(rating.seatRuns[seat]));
    if (Text* t = globalIndicatorText.Get()) {
        t->SetText(std::to_string(rating.runTotal) + " " + std::to_string(rating.rankTotal));
        const auto c = DealRating::ColourValue(rating.colour);
        t->color = Color{c[0], c[1], c[2], c[3]};
    }
}

void TrixGameSceneTester::OnGUI(DevGUI::IGUILayer& gui) {
    gui.Space(guiPosition.y);
    gui.BeginHorizontal();
    gui.Space(guiPosition.x);
    gui.BeginVertical();
    gui.BeginHorizontal();
    gui.Label("Seed");
    // The field is read back on every pass, so a typed seed waits for the next "Start Game" and
    // leaves the running game alone.
    settings.gameSeed = ParseSeed(gui.TextField(std::to_string(settings.gameSeed)));
    gui.EndHorizontal();
    settings.enableAI = gui.Toggle(settings.enableAI, "Enable AI");
    if (gui.Button("Start Game")) OnStartGame();
    if (gui.Button("Start Random Seed Game (T)")) StartRandomSeedGame();
    gui.EndVertical();
    gui.EndHorizontal();
}

}  // namespace oudiro
