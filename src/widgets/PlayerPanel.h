#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cards/profile/IUserProfile.h"
#include "cards/profile/RankInfo.h"
#include "engine/Liveness.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "visuals/StaticAvatar.h"
#include "widgets/PlayerBadge.h"

namespace oudiro {

class Clubhall;
class CharacterCatalog;

// Where the panels find avatars and rank badges; the start-up sets both.
struct PlayerPanelSources {
    static std::shared_ptr<const CharacterCatalog>& Characters();
    // The avatar of an id: the catalogue's character, its default when unknown, or the bare id
    // without a catalogue.
    static AvatarRef AvatarOf(std::int32_t avatarID);
    // The avatar shows the character; without a catalogue it is left as authored.
    static void ShowAvatar(StaticAvatar& avatar, std::int32_t avatarID);
    // The badge sprite of a rank level from the shared rank configuration, or null.
    static const Sprite* RankSprite(std::int32_t rankLevel);
    // A player-typed name into a label: tags neutralised, direction from the text.
    static void SetName(Text& label, const std::string& name);

    // What the profile records carry beyond the thin profile: experience, level and Clubhall.
    struct Facts {
        std::int32_t xp = 0;
        std::int32_t level = 0;
        std::shared_ptr<Clubhall> clubhall;
    };
    static Facts FactsOf(const IThinProfile& profile);
};

// A player in a cell or popup: name, avatar, level and rank. Embedded in its screen's component;
// its tap (through cellButton) opens the player profile popup.
class PlayerPanel {
public:
    virtual ~PlayerPanel() = default;

    WeakRef<StaticAvatar> avatarImage;
    WeakRef<Text> nameLabel;
    WeakRef<Text> levelLabel;
    WeakRef<Text> rankLabel;
    WeakRef<Image> rankImage;
    WeakRef<Button> cellButton;

    virtual void SetPlayer(const IUserProfile& userProfile) { SetPlayer(userProfile, userProfile); }
    virtual void SetPlayer(const IThinAccount& acc, const IThinProfile& profile);
    void SetPlayer(std::int32_t userID, const std::string& userName, std::int32_t avatarID, std::int32_t xp,
                   std::int32_t level, std::optional<RankInfo> rankInfo);
    void SetActive(bool active);
    void DisableShowProfileButton() { cellButton = {}; }
    bool IsDestroyed() const { return !avatarImage.Get(); }
};

class PlayerPanelWithClubhall : public PlayerPanel {
public:
    WeakRef<EngineObject> clubhallPanel;
    WeakRef<PlayerBadge> clubhallBadge;
    WeakRef<Text> clubhallNameLabel;

    using PlayerPanel::SetPlayer;
    void SetPlayer(const IUserProfile& userProfile) override { SetPlayer(userProfile, userProfile); }
    void SetPlayer(const IThinAccount& acc, const IThinProfile& profile) override;
    void SetClubhall(Clubhall* clubhall);
};

class PlayerPanelWithLevelSlider : public PlayerPanelWithClubhall {
public:
    WeakRef<Slider> levelSlider;

    using PlayerPanel::SetPlayer;
    void SetPlayer(const IUserProfile& userProfile) override { SetPlayer(userProfile, userProfile); }
    void SetPlayer(const IThinAccount& acc, const IThinProfile& profile) override;
    // The slider's move to a level progress: back to 0 first when the progress is below it (a new
    // level), then 0.5 s to the progress.
    void ShowProgress(float progress);
};

// A base class's field as a field of the record P, as the record codec reads them.
template <class P, class B, class V>
constexpr V P::*AsFieldOf(V B::*member) {
    return static_cast<V P::*>(member);
}

template <class P, class F>
void VisitPlayerPanelFields(F&& f) {
    f("avatarImage", AsFieldOf<P>(&P::avatarImage));
    f("nameLabel", AsFieldOf<P>(&P::nameLabel));
    f("levelLabel", AsFieldOf<P>(&P::levelLabel));
    f("rankLabel", AsFieldOf<P>(&P::rankLabel));
    f("rankImage", AsFieldOf<P>(&P::rankImage));
    f("cellButton", AsFieldOf<P>(&P::cellButton));
}

template <>
struct RecordFields<PlayerPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        VisitPlayerPanelFields<PlayerPanel>(f);
    }
};

template <>
struct RecordFields<PlayerPanelWithClubhall> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        VisitPlayerPanelFields<PlayerPanelWithClubhall>(f);
        f("clubhallPanel", &PlayerPanelWithClubhall::clubhallPanel);
        f("clubhallBadge", &PlayerPanelWithClubhall::clubhallBadge);
        f("clubhallNameLabel", &PlayerPanelWithClubhall::clubhallNameLabel);
    }
};

template <>
struct RecordFields<PlayerPanelWithLevelSlider> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using P = PlayerPanelWithLevelSlider;
        VisitPlayerPanelFields<P>(f);
        f("clubhallPanel", AsFieldOf<P>(&P::clubhallPanel));
        f("clubhallBadge", AsFieldOf<P>(&P::clubhallBadge));
        f("clubhallNameLabel", AsFieldOf<P>(&P::clubhallNameLabel));
        f("levelSlider", &P::levelSlider);
    }
};

}  // namespace oudiro
