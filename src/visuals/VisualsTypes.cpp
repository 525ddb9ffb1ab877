/*
 * Describes the table background and configuration components to the shared type registry, pairing
 * string names with member pointers. One call registers the whole group in sequence, and a lookup
 * of the first type decides whether the group is already there. The registry is the only state
 * involved, so what a call does depends on what earlier calls left in it.
 */
#include "visuals/VisualsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "visuals/CardBackConfig.h"
#include "visuals/ClubhallBadgeConfig.h"
#include "visuals/CountryFlagCatalog.h"
#include "visuals/GameBackgroundConfig.h"
#include "visuals/GameConfig.h"
#include "visuals/ParticleConfig.h"
#include "visuals/UIGameBackground.h"

namespace oudiro {

void RegisterVisualsTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // UIGameBackground stands for the whole group: once it is registered, a repeated call leaves
    // before touching the others. Registering that type separately beforehand would therefore make
    // this function skip all the remaining types.
    if (r.Of<UIGameBackground>()) return;
    // The names are plain strings that the compiler does not compare with the members, so renaming
    // a member leaves the registered name as it was.
    r.Register<UIGameBackground, Component>("oudiro.UIGameBackground")
        .Field("identifier", &UIGameBackground::identifier)
        .Field("bgImage", &UIGameBackground::bgImage)
        .Field("tableImage", &UIGameBackground::tableImage)
        .Field("tiltAmount", &UIGameBackground::tiltAmount);
    r.Register<GameBackgroundConfig, Component>("oudiro.GameBackgroundConfig")
        .Field("backgrounds", &GameBackgroundConfig::backgrounds);
    r.Register<ClubhallBadgeConfig, Component>("oudiro.ClubhallBadgeConfig")
        .Field("badges", &ClubhallBadgeConfig::badges)
        .Field("crowns", &ClubhallBadgeConfig::crowns)
        .Field("crownColors", &ClubhallBadgeConfig::crownColors)
        .Field("icons", &ClubhallBadgeConfig::icons)
        .Field("colors", &ClubhallBadgeConfig::colors)
        .Field("noClubhallBadge", &ClubhallBadgeConfig::noClubhallBadge);
    r.Register<GameConfig, Component>("oudiro.GameConfig")
        .Field("badgeConfig", &GameConfig::badgeConfig)
        .Field("animatedAvatar", &GameConfig::animatedAvatar)
        .Field("infoPanel", &GameConfig::infoPanel)
        .Field("useAnimatedAvatars", &GameConfig::useAnimatedAvatars);
    r.Register<CardBackConfig, Component>("oudiro.CardBackConfig")
        .Field("cardBacks", &CardBackConfig::cardBacks);
    r.Register<CountryFlagCatalog, Component>("oudiro.CountryFlagCatalog")
        .Field("atlases", &CountryFlagCatalog::atlases);
    r.Register<ParticleConfig, Component>("oudiro.ParticleConfig")
        .Field("confettiParticles", &ParticleConfig::confettiParticles);
}

}  // namespace oudiro
