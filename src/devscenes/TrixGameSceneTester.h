#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/assets/FieldCodec.h"
#include "trix/rules/TrixOptions.h"

namespace oudiro {

class EngineObject;
class Text;
class TrixGameCore;
class UICardWidget;
class UIDeck;
namespace DevGUI {
class IGUILayer;
}

struct TrixGameTesterSettings {
    bool autoStartGame = false;
    std::int32_t masterSeed = 0;
    std::int32_t gameSeed = 0;
    bool enableAI = true;
    TrixOptions options;  // the defaults: not authored
};

template <>
struct RecordFields<TrixGameTesterSettings> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("autoStartGame", &TrixGameTesterSettings::autoStartGame);
        f("masterSeed", &TrixGameTesterSettings::masterSeed);
        f("gameSeed", &TrixGameTesterSettings::gameSeed);
        f("enableAI", &TrixGameTesterSettings::enableAI);
    }
};

// One seat's face-up hand and the text under it.
struct TrixGameTesterPlayerCards {
    WeakRef<EngineObject> cardsTransform;
    WeakRef<Text> playerIndicatorText;

    void SetCards(const std::vector<UICardWidget*>& uicards, float scaleFactor);
    void SetIndicatorText(const std::string& text);
};

template <>
struct RecordFields<TrixGameTesterPlayerCards> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("cardsTransform", &TrixGameTesterPlayerCards::cardsTransform);
        f("playerIndicatorText", &TrixGameTesterPlayerCards::playerIndicatorText);
    }
};

// A test scene for the shuffle: four computer players play on the frame clock while every deal's
// hands lie face up, each rated by its runs of one suit and its clusters of equal ranks, the deal
// coloured green, orange or red by its run total. The developer GUI picks seeds.
class TrixGameSceneTester : public Component {
public:
    WeakRef<UIDeck> deck;
    std::vector<TrixGameTesterPlayerCards> playerCards = std::vector<TrixGameTesterPlayerCards>(4);
    TrixGameTesterSettings settings;
    WeakRef<Text> globalIndicatorText;
    Vector2 guiPosition;

    TrixGameSceneTester();
    ~TrixGameSceneTester() override;

    void OnStartGame();
    void DestroyCurrentGame();
    // The random-seed game: the next seed of the master sequence, then a game.
    void StartRandomSeedGame();
    void OnGUI(DevGUI::IGUILayer& gui);
    TrixGameCore* Game() const { return game.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDeal();
    void ReturnCards();

    std::unique_ptr<TrixGameCore> game;
    std::mt19937 randomizer;
    ScopedSubscription dealing, redealing;
    std::uint64_t guiDrawer = 0;
};

}  // namespace oudiro
