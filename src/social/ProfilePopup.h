#pragma once

#include "cloud/records/AccountRecords.h"
#include "views/Popup.h"

namespace oudiro {

// The profile popup as screens that show it by its base type see it: the layout decides which
// form answers.
class ProfilePopup : public Loomwork::Popup {
public:
    virtual void ShowProfile(Profile& profile) = 0;
};

}  // namespace oudiro
