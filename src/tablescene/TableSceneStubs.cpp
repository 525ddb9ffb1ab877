/*
 * Records the given players' names joined by commas, as in "ReportPlayerPopup(A,B)", and leaves
 * the reported list untouched.
 */
#include "tablescene/TableSceneStubs.h"

#include "trix/rules/TrixPlayer.h"

namespace oudiro {

void ReportPlayerPopup::Initialize(const std::vector<TrixPlayer*>& players, std::vector<TrixPlayer*>&) {
    std::string names;
    for (const TrixPlayer* p : players) names += (names.empty() ? "" : ",") + p->name;
    Record("ReportPlayerPopup(" + names + ")");
}

}  // namespace oudiro
