/*
 * Turns what a caller knows of a player into a ProfileSnapshot and hands it to the one installed
 * opener. The other FetchAndShowProfile overloads only build a snapshot and end in the one that
 * takes it, which does the counting and forwarding. The opener, the count and the last user ID are
 * process-wide and have no locking.
 */
#include "widgets/ProfilePopupOpener.h"

#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {

int openCount = 0;
std::int32_t lastUserID = 0;

ProfilePopupOpener::Opener& InstalledOpener() {
    // Built on first use, so Install works even from another file's static initialiser.
    static ProfilePopupOpener::Opener opener;
    return opener;
}

}  // namespace

std::shared_ptr<ProfileSnapshot> ProfileSnapshot::Of(const IThinAccount& account,
                                                     const IThinProfile& profile) {
    auto s = std::make_shared<ProfileSnapshot>();
    s->id = account.userID();
    s->name = account.userName();
    s->friendlyName = account.friendlyUserName();
    s->guest = account.isGuest();
    s->avatar = profile.avatarID();
    s->rank = profile.rankInfo();
    const PlayerPanelSources::Facts facts = PlayerPanelSources::FactsOf(profile);
    s->xp = facts.xp;
    s->level = facts.level;
    s->clubhall = facts.clubhall;
    return s;
}

void ProfilePopupOpener::Install(Opener opener) {
    InstalledOpener() = std::move(opener);
}

void ProfilePopupOpener::FetchAndShowProfile(std::shared_ptr<ProfileSnapshot> snapshot) {
    // A null snapshot is neither counted nor forwarded. The ID must be read before the move below
    // empties the pointer.
    if (!snapshot) return;
    ++openCount;
    lastUserID = snapshot->id;
    if (const auto& opener = InstalledOpener()) opener(std::move(snapshot));
}

void ProfilePopupOpener::FetchAndShowProfile(const IThinAccount& account, const IThinProfile& profile) {
    FetchAndShowProfile(ProfileSnapshot::Of(account, profile));
}

void ProfilePopupOpener::FetchAndShowProfile(std::int32_t userID, const std::string& friendlyUserName) {
    // The fields not set here keep their defaults, so the popup gets no rank, level 0 and guest
    // false.
    auto s = std::make_shared<ProfileSnapshot>();
    s->id = userID;
    s->name = friendlyUserName;
    s->friendlyName = friendlyUserName;
    FetchAndShowProfile(std::move(s));
}

int ProfilePopupOpener::OpenCount() {
    return openCount;
}

std::int32_t ProfilePopupOpener::LastUserID() {
    return lastUserID;
}

void ProfilePopupOpener::ResetRecord() {
    // The installed opener stays in place.
    openCount = 0;
    lastUserID = 0;
}

}  // namespace oudiro
