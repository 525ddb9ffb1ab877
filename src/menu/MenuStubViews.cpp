#include "menu/MenuStubViews.h"

#include "client/StubViews.h"

namespace oudiro::MenuStubs {

void StubOverlay::OnCreated() {
    View::OnCreated();
    // The subscription is kept in a member, so the handler's capture of this is tied to the view's
    // own lifetime.
    if (Button* b = closeButton.Get()) close = b->onClick.Add([this] { Hide(); });
}

void StubOverlay::ViewWillShow() {
    Note(StubName());
    View::ViewWillShow();
}

void StubOverlay::Note(const std::string& entry) {
    StubPopup::Openings().push_back(entry);
}

void LegacyInviteSelectorPopup::ViewWillShow() {
    StubPopup::Openings().push_back("LegacyInviteSelectorPopup");
    Popup::ViewWillShow();
}

void LegacyInviteSelectorPopup::Initialize(const std::vector<std::int32_t>& invitedIDs,
                                           std::function<void(const IFriend&)> onFriendSelected) {
    std::string ids;
    // Ids 4 and 7 give "4, 7"; an empty list gives "Initialize()".
    for (std::int32_t id : invitedIDs) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    StubPopup::Openings().push_back("LegacyInviteSelectorPopup.Initialize(" + ids + ")");
    onSelected = std::move(onFriendSelected);
}

void LegacyInviteSelectorPopup::Pick(const IFriend& friendPicked) {
    if (onSelected) onSelected(friendPicked);
    Hide();
}

}  // namespace oudiro::MenuStubs
