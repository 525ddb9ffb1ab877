/*
 * Lets the local player report one of the other three players under one category. The popup
 * fetches the categories, gives each opponent a panel and remembers the panel chosen last; each
 * panel builds a toggle cell per category. Choosing a cell clears the others in its panel and,
 * through the popup's callback, those in the other panels, so one category at most stays chosen.
 * Confirming sends the report and adds the player to the caller's list, which later marks that
 * player as reported.
 */
#include "tablescene/ReportPlayerPopup.h"

#include <algorithm>

#include "client/PopupView.h"
#include "client/Services.h"
#include "cloud/ICloudService.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"
#include "runtime/TranslateUtility.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {
// Opacity of a panel's white background without and with a chosen category.
constexpr float idleAlpha = 0.05f;
constexpr float chosenAlpha = 0.15f;
}  // namespace

// ---- ReportTypeCell

std::string ReportTypeCell::TermOf(const ReportService::ReportType& report) {
    std::string name = report.reportName;
    // A name such as "Two Words" becomes the term "OneTime/Report_TwoWords". The unsigned char
    // parameter matters, since std::isspace is undefined for negative char values.
    name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); }),
               name.end());
    return "OneTime/Report_" + name;
}

void ReportTypeCell::Initialize(const ReportService::ReportType& report) {
    reportType = report;
    if (Text* text = label.Get()) TranslateUtility::SetTranslationTerm(*text, TermOf(report));
}

// ---- ReportPlayerPanel

std::shared_ptr<IUserProfile> ReportPlayerPanel::userProfile() const {
    return reportable ? reportable->userProfile : nullptr;
}

void ReportPlayerPanel::Initialize(TrixPlayer* reportablePlayer, std::vector<TrixPlayer*>& reportedPlayers,
                                   const std::vector<ReportService::ReportType>& types,
                                   const ReportTypeCell& cellTemplate,
                                   std::function<void(ReportPlayerPanel&)> selectedCallback) {
    onSelected = std::move(selectedCallback);
    reportable = reportablePlayer;
    // Only the address is kept, so the caller's list has to outlive this panel.
    reported = &reportedPlayers;
    // Compares pointers, so a player counts as reported only while the same TrixPlayer object is
    // in use.
    const bool alreadyReported =
        std::find(reportedPlayers.begin(), reportedPlayers.end(), reportablePlayer) != reportedPlayers.end();
    const std::shared_ptr<IUserProfile> profile = userProfile();
    if (ProfilePanel* panel = playerPanel.Get()) {
        panel->Object().SetActive(profile != nullptr);
        if (profile) panel->SetProfile(*profile, "");
    }
    // The area two levels above the grid holds the cells or the reported mark. It is hidden only
    // for a player who has no profile and was not reported.
    EngineObject* area = grid.Get() && grid->Parent() ? grid->Parent()->Parent() : nullptr;
    if (area) area->SetActive(alreadyReported || profile != nullptr);
    if (EngineObject* mark = reportIndicator.Get()) mark->SetActive(alreadyReported);
    // Without cells GetSelectedReportType finds nothing, so this panel cannot send a second
    // report.
    if (alreadyReported) return;
    for (const ReportService::ReportType& t : types) CreateReportTypeCell(t, cellTemplate);
}

ReportTypeCell& ReportPlayerPanel::CreateReportTypeCell(const ReportService::ReportType& reportType,
                                                        const ReportTypeCell& cellTemplate) {
    // Without a grid the cells go directly under the panel. The copy is activated because the
    // template itself may be inactive.
    EngineObject& copy = oudiro::Instantiate(cellTemplate.Object(), grid.Get() ? grid.Get() : &Object());
    copy.SetActive(true);
    ReportTypeCell& cell = *copy.GetComponent<ReportTypeCell>();
    cell.Initialize(reportType);
    if (Toggle* toggle = cell.toggle.Get()) {
        // Set before the subscription and without notice, so building the cells does not look like
        // a choice.
        toggle->SetIsOnWithoutNotify(false);
        ReportTypeCell* at = &cell;
        toggleSubscriptions.emplace_back(
            toggle->onValueChanged.Add([this, at](bool on) { OnToggled(*at, on); }));
    }
    typeCells.push_back(&cell);
    return cell;
}

void ReportPlayerPanel::OnToggled(ReportTypeCell& cell, bool on) {
    if (on) {
        // The popup clears the other panels first, then the loop clears this panel's other cells.
        // Both do it without notice; otherwise every cleared toggle would come back into this
        // method.
        if (onSelected) onSelected(*this);
        for (ReportTypeCell* other : typeCells)
            if (other != &cell)
                if (Toggle* t = other->toggle.Get()) t->SetIsOnWithoutNotify(false);
        SetSelectedColor(true);
        return;
    }
    // Reached when a toggle is switched off directly. The background dims only if no other
    // category is still on.
    if (!GetSelectedReportType()) SetSelectedColor(false);
}

