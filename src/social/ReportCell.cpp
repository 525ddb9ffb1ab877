/*
 * Runs one row of the report list: Set binds it to a player, ToggleState swaps its closed and
 * opened halves, and each opening asks for the backend's reasons to fill the reason buttons. A
 * tapped reason goes through ReportPlayer, which sends the report and folds the row shut. Awake
 * gives the halves opposite starting states, on which the swapping relies.
 */
#include "social/ReportCell.h"

#include "client/Services.h"
#include "runtime/TranslateUtility.h"
#include "translation/TextExtensions.h"

namespace oudiro {

namespace {

constexpr const char* ReasonTermPrefix = "Report/";

ReportService* ReportsOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    // The cast gives null when the cloud offers some other implementation, and callers treat that
    // like a missing cloud.
    return cloud ? dynamic_cast<ReportService*>(cloud->ReportService()) : nullptr;
}

void Replace(const WeakRef<Button>& ref, std::function<void()> action) {
    if (Button* b = ref.Get()) {
        // Set and PopulateReportButtons can run again on the same cell; without the clear, one tap
        // would also fire the older handlers.
        b->onClick.Clear();
        b->onClick.Add(std::move(action));
    }
}

}  // namespace

void ReportCell::Awake() {
    if (EngineObject* c = cellClosed.Get()) c->SetActive(true);
    if (EngineObject* o = cellOpened.Get()) o->SetActive(false);
}

void ReportCell::Set(const Player& player) {
    currentProfile = player.userProfile;
    if (currentProfile) playerPanel.SetPlayer(*currentProfile);
    Replace(reportToggleButton, [this] { ToggleState(); });
    Replace(closeButton, [this] { ToggleState(); });
    if (EngineObject* r = reportedLabel.Get()) r->SetActive(false);
    if (Text* n = cellOpenedName.Get())
        TextExtensions::SetMultilingualText(*n, player.name, AlignmentType::DontChange, true, true);
}

void ReportCell::ToggleState() {
    EngineObject* closed = cellClosed.Get();
    EngineObject* opened = cellOpened.Get();
    if (closed) closed->SetActive(!closed->ActiveSelf());
    if (!opened) return;
    opened->SetActive(!opened->ActiveSelf());
    // Past this point the row has just opened; closing it needs no fetch.
    if (!opened->ActiveSelf()) return;
    ReportService* reports = ReportsOrNull();
    if (!reports) return;
    // The answer may come after the cell is destroyed, so the callback tests this watch before it
    // touches the cell.
    LivenessWatch alive = Watch();
    // A failed fetch leaves the buttons as they were.
    reports->reportTypes().Fetch(
        [this, alive](const std::shared_ptr<ReportService::ReportTypeList>& types) {
            if (alive.IsAlive() && types) PopulateReportButtons(*types);
        },
        FetchStyle::Cached);
}

void ReportCell::PopulateReportButtons(const ReportService::ReportTypeList& types) {
    for (std::size_t i = 0; i < reportButtons.size(); ++i) {
        Button* button = reportButtons[i].Get();
        if (!button) continue;
        // With five buttons and three reasons, indexes 3 and 4 are hidden; reasons beyond the last
        // button are not shown.
        if (i >= types.size()) {
            button->Object().SetActive(false);
            continue;
        }
        button->Object().SetActive(true);
        // The reasons' names are the backend's, each a term under "Report/".
        const std::string term = std::string(ReasonTermPrefix) + types[i].reportName;
        if (Text* caption = button->Object().GetComponentInChildren<Text>())
            TranslateUtility::SetTranslationTerm(*caption, term);
        // Copied, since the list is only borrowed for this call while the handler stays on the
        // button.
        ReportService::ReportType reason = types[i];
        Replace(reportButtons[i], [this, reason] { ReportPlayer(reason); });
    }
}

void ReportCell::ReportPlayer(const ReportService::ReportType& reason) {
    if (reported) return;
    reported = true;
    if (Button* b = reportToggleButton.Get()) b->Object().SetActive(false);
    if (EngineObject* r = reportedLabel.Get()) r->SetActive(true);
    if (ReportService* reports = ReportsOrNull(); reports && currentProfile)
        reports->reportUser(currentProfile->userID(), reason);
    // A reason is picked in the opened half, so this flip closes it and returns before any fetch.
    ToggleState();
}

}  // namespace oudiro
