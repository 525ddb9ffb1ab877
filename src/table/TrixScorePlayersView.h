#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "table/TrixGameAssets.h"
#include "trix/rules/TrixGameStyle.h"

namespace oudiro {

class TrixPlayer;

// The header row of the score screens: per column the player's avatar and name, the crown over
// the current king's column and the marker of the local player's column.
class TrixScorePlayersView : public Component {
public:
    struct ScorePlayerView {
        WeakRef<Image> avatar;
        WeakRef<Text> nameLabel;
        WeakRef<Image> avatarPlaceholder;
    };

    std::vector<ScorePlayerView> playerViews;
    WeakRef<EngineObject> kingCrown;
    WeakRef<EngineObject> localPlayerIndicator;
    // The team pictures; the global cache's table assets when not set.
    WeakRef<TrixGameAssets> gameAssets;

    // currentKingIndex: the king's column, or -1 for no crown.
    void InitializePlayers(const std::vector<TrixPlayer*>& players, TrixGameStyle gameStyle,
                           int currentKingIndex);
    void SetTeamPlaceholders(const std::vector<TrixPlayer*>& players);
};

}  // namespace oudiro
