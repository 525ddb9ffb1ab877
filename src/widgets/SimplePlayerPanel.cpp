/*
 * Fills a player panel from a profile, or from a bare name and avatar id. The profile overload
 * delegates to the other one and then rebinds the cell button; the clubhall variant runs that base
 * step before adding rank and clubhall. Widgets are reached through weak references and skipped
 * when absent, so a panel may lack some of them.
 */
#include "widgets/SimplePlayerPanel.h"

#include "cloud/records/ClubhallRecords.h"
#include "engine/EngineObject.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro {

void SimplePlayerPanel::Set(const std::string& userName, std::optional<std::int32_t> avatarID) {
    if (Text* n = nameLabel.Get()) {
        PlayerPanelSources::SetName(*n, userName);
        n->alignment = avatarID ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter;
    }
    if (StaticAvatar* a = avatar.Get()) {
        // The avatar is filled before its object is activated, so it does not appear with the
        // previous player's face.
        if (avatarID) PlayerPanelSources::ShowAvatar(*a, *avatarID);
        a->Object().SetActive(avatarID.has_value());
    }
}

void SimplePlayerPanel::Set(const IUserProfile& userProfile) {
    const std::string name = userProfile.friendlyUserName();
    Set(name, userProfile.avatarID());
    if (Button* b = cellButton.Get()) {
        // A panel can be set again for another player; without clearing, one click would also open
        // the earlier profiles.
        b->onClick.Clear();
        // The handler shares ownership of the snapshot and captures no reference to userProfile.
        std::shared_ptr<ProfileSnapshot> shown = ProfileSnapshot::Of(userProfile, userProfile);
        b->onClick.Add([shown] { ProfilePopupOpener::FetchAndShowProfile(shown); });
    }
}

void SimplePlayerPanel::SetActive(bool active) {
    // Switches the label's parent object, not the label itself.
    if (Text* n = nameLabel.Get())
        if (EngineObject* p = n->Object().Parent()) p->SetActive(active);
}

void SimplePlayerPanel::ClearAvatar() {
    StaticAvatar* a = avatar.Get();
    if (!a) return;
    // Zero size collapses the face and mouth while the avatar object's active state stays as it
    // was.
    if (a->faceImage) a->faceImage->Transform().sizeDelta = {0, 0};
    if (a->mouthImage) a->mouthImage->Transform().sizeDelta = {0, 0};
}

void SimplePlayerPanel::CenterName() {
    if (Text* n = nameLabel.Get()) n->alignment = TextAnchor::MiddleCenter;
}

void SimplePlayerPanelWithClubhall::Set(const IUserProfile& userProfile) {
    SimplePlayerPanel::Set(userProfile);
    SetRankAndClubhall(userProfile);
}

void SimplePlayerPanelWithClubhall::SetRankAndClubhall(const IThinProfile& profile) {
    // A profile without rank info uses a fallback value, so a reused panel does not keep the last
    // player's sprite.
    if (Image* r = rankImage.Get())
        r->sprite =
            PlayerPanelSources::RankSprite(profile.rankInfo().value_or(RankInfo{0, 0, 0, true}).rankLevel);
    SetClubhall(PlayerPanelSources::FactsOf(profile).clubhall.get());
}

void SimplePlayerPanelWithClubhall::ActivateRankAndClubhall(bool active) {
    if (Image* r = rankImage.Get()) r->Object().SetActive(active);
    if (Text* c = clubhallName.Get()) c->Object().SetActive(active);
}

void SimplePlayerPanelWithClubhall::SetClubhall(Clubhall* clubhall) {
    Text* c = clubhallName.Get();
    if (!c) return;
    // Hiding first means a null clubhall leaves no old name on screen.
    c->Object().SetActive(false);
    if (!clubhall) return;
    PlayerPanelSources::SetName(*c, clubhall->name);
    c->Object().SetActive(true);
}

}  // namespace oudiro
