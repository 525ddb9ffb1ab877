#include "client/StubViews.h"

namespace oudiro {

std::vector<std::string>& StubPopup::Openings() {
    static std::vector<std::string> list;
    return list;
}

void StubPopup::ViewWillShow() {
    Record(StubName());
    Popup::ViewWillShow();
}

void MatchInvitePopup::Initialize(const std::string& inviterName, int inviterExp, int inviterAvatar,
                                  int inviterUserID, const IVenue* venue, TeamPreference teamPreference) {
    Record("MatchInvitePopup.Initialize(" + inviterName + ", " + std::to_string(inviterExp) + ", " +
           std::to_string(inviterAvatar) + ", " + std::to_string(inviterUserID) + ", " +
           (venue ? std::to_string(venue->id()) : std::string("null")) + ", " +
           std::to_string(static_cast<int>(teamPreference)) + ")");
}

void FriendlyMatchPopup::Initialize(const IVenue* venue, TeamPreference teamPref, bool groupLeader) {
    Record("FriendlyMatchPopup.Initialize(" + (venue ? std::to_string(venue->id()) : std::string("null")) +
           ", " + std::to_string(static_cast<int>(teamPref)) + ", " + (groupLeader ? "true" : "false") + ")");
}

}  // namespace oudiro
