#pragma once

#include <memory>
#include <vector>

#include "cards/Player.h"
#include "cloud/social/ReportService.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

// A player of the table to report: a closed row with his panel and a report button opens into
// the backend's report reasons; choosing one sends the report, once per cell.
class ReportCell : public Component {
public:
    WeakRef<EngineObject> cellClosed;
    WeakRef<EngineObject> cellOpened;
    PlayerPanel playerPanel;
    WeakRef<Image> AvatarBG;
    WeakRef<Button> reportToggleButton;
    WeakRef<EngineObject> reportedLabel;
    WeakRef<Text> cellOpenedName;
    std::vector<WeakRef<Button>> reportButtons;
    WeakRef<Button> closeButton;

    bool reported = false;

    virtual void Set(const Player& player);
    void ToggleState();
    void ReportPlayer(const ReportService::ReportType& reason);
    void PopulateReportButtons(const ReportService::ReportTypeList& types);

protected:
    void Awake() override;

private:
    std::shared_ptr<IUserProfile> currentProfile;
};

}  // namespace oudiro
