#pragma once

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "visuals/ClubhallBadgeConfig.h"

namespace oudiro {

class EngineObject;

// The client's game configuration ("ui/config/GameConfig.json"): the Clubhall badge parts, the
// templates of the animated avatar and of the info panel a disabled button opens, and whether
// avatars are animated (talking mouths) or drawn still.
class GameConfig : public Component {
public:
    WeakRef<ClubhallBadgeConfig> badgeConfig;
    WeakRef<EngineObject> animatedAvatar;
    WeakRef<EngineObject> infoPanel;
    bool useAnimatedAvatars = true;

    ClubhallBadgeConfig* BadgeConfig() const { return badgeConfig.Get(); }
};

}  // namespace oudiro
