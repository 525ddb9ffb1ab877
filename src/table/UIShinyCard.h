#pragma once

#include "table/UICardWidget.h"

namespace oudiro {

// A card that can carry the shine band over its face (store and reward screens): the band is on
// only while the card faces up and shininess is enabled.
class UIShinyCard : public UICardWidget {
public:
    bool isShinynessEnabled() const { return shinynessEnabled; }
    void SetShinynessEnabled(bool value) { shinynessEnabled = value; }
    // The image carries the shine.
    bool isShinynessVisible() const;
    void EnableShiner(bool enabled);
    void EnableShineMaterial(bool enabled);
    void FlipImmediately(bool faceUp) override;

private:
    bool shinynessEnabled = false;
};

}  // namespace oudiro
