/*
 * Enters the card-side table types in the shared type registry, tying each C++ class, field and
 * enum value to the text name that stands for it in stored data. Enums come first, then
 * components, with the field lists built by chained calls. A derived type names its base as the
 * second template argument and lists just its own fields.
 */
#include "cards/Card.h"
#include "engine/assets/TypeRegistry.h"
#include "table/CardLayout.h"
#include "table/GameAssets.h"
#include "table/TableTypes.h"
#include "table/TrixGameAssets.h"
#include "table/TrixGameConfig.h"
#include "table/UICardWidget.h"
#include "table/UIDeck.h"
#include "table/UIDeckConfig.h"
#include "table/UITrixPlayerConfig.h"

namespace oudiro {

void RegisterCardTableTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // UICardWidget stands for the whole set: once it is registered, a repeated call returns before
    // anything is entered twice.
    if (r.Of<UICardWidget>()) return;
    // The strings are independent of the C++ identifiers. Renaming an enumerator leaves the stored
    // names valid as long as its string stays the same.
    r.RegisterEnum<CardSuit>("CardSuit", {{"NotSet", CardSuit::NotSet},
                                          {"Hearts", CardSuit::Hearts},
                                          {"Spades", CardSuit::Spades},
                                          {"Diamonds", CardSuit::Diamonds},
                                          {"Clubs", CardSuit::Clubs},
                                          {"Jokers", CardSuit::Jokers}});
    r.RegisterEnum<CardRank>("CardRank", {{"NotSet", CardRank::NotSet},
                                          {"Num2", CardRank::Num2},
                                          {"Num3", CardRank::Num3},
                                          {"Num4", CardRank::Num4},
                                          {"Num5", CardRank::Num5},
                                          {"Num6", CardRank::Num6},
                                          {"Num7", CardRank::Num7},
                                          {"Num8", CardRank::Num8},
                                          {"Num9", CardRank::Num9},
                                          {"Num10", CardRank::Num10},
                                          {"Jack", CardRank::Jack},
                                          {"Queen", CardRank::Queen},
                                          {"King", CardRank::King},
                                          {"Ace", CardRank::Ace}});
    // The registered name differs from the class name here: data says UICard, code says
    // UICardWidget.
    r.Register<UICardWidget, Component>("oudiro.UICard")
        .Field("alwaysFireWillSelectCard", &UICardWidget::alwaysFireWillSelectCard);
    // Adds no fields of its own; its base is registered just above.
    r.Register<UIShinyCard, UICardWidget>("oudiro.UIShinyCard");
    // The two decks are registered separately, both directly on Component, so each has to list
    // gameAssets itself.
    r.Register<UIDeck, Component>("oudiro.UIDeck").Field("gameAssets", &UIDeck::gameAssets);
    r.Register<UIShinyDeck, Component>("oudiro.UIShinyDeck").Field("gameAssets", &UIShinyDeck::gameAssets);
    r.Register<UIDeckConfig, Component>("oudiro.UIDeckConfig")
        .Field("cardDictionary", &UIDeckConfig::cardDictionary);
    // The order of deckConfigs carries meaning, because GameAssets::GetDeckConfig picks by number
    // modulo the count. With three designs, number 4 gives entry 1 and -1 gives entry 2, so
    // reordering the list changes which design a stored number selects.
    r.Register<GameAssets, Component>("oudiro.GameAssets")
        .Field("deckConfigs", &GameAssets::deckConfigs)
        .Field("_shineAnimator", &GameAssets::_shineAnimator);
    // FindTrixGameAssets falls back to the cached GameAssets and casts it to this type, so a plain
    // GameAssets in the cache yields null there.
    r.Register<TrixGameAssets, GameAssets>("oudiro.TrixGameAssets")
        .Field("soloModeAssets", &TrixGameAssets::soloModeAssets)
        .Field("teamModeAssets", &TrixGameAssets::teamModeAssets)
        .Field("teamPlayerPlaceholders", &TrixGameAssets::teamPlayerPlaceholders)
        .Field("teamPlayerSmallPlaceholders", &TrixGameAssets::teamPlayerSmallPlaceholders)
        .Field("teamParticleColors", &TrixGameAssets::teamParticleColors);
    r.Register<UITrixPlayerConfig, Component>("oudiro.UITrixPlayerConfig")
        .Field("pileCardSize", &UITrixPlayerConfig::pileCardSize)
        .Field("cardLayouts", &UITrixPlayerConfig::cardLayouts);
    r.Register<TrixGameConfig, GameConfig>("oudiro.TrixGameConfig")
        .Field("playerConfig", &TrixGameConfig::playerConfig)
        .Field("trixGameAssets", &TrixGameConfig::trixGameAssets);
    // The config is a nested record whose field names come from RecordFields<CardLayoutConfig>; a
    // new config member needs an entry there, not here.
    r.Register<CardLayout, Component>("oudiro.CardLayout")
        .Field("isTurnEnabled", &CardLayout::isTurnEnabled)
        .Field("config", &CardLayout::config)
        .Field("cards", &CardLayout::cards);
    // Setting these three fields does not recompute the inherited config. That takes a call to
    // SetConfigAtCurrentProgress, so the stored config is what the fan shows until then.
    r.Register<CardLayoutAnimator, CardLayout>("oudiro.CardLayoutAnimator")
        .Field("startConfig", &CardLayoutAnimator::startConfig)
        .Field("endConfig", &CardLayoutAnimator::endConfig)
        .Field("progress", &CardLayoutAnimator::progress);
}

}  // namespace oudiro
