/*
 * Defines a compact player panel, a variant with rank and clubhall, and the field tables that list
 * their widget references by name. Filling from a profile is virtual, so code holding the base
 * type also updates the variant's extra widgets. Filling from a name and avatar id is not virtual
 * and touches only the base widgets.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cards/profile/IUserProfile.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "visuals/StaticAvatar.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

class Clubhall;

// The lighter player panel: a name and, when given, an avatar.
class SimplePlayerPanel {
public:
    virtual ~SimplePlayerPanel() = default;

    WeakRef<StaticAvatar> avatar;
    WeakRef<Text> nameLabel;
    WeakRef<Button> cellButton;

    virtual void Set(const IUserProfile& userProfile);
    // Without an avatar id the avatar hides and the name centres.
    void Set(const std::string& userName, std::optional<std::int32_t> avatarID);
    void SetActive(bool active);
    void ClearAvatar();
    void CenterName();
    // The avatar reference alone decides; the label and button are not consulted.
    bool IsDestroyed() const { return !avatar.Get(); }
};

// The using-declaration keeps the name-and-avatar Set callable here, since the override would
// otherwise hide it.
class SimplePlayerPanelWithClubhall : public SimplePlayerPanel {
public:
    WeakRef<Image> rankImage;
    WeakRef<Text> clubhallName;

    using SimplePlayerPanel::Set;
    void Set(const IUserProfile& userProfile) override;
    void SetRankAndClubhall(const IThinProfile& profile);
    void ActivateRankAndClubhall(bool active);
    void SetClubhall(Clubhall* clubhall);
};

template <>
struct RecordFields<SimplePlayerPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("avatar", &SimplePlayerPanel::avatar);
        f("nameLabel", &SimplePlayerPanel::nameLabel);
        f("cellButton", &SimplePlayerPanel::cellButton);
    }
};

// A specialization is not inherited, so the base panel's three fields are listed again.
template <>
struct RecordFields<SimplePlayerPanelWithClubhall> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using P = SimplePlayerPanelWithClubhall;
        // The address of an inherited member has the base class's pointer type, hence AsFieldOf;
        // the variant's own fields need no conversion.
        f("avatar", AsFieldOf<P>(&P::avatar));
        f("nameLabel", AsFieldOf<P>(&P::nameLabel));
        f("cellButton", AsFieldOf<P>(&P::cellButton));
        f("rankImage", &P::rankImage);
        f("clubhallName", &P::clubhallName);
    }
};

}  // namespace oudiro
