/*
 * Fills player panels from account and profile records. PlayerPanel::SetPlayer gathers experience,
 * level and Clubhall through FactsOf, writes to the labels and images that are set, and binds the
 * tap to the new player. PlayerPanelWithClubhall runs that and adds the badge;
 * PlayerPanelWithLevelSlider starts its progress tween and then runs the Clubhall step. Avatars
 * depend on the catalogue behind Characters(), levels and rank sprites on RecordConfigs, and the
 * code copes with each of these being unset.
 */
#include "widgets/PlayerPanel.h"

#include "cloud/records/AccountRecords.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/RecordSupport.h"
#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "translation/TextExtensions.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro {

std::shared_ptr<const CharacterCatalog>& PlayerPanelSources::Characters() {
    // Handed out by reference so that start-up can assign it; the pointer is null until then.
    static std::shared_ptr<const CharacterCatalog> catalog;
    return catalog;
}

AvatarRef PlayerPanelSources::AvatarOf(std::int32_t avatarID) {
    // An empty catalogue counts as none, and a lookup without a result falls through to the bare
    // id.
    if (const auto& c = Characters(); c && c->NumberOfCharacters() > 0)
        if (auto character = c->GetCharacter(avatarID, true)) return character->avatarReference;
    AvatarRef bare;
    bare.avatarIdentifier = avatarID;
    return bare;
}

void PlayerPanelSources::ShowAvatar(StaticAvatar& avatar, std::int32_t avatarID) {
    if (const auto& c = Characters(); c && c->NumberOfCharacters() > 0) avatar.SetAvatar(AvatarOf(avatarID));
}

const Sprite* PlayerPanelSources::RankSprite(std::int32_t rankLevel) {
    const auto& ranks = RecordConfigs::StarRanks;
    if (!ranks) return nullptr;
    const std::string name = ranks->GetRankSprite(rankLevel);
    return name.empty() ? nullptr : Engine::Current().Resources().GetSprite(name);
}

void PlayerPanelSources::SetName(Text& label, const std::string& name) {
    TextExtensions::SetMultilingualText(label, name, AlignmentType::DontChange, true, true);
}

PlayerPanelSources::Facts PlayerPanelSources::FactsOf(const IThinProfile& profile) {
    Facts f;
    // The first matching type wins. The concrete records come before ISuperThinProfile, which
    // supplies only experience here.
    if (auto* p = dynamic_cast<const Profile*>(&profile)) {
        f.xp = p->xp;
        f.level = p->storedLevel();
        f.clubhall = p->clubhall();
    } else if (auto* t = dynamic_cast<const ThinProfile*>(&profile)) {
        f.xp = t->xp;
        f.level = t->storedLevel();
        f.clubhall = t->clubhall;
    } else if (auto* m = dynamic_cast<const ClubhallMember*>(&profile)) {
        f.xp = m->xp;
        f.clubhall = m->clubhall();
    } else if (auto* s = dynamic_cast<const ISuperThinProfile*>(&profile)) {
        f.xp = s->xp();
    }
    // With a configuration the level is derived from experience and replaces any stored one.
    // Without it, members and super-thin profiles stay at level 0.
    if (const auto& levels = RecordConfigs::LevelConfig) f.level = levels->GetLevel(f.xp);
    return f;
}

void PlayerPanel::SetPlayer(std::int32_t, const std::string& userName, std::int32_t avatarID, std::int32_t,
                            std::int32_t level, std::optional<RankInfo> rankInfo) {
    if (Text* n = nameLabel.Get()) PlayerPanelSources::SetName(*n, userName);
    if (StaticAvatar* a = avatarImage.Get()) PlayerPanelSources::ShowAvatar(*a, avatarID);
    if (Text* l = levelLabel.Get()) l->SetText(std::to_string(level));
    if (Image* r = rankImage.Get()) {
        // A panel can be filled again for another player, so the rank is switched both on and off
        // here.
        r->Object().SetActive(rankInfo.has_value());
        if (rankInfo) r->sprite = PlayerPanelSources::RankSprite(rankInfo->rankLevel);
    }
    if (Text* r = rankLabel.Get()) {
        r->Object().SetActive(rankInfo.has_value());
        if (rankInfo) r->SetText(std::to_string(rankInfo->score));
    }
}

void PlayerPanel::SetPlayer(const IThinAccount& acc, const IThinProfile& profile) {
    const PlayerPanelSources::Facts facts = PlayerPanelSources::FactsOf(profile);
    const std::string name = acc.friendlyUserName();
    SetPlayer(acc.userID(), name, profile.avatarID(), facts.xp, facts.level, profile.rankInfo());
    if (Button* b = cellButton.Get()) {
        // Without this, a refilled cell would also open the popups of its earlier players. It
        // removes handlers added elsewhere as well.
        b->onClick.Clear();
        // The tap comes after this call has returned, when the two references may no longer be
        // valid, so the handler owns a snapshot.
        std::shared_ptr<ProfileSnapshot> shown = ProfileSnapshot::Of(acc, profile);
        b->onClick.Add([shown] { ProfilePopupOpener::FetchAndShowProfile(shown); });
    }
}

void PlayerPanel::SetActive(bool active) {
    // Switches the avatar's parent, so whatever else sits under that parent goes with it.
    if (StaticAvatar* a = avatarImage.Get())
        if (EngineObject* p = a->Object().Parent()) p->SetActive(active);
}

void PlayerPanelWithClubhall::SetPlayer(const IThinAccount& acc, const IThinProfile& profile) {
    PlayerPanel::SetPlayer(acc, profile);
    // The temporary Facts keeps the Clubhall alive until this statement ends, which is long enough
    // because SetClubhall does not keep the raw pointer.
    SetClubhall(PlayerPanelSources::FactsOf(profile).clubhall.get());
}

void PlayerPanelWithClubhall::SetClubhall(Clubhall* clubhall) {
    if (EngineObject* p = clubhallPanel.Get()) p->SetActive(clubhall != nullptr);
    // A null Clubhall is passed on too, so the badge drops its old emblem for the placeholder.
    if (PlayerBadge* b = clubhallBadge.Get()) b->SetEmblem(clubhall);
    if (clubhall)
        if (Text* n = clubhallNameLabel.Get()) PlayerPanelSources::SetName(*n, clubhall->name);
}

void PlayerPanelWithLevelSlider::ShowProgress(float progress) {
    Slider* s = levelSlider.Get();
    if (!s) return;
    // A tween from an earlier call would otherwise keep writing to the slider against the new one.
    Tweens::Kill(s);
    // Going from 0.8 to 0.3 restarts at 0 and grows to 0.3; going from 0.3 to 0.8 continues from
    // where it is.
    if (progress < s->Value()) s->SetValue(0);
    WeakRef<Slider> w = levelSlider;
    Tweens::To([w] { return w.Get() ? w.Get()->Value() : 0.0f; },
               [w](float v) {
                   if (Slider* sl = w.Get()) sl->SetValue(v);
               },
               progress, 0.5f)
        .SetId(s)
        .SetTarget(s->Object().Watch());
}

void PlayerPanelWithLevelSlider::SetPlayer(const IThinAccount& acc, const IThinProfile& profile) {
    // The level band comes from the level configuration: no level service runs at start-up.
    if (const auto& levels = RecordConfigs::LevelConfig)
        ShowProgress(levels->GetLevelInfo(PlayerPanelSources::FactsOf(profile).xp).levelProgress());
    // Runs with or without a level configuration; only the slider is left untouched when there is
    // none.
    PlayerPanelWithClubhall::SetPlayer(acc, profile);
}

}  // namespace oudiro
