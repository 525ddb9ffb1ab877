/*
 * Fills profile widgets from the signed-in account or from a profile the caller passes in. Both
 * components find the account service through one shared static function, and SignedIn reduces
 * "not installed", "no service" and "not logged in" to a single null. ProfilePanel reads the
 * account once per enable, while LocalPlayerPanel also subscribes to the service's events and
 * refills itself until it is disabled.
 */
#include "widgets/ProfilePanel.h"

#include "cloud/IAccountService.h"
#include "cloud/records/RecordSupport.h"
#include "widgets/FeltboxFrontendExtensions.h"

namespace oudiro {

namespace {

IAccountService* SignedIn() {
    const auto& source = ProfilePanel::AccountService();
    IAccountService* s = source ? source() : nullptr;
    return s && s->isLoggedIn() ? s : nullptr;
}

}  // namespace

std::function<IAccountService*()>& ProfilePanel::AccountService() {
    static std::function<IAccountService*()> source;
    return source;
}

void ProfilePanel::SetProfile(const IUserProfile& profile, const std::string& country) {
    // A profile without rank info is drawn with zeros, so a reused panel does not keep the
    // previous player's rank.
    const RankInfo rank = profile.rankInfo().value_or(RankInfo{0, 0, 0, true});
    if (Text* n = playerNameLabel.Get()) PlayerPanelSources::SetName(*n, profile.friendlyUserName());
    if (StaticAvatar* a = avatar.Get()) PlayerPanelSources::ShowAvatar(*a, profile.avatarID());
    if (Image* r = rankImage.Get()) r->sprite = PlayerPanelSources::RankSprite(rank.rankLevel);
    // The rank table may not be loaded yet; the slider then keeps its present value.
    if (Slider* s = rankSlider.Get())
        if (const auto& ranks = RecordConfigs::StarRanks) s->SetValue(ranks->GetRank(rank.score).Progress());
    if (Text* g = goldenCardsLabel.Get()) g->SetText(std::to_string(rank.score));
    const PlayerPanelSources::Facts facts = PlayerPanelSources::FactsOf(profile);
    if (Text* l = levelLabel.Get()) l->SetText(std::to_string(facts.level));
    if (Slider* s = levelSlider.Get()) FeltboxFrontendExtensions::SetFromXP(*s, facts.xp);
    if (Image* f = countryFlag.Get()) FeltboxFrontendExtensions::SetCountrySprite(*f, country);
}

void ProfilePanel::EnableLevelIndicator(bool en) {
    // The label's parent is switched, so whatever else sits under that parent appears and
    // disappears with it.
    if (Text* l = levelLabel.Get())
        if (EngineObject* p = l->Object().Parent()) p->SetActive(en);
}

void ProfilePanel::EnableRankIndicator(bool en) {
    if (Image* r = rankImage.Get()) r->Object().SetActive(en);
}

void ProfilePanel::OnEnable() {
    if (!autoLoadLocalProfile) return;
    IAccountService* s = SignedIn();
    if (!s) return;
    auto profile = s->currentProfile();
    auto account = s->currentAccount();
    if (profile) SetProfile(*profile, account ? account->country : std::string());
}

void LocalPlayerPanel::OnEnable() {
    IAccountService* s = SignedIn();
    if (!s) {
        playerPanel.SetPlayer(0, "Player", 0, 0, 1, std::nullopt);
        playerPanel.SetClubhall(nullptr);
        return;
    }
    // Both callbacks hold a raw this, so the handles must be dropped in OnDisable. A panel enabled
    // while signed out returns above without subscribing and keeps its placeholder.
    profileUpdated = s->OnProfileUpdated().Add([this] { UpdatePlayerPanel(); });
    avatarChanged = s->OnProfileAvatarChange().Add([this](std::int32_t a) { OnAvatarChanged(a); });
    UpdatePlayerPanel();
}

void LocalPlayerPanel::OnDisable() {
    profileUpdated = {};
    avatarChanged = {};
}

void LocalPlayerPanel::UpdatePlayerPanel() {
    // After a sign-out the panel keeps what it last showed.
    IAccountService* s = SignedIn();
    if (!s) return;
    if (auto profile = s->currentProfile()) playerPanel.SetPlayer(*profile);
}

void LocalPlayerPanel::OnAvatarChanged(std::int32_t) {
    UpdatePlayerPanel();
}

}  // namespace oudiro
