#pragma once

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// An image whose left edge moves by an offset within one sprite width, so a tiled image seems to
// scroll for ever.
class InfiniteTileImage : public Image {
public:
    float OriginalWidth() const { return originalWidth; }
    void OriginalWidth(float value) { originalWidth = value; }
    float Offset() const { return _offset; }
    void Offset(float value);

protected:
    void Awake() override;

private:
    float originalWidth = 0;
    float _offset = 0;
};

// Moves and sizes an image so its tiles scroll: the position is taken into one tile segment.
class ScrollingTileImage : public Component {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };

    WeakRef<Image> image;
    Direction TileDirection = Direction::Horizontal;

    float TilePosition() const { return tilePosition; }
    void TilePosition(float value) {
        tilePosition = value;
        UpdateTile();
    }
    // The sprite's height, for both directions.
    float TileSegmentSize() const;
    void UpdateTile();

private:
    float tilePosition = 0;
};

}  // namespace oudiro
