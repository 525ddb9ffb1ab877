/*
 * Adds the popup's StubName to one program-wide list before the base popup shows.
 */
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

}  // namespace oudiro
