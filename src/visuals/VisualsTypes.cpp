#include "visuals/VisualsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "visuals/GameBackgroundConfig.h"
#include "visuals/UIGameBackground.h"

namespace oudiro {

void RegisterVisualsTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    if (r.Of<UIGameBackground>()) return;
    r.Register<UIGameBackground, Component>("oudiro.UIGameBackground")
        .Field("identifier", &UIGameBackground::identifier)
        .Field("bgImage", &UIGameBackground::bgImage)
        .Field("tableImage", &UIGameBackground::tableImage)
        .Field("tiltAmount", &UIGameBackground::tiltAmount);
    r.Register<GameBackgroundConfig, Component>("oudiro.GameBackgroundConfig")
        .Field("backgrounds", &GameBackgroundConfig::backgrounds);
}

}  // namespace oudiro
