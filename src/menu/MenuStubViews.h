#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cloud/records/IFriend.h"
#include "cloud/records/StoreRecords.h"
#include "views/Popup.h"
#include "views/View.h"

// Stand-ins for the screens the menu opens that other work fills in. Each notes its opening in
// the shell's stub record (StubPopup::Openings) and hides on its close button. Their registered
// names end in the real screen's class name, which the navigation's refusal text quotes.
namespace oudiro::MenuStubs {

class StubOverlay : public Loomwork::View {
public:
    WeakRef<Button> closeButton;

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    virtual std::string StubName() const = 0;
    void Note(const std::string& entry);

private:
    ScopedSubscription close;
};

class LegacyShopView : public StubOverlay {
public:
    void ShowIAPTab() { Note("LegacyShopView.ShowIAPTab"); }
    void ShowProductsTab(ItemType type) {
        Note("LegacyShopView.ShowProductsTab(" + std::to_string(static_cast<int>(type)) + ")");
    }

protected:
    std::string StubName() const override { return "LegacyShopView"; }
};

class FriendsViewV2 : public StubOverlay {
protected:
    std::string StubName() const override { return "FriendsViewV2"; }
};

class TrixSettingsPopup : public StubOverlay {
protected:
    std::string StubName() const override { return "TrixSettingsPopup"; }
};

class ContactUsViewV2 : public StubOverlay {
protected:
    std::string StubName() const override { return "ContactUsViewV2"; }
};

class MoreGamesViewV2 : public StubOverlay {
protected:
    std::string StubName() const override { return "MoreGamesViewV2"; }
};

// The friend picker of an invitation: notes the ids it was given; a test picks through Pick.
class LegacyInviteSelectorPopup : public Loomwork::Popup {
public:
    void Initialize(const std::vector<std::int32_t>& invitedIDs,
                    std::function<void(const IFriend&)> onFriendSelected);
    // Runs the callback, then hides, as choosing a row does.
    void Pick(const IFriend& friendPicked);

protected:
    void ViewWillShow() override;

private:
    std::function<void(const IFriend&)> onSelected;
};

}  // namespace oudiro::MenuStubs
