#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "cloud/social/ReportService.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "views/Popup.h"
#include "widgets/ProfilePanel.h"

namespace oudiro {

class IUserProfile;
class TrixPlayer;

// One report category of a player's panel: its term and an on/off toggle.
class ReportTypeCell : public Component {
public:
    WeakRef<Text> label;
    WeakRef<Toggle> toggle;
    ReportService::ReportType reportType;

    // The term is "OneTime/Report_" and the category's name without its blanks.
    static std::string TermOf(const ReportService::ReportType& report);
    void Initialize(const ReportService::ReportType& report);
};

// A reportable player of the game-over table: the profile, the categories and the mark of a
// player already reported. Computer players have no profile and show no categories.
class ReportPlayerPanel : public Component {
public:
    WeakRef<ProfilePanel> playerPanel;
    WeakRef<EngineObject> grid;
    WeakRef<EngineObject> reportIndicator;
    WeakRef<Image> backgroundImage;

    void Initialize(TrixPlayer* reportablePlayer, std::vector<TrixPlayer*>& overridableReportedPlayers,
                    const std::vector<ReportService::ReportType>& reports, const ReportTypeCell& cellTemplate,
                    std::function<void(ReportPlayerPanel&)> onSelected);
    ReportTypeCell& CreateReportTypeCell(const ReportService::ReportType& reportType,
                                         const ReportTypeCell& cellTemplate);
    std::optional<ReportService::ReportType> GetSelectedReportType() const;
    void Deselect();
    void SetSelectedColor(bool selected);

    TrixPlayer* player() const { return reportable; }
    std::shared_ptr<IUserProfile> userProfile() const;
    const std::vector<ReportTypeCell*>& cells() const { return typeCells; }
    std::vector<TrixPlayer*>* reportedPlayers() const { return reported; }

private:
    void OnToggled(ReportTypeCell& cell, bool on);

    std::function<void(ReportPlayerPanel&)> onSelected;
    std::vector<ReportTypeCell*> typeCells;
    std::vector<ScopedSubscription> toggleSubscriptions;
    TrixPlayer* reportable = nullptr;
    std::vector<TrixPlayer*>* reported = nullptr;
};

// The game-over popup's report form: the three other seats (before, opposite, after the local
// player), one category chosen on one of them, then confirmed. A player is reported once per
// game-over popup: the reported list belongs to it.
class ReportPlayerPopup : public Loomwork::Popup {
public:
    std::vector<WeakRef<ReportPlayerPanel>> reportPanels;
    WeakRef<ReportTypeCell> reportTypeCellTemplate;
    WeakRef<Button> confirmButton;
    WeakRef<Button> backButton;
    // The report service; the cloud service's when not set.
    ReportService* reports = nullptr;

    void Initialize(const std::vector<TrixPlayer*>& trixPlayers,
                    std::vector<TrixPlayer*>& overridableReportedPlayers);
    void Fill(const std::vector<ReportService::ReportType>& types);
    void OnSelected(ReportPlayerPanel& panel);
    void OnConfirmReport();
    ReportPlayerPanel* selectedReportPanel() const { return selected.Get(); }

protected:
    void OnCreated() override;

private:
    ReportService* Service() const;

    std::vector<TrixPlayer*> players;
    std::vector<TrixPlayer*>* reportedList = nullptr;
    WeakRef<ReportPlayerPanel> selected;
    ScopedSubscription confirmClick, backClick;
};

}  // namespace oudiro
