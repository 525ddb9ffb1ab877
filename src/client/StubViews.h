#pragma once

#include <string>
#include <vector>

#include "client/FriendlyMatchPopup.h"
#include "client/MatchInvitePopup.h"
#include "views/Popup.h"

namespace oudiro {

// Stand-ins for the screens later work fills in: each records its opening (type name and the
// arguments it was given) so the flows that open them can be followed, and closes like any popup.
class StubPopup : public Loomwork::Popup {
public:
    // Every opening since the last reset, oldest first, as "Type" or "Type(arguments)".
    static std::vector<std::string>& Openings();

protected:
    void Record(const std::string& entry) { Openings().push_back(entry); }
    void ViewWillShow() override;
    virtual std::string StubName() const = 0;
};

class UpgradeAccountPopup : public StubPopup {
protected:
    std::string StubName() const override { return "UpgradeAccountPopup"; }
};

class CustomerSupportPopup : public StubPopup {
protected:
    std::string StubName() const override { return "CustomerSupportPopup"; }
};

}  // namespace oudiro
