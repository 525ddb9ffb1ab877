#pragma once

#include <string>

#include "engine/Component.h"
#include "widgets/Flipper.h"
#include "widgets/PieChart.h"
#include "widgets/PlayerPanel.h"
#include "widgets/ProgressSliderPanel.h"
#include "widgets/TextNumberAnimator.h"
#include "widgets/UIBarGraph.h"
#include "widgets/UISpotlight.h"

namespace oudiro {

class TypeRegistry;

// Drives the display widgets of the gallery template so the viewer shows them working: a count,
// a progress bar, bars and a pie growing, a flip, a spotlight and two player panels, one with an
// English and one with an Arabic name.
class DisplayGallery : public Component {
public:
    WeakRef<TextNumberAnimator> counter;
    int counterTarget = 1250;
    ProgressSliderPanel progress;
    float progressValue = 0.75f;
    WeakRef<UIBarGraph> barGraph;
    WeakRef<PieChartV2> pieChart;
    WeakRef<Flipper> flipper;
    WeakRef<UISpotlight> spotlight;
    WeakRef<EngineObject> spotlightTarget;
    PlayerPanelWithLevelSlider englishPanel;
    PlayerPanelWithLevelSlider arabicPanel;
    std::string englishName = "Guest";
    std::string arabicName;
    int playerID = 1234;
    int badgeRank = 12;

protected:
    void Start() override;
};

void RegisterDisplayGallery(TypeRegistry& r);

}  // namespace oudiro
