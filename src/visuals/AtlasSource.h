#pragma once

namespace oudiro {

// Which sprite atlas a sprite comes from.
enum class AtlasSource { MainMenu = 0, GameScene = 1 };

}  // namespace oudiro