std::optional<ReportService::ReportType> ReportPlayerPanel::GetSelectedReportType() const {
    for (ReportTypeCell* c : typeCells)
        if (Toggle* t = c->toggle.Get(); t && t->IsOn()) return c->reportType;
    return std::nullopt;
}

void ReportPlayerPanel::Deselect() {
    for (ReportTypeCell* c : typeCells)
        if (Toggle* t = c->toggle.Get()) t->SetIsOnWithoutNotify(false);
    SetSelectedColor(false);
}

void ReportPlayerPanel::SetSelectedColor(bool isSelected) {
    if (Image* back = backgroundImage.Get())
        back->color = Color{1, 1, 1, isSelected ? chosenAlpha : idleAlpha};
}

// ---- ReportPlayerPopup

void ReportPlayerPopup::OnCreated() {
    Popup::OnCreated();
    if (Button* confirm = confirmButton.Get())
        confirmClick = confirm->onClick.Add([this] { OnConfirmReport(); });
    if (Button* back = backButton.Get()) backClick = back->onClick.Add([this] { Hide(); });
}

ReportService* ReportPlayerPopup::Service() const {
    // A service set on the popup takes precedence; otherwise the cloud's is used, and the result
    // is null if there is no cloud service or its report service is of another type.
    if (reports) return reports;
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? dynamic_cast<ReportService*>(cloud->ReportService()) : nullptr;
}

void ReportPlayerPopup::Initialize(const std::vector<TrixPlayer*>& trixPlayers,
                                   std::vector<TrixPlayer*>& overridableReportedPlayers) {
    // Both are stored before the fetch because Fill reads them, and the callback may run before
    // Fetch returns.
    players = trixPlayers;
    reportedList = &overridableReportedPlayers;
    ReportService* service = Service();
    if (!service) {
        // No categories: the panels stay empty and confirming does nothing.
        EngineLog::Warning("The report categories are not available.");
        return;
    }
    service->reportTypes().Fetch(
        [this, watch = Watch()](const std::shared_ptr<ReportService::ReportTypeList>& types) {
            // The answer may come after the popup is closed, so the watch is tested before any
            // member is touched.
            if (watch.IsAlive() && types) Fill(*types);
        },
        FetchStyle::Cached);
}

void ReportPlayerPopup::Fill(const std::vector<ReportService::ReportType>& types) {
    TrixPlayer* local = nullptr;
    for (TrixPlayer* p : players)
        if (p && p->isLocal()) {
            local = p;
            break;
        }
    ReportTypeCell* cellTemplate = reportTypeCellTemplate.Get();
    if (!local || !cellTemplate || !reportedList) return;
    // Neighbours are found through the seat links, not through the order of the players list.
    auto* next = dynamic_cast<TrixPlayer*>(local->nextPlayer);
    auto* opposite = next ? dynamic_cast<TrixPlayer*>(next->nextPlayer) : nullptr;
    // With seats 0 to 3 linked in turn and the local player in 0, the panels show 3, 2 and 1. A
    // panel whose neighbour is missing is left uninitialized.
    TrixPlayer* order[] = {dynamic_cast<TrixPlayer*>(local->previous), opposite, next};
    for (std::size_t i = 0; i < reportPanels.size() && i < 3; ++i)
        if (ReportPlayerPanel* panel = reportPanels[i].Get(); panel && order[i])
            panel->Initialize(order[i], *reportedList, types, *cellTemplate,
                              [this](ReportPlayerPanel& p) { OnSelected(p); });
}

void ReportPlayerPopup::OnSelected(ReportPlayerPanel& panel) {
    // Runs inside the toggle's own change event. The weak reference lets OnConfirmReport notice a
    // panel that is gone.
    selected = WeakRef<ReportPlayerPanel>(&panel, panel.Watch());
    for (const WeakRef<ReportPlayerPanel>& p : reportPanels)
        if (ReportPlayerPanel* other = p.Get(); other && other != &panel) other->Deselect();
}

void ReportPlayerPopup::OnConfirmReport() {
    ReportPlayerPanel* panel = selected.Get();
    if (!panel) return;
    const std::optional<ReportService::ReportType> type = panel->GetSelectedReportType();
    // A panel stays selected after its toggle is switched off again, so a missing category is
    // still possible here. The popup then stays open behind the message.
    if (!type) {
        View::ShowPopup<PopupView>().SetTranslatedMessage("NoReportTypeSelected");
        return;
    }
    const std::shared_ptr<IUserProfile> profile = panel->userProfile();
    // A report needs the profile's user id; without a profile nothing is sent and the popup stays
    // open.
    if (!profile) return;
    if (ReportService* service = Service()) service->reportUser(profile->userID(), *type);
    // This is the list Initialize was given, so a popup opened later with it shows the reported
    // mark in place of the categories.
    if (std::vector<TrixPlayer*>* list = panel->reportedPlayers()) list->push_back(panel->player());
    Hide();
}

}  // namespace oudiro
