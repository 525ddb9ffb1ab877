/*
 * Keeps the row of invite slots in step with the player's match group. Slot 0 stands for the
 * player and the rest take friends; taps go to the matchmaker as invites or withdrawals, and its
 * events confirm or empty the slots. Such changes end in ReportCount, which tells the owner how
 * many friends are seated and resets the group state when there are none. In team venues the side
 * follows from whether the slot index is odd or even, a rule shared by inviting, seating joiners
 * and choosing placeholders. Initialize has to come first, as invite taps do nothing without a
 * selected venue.
 */
#include "menu/VenueInvitePanel.h"

#include "client/FeltboxPopups.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "engine/tween/Tweens.h"
#include "gameserver/FeltboxUser.h"
#include "menu/LegacyInviteSelectorPopup.h"
#include "menu/TrixVenueUtility.h"
#include "netclient/ClientMatchmakerScope.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

void InviteSlot::SetInvitedFriend(const SlotUser& user, bool pendingJoin, bool showCancelInviteButton) {
    currentUser = user;
    if (StaticAvatar* a = avatar.Get()) a->SetAvatar(PlayerPanelSources::AvatarOf(user.avatarID));
    ShowFriend(true);
    SetPendingJoin(pendingJoin);
    // A taken slot must not open the friend picker again; ClearInvitedFriend turns the button back
    // on.
    if (Button* b = button.Get()) b->interactable = false;
    if (Button* c = cancelInviteButton.Get()) c->Object().SetActive(showCancelInviteButton);
}

// Also works on a slot that is already empty, which OnPlayerLeftGroup relies on when it clears the
// whole row.
void InviteSlot::ClearInvitedFriend() {
    currentUser.reset();
    ShowFriend(false);
    SetPendingJoin(false);
    if (Button* b = button.Get()) b->interactable = true;
    if (Button* c = cancelInviteButton.Get()) c->Object().SetActive(false);
}

void InviteSlot::ShowFriend(bool shown) {
    if (StaticAvatar* a = avatar.Get()) a->Object().SetActive(shown);
    if (Image* i = noAvatarImage.Get()) i->Object().SetActive(!shown);
    if (Image* i = inviteButtonImage.Get()) i->Object().SetActive(!shown);
}

void InviteSlot::SetPendingJoin(bool pending) {
    if (CanvasGroup* g = inviteLoadingCanvas.Get()) {
        // Ends a fade still running, or two would drive the same canvas group when the state
        // changes within 0.2 s. Using the group as the id is what lets this call and OnDestroy
        // find the tween.
        Tweens::Kill(g);
        Tweens::Fade(*g, pending ? 1.0f : 0.0f, 0.2f).SetId(g).SetTarget(g->Watch());
    }
    // Set even when there is no loading canvas, because IsReady and UninvitePendingUsers go by
    // this flag.
    isPendingJoin = pending;
}

// Returns a reference to one function object shared by all panels, so assigning to it replaces how
// friends are picked everywhere. The default opens the selector popup and drops a null pick.
VenueInvitePanel::InviteSelectorOpener& VenueInvitePanel::OpenInviteSelector() {
    static InviteSelectorOpener open = [](const std::vector<std::int32_t>& ids,
                                          std::function<void(const SlotUser&)> onPicked) {
        auto& picker = Loomwork::View::ShowPopup<LegacyInviteSelectorPopup>();
        picker.Initialize(std::set<std::int32_t>(ids.begin(), ids.end()),
                          [onPicked](const LegacyInviteSelectorPopup::FriendPtr& f) {
                              if (f) onPicked(SlotUser::From(*f));
                          });
    };
    return open;
}

void VenueInvitePanel::Awake() {
    // Starts at 1, as slot 0 is the player's own place and gets no invite or cancel handler. The
    // index is captured by value, so each handler keeps its own slot.
    for (std::size_t k = 1; k < inviteSlots.size(); ++k) {
        const int slot = static_cast<int>(k);
        if (Button* b = inviteSlots[k].button.Get())
            slotClicks.emplace_back(b->onClick.Add([this, slot] { OnInvitePlayerInSlot(slot); }));
        if (Button* c = inviteSlots[k].cancelInviteButton.Get()) {
            slotClicks.emplace_back(c->onClick.Add([this, slot] { OnUninvitePlayerInSlot(slot); }));
            c->Object().SetActive(false);
        }
    }
}

void VenueInvitePanel::OnDestroy() {
    for (auto& slot : inviteSlots)
        if (CanvasGroup* g = slot.inviteLoadingCanvas.Get()) Tweens::Kill(g);
}

bool VenueInvitePanel::AnySlotsOccupied() const {
    return OccupiedCount() > 0;
}

// A panel with no friends counts as ready, since only invites still waiting for an answer hold it
// back.
bool VenueInvitePanel::IsReady() const {
    for (const auto& s : inviteSlots)
        if (s.isPendingJoin) return false;
    return true;
}

// Initialize gives slot 0 an avatar but no currentUser, so the player is not counted: two invited
// friends give 2, not 3.
int VenueInvitePanel::OccupiedCount() const {
    int n = 0;
    for (const auto& s : inviteSlots)
        if (s.currentUser) ++n;
    return n;
}

void VenueInvitePanel::Initialize(std::shared_ptr<IVenue> venue, std::function<void(int)> onCountChanged) {
    SelectedVenue = std::move(venue);
    onInvitedPlayerCountChanged = std::move(onCountChanged);
    if (!inviteSlots.empty())
        if (StaticAvatar* a = inviteSlots[0].avatar.Get()) {
            auto cloud = Services::Get<ICloudService>(false);
            IAccountService* account = cloud ? cloud->Account() : nullptr;
            auto profile = account ? account->currentProfile() : nullptr;
            // Without a profile the avatar is looked up with id 0.
            a->SetAvatar(PlayerPanelSources::AvatarOf(profile ? profile->avatarID() : 0));
        }
    SetTeamMode(SelectedVenue && SelectedVenue->teamSelectionEnabled() ? TeamMode::Team : TeamMode::Solo);
}

void VenueInvitePanel::SetTeamMode(TeamMode mode) {
    for (std::size_t k = 0; k < inviteSlots.size(); ++k) {
        Image* image = inviteSlots[k].placeholderImage.Get();
        if (!image) continue;
        // In team mode odd slots are red and even ones blue; otherwise all are neutral. A missing
        // sprite leaves the image as it is.
        const Sprite* sprite = mode == TeamMode::Team
                                   ? (k % 2 == 1 ? redPlaceholderSprite : bluePlaceholderSprite)
                                   : neutralPlaceholderSprite;
        if (sprite) image->sprite = sprite;
    }
}

void VenueInvitePanel::SetOwnTeamPreference(TeamPreference pref) {
    // Stored before the checks below, so the preference is kept even when no placeholder can be
    // changed.
    ownTeamPreference = pref;
    if (!SelectedVenue || !SelectedVenue->teamSelectionEnabled() || teamPlayerSmallPlaceholders.size() < 2)
        return;
    // Picks the sprite for slot 0, and the rest alternate: with Team1 slots 0 to 3 use sprites 0,
    // 1, 0, 1, otherwise 1, 0, 1, 0.
    const std::size_t first = pref != TeamPreference::Team1 ? 1 : 0;
    for (std::size_t k = 0; k < inviteSlots.size(); ++k)
        if (Image* image = inviteSlots[k].placeholderImage.Get())
            if (const Sprite* s = teamPlayerSmallPlaceholders[(first + k) % 2]) image->sprite = s;
}

// Even slots are on the player's side and odd ones opposite: with Team1 as own team, slot 1 gives
// Team2 and slot 2 gives Team1. Venues without team selection give None.
TeamPreference VenueInvitePanel::GetTeamPreference(int slotIndex) const {
    if (!SelectedVenue || !SelectedVenue->teamSelectionEnabled()) return TeamPreference::None;
    if (slotIndex % 2 == 1)
        return ownTeamPreference == TeamPreference::Team1 ? TeamPreference::Team2 : TeamPreference::Team1;
    return ownTeamPreference;
}

// The reverse of GetTeamPreference: the player's own team looks at slots 2, 4 and so on, any other
// value at 1, 3 and so on. Null means that side is full, even if the other has room.
InviteSlot* VenueInvitePanel::FindEmptySlotByTeamPreference(TeamPreference pref) {
    const bool even = pref == ownTeamPreference;
    for (std::size_t k = 1; k < inviteSlots.size(); ++k)
        if (!inviteSlots[k].currentUser && (k % 2 == 0) == even) return &inviteSlots[k];
    return nullptr;
}

InviteSlot* VenueInvitePanel::FindSlotByUsername(const std::string& name) {
    for (auto& s : inviteSlots)
        if (s.currentUser && s.currentUser->HasName(name)) return &s;
    return nullptr;
}

// Invite results identify the friend by id while declines carry only a name, hence the two
// lookups.
InviteSlot* VenueInvitePanel::FindSlotByUserID(std::int32_t id) {
    for (auto& s : inviteSlots)
        if (s.currentUser && s.currentUser->userID == id) return &s;
    return nullptr;
}

void VenueInvitePanel::OnInvitePlayerInSlot(int slotIndex) {
    if (slotIndex <= 0 || slotIndex >= static_cast<int>(inviteSlots.size()) || !SelectedVenue) return;
    const int cost = SelectedVenue->costInCoins();
    // Checked before the picker opens. Having exactly the cost is enough: at 500, a player with
    // 499 coins gets the popup and one with 500 goes on.
    if (TrixVenueUtility::PlayerCoins() < cost) {
        FeltboxPopups::ShowNotEnoughCoinsPopup("OneTime/MatchmakingResult.VenueValidationFailed", cost);
        return;
    }
    std::vector<std::int32_t> ids;
    for (const auto& s : inviteSlots)
        if (s.currentUser) ids.push_back(s.currentUser->userID);
    // The pick arrives later, when the panel may be destroyed or without a venue, so both are
    // tested again in the callback.
    WeakRef<VenueInvitePanel> self = MakeWeak(this);
    OpenInviteSelector()(ids, [self, slotIndex](const SlotUser& picked) {
        VenueInvitePanel* panel = self.Get();
        if (!panel || !panel->SelectedVenue) return;
        if (auto mm = TrixVenueUtility::Matchmaker())
            mm->InvitePlayer(picked.userID, panel->SelectedVenue->id(), panel->GetTeamPreference(slotIndex));
        // The friend is seated as pending at once, without waiting for an answer. A failed result
        // or a decline empties the slot, and joining the group clears the pending state.
        panel->inviteSlots[static_cast<std::size_t>(slotIndex)].SetInvitedFriend(picked, true,
                                                                                 panel->isGroupLeader);
        panel->ReportCount();
    });
}

void VenueInvitePanel::OnUninvitePlayerInSlot(int slotIndex) {
    if (slotIndex <= 0 || slotIndex >= static_cast<int>(inviteSlots.size())) return;
    InviteSlot& slot = inviteSlots[static_cast<std::size_t>(slotIndex)];
    // The withdrawal needs the user's id, so it has to be sent before the slot is cleared.
    if (slot.currentUser)
        if (auto mm = TrixVenueUtility::Matchmaker()) mm->UninvitePlayer(slot.currentUser->userID);
    slot.ClearInvitedFriend();
    ReportCount();
}

// Only sends the withdrawals; the slots keep their users and no count is reported. Friends who
// have already joined are left alone.
void VenueInvitePanel::UninvitePendingUsers() {
    auto mm = TrixVenueUtility::Matchmaker();
    if (!mm) return;
    for (const auto& s : inviteSlots)
        if (s.isPendingJoin && s.currentUser) mm->UninvitePlayer(s.currentUser->userID);
}

void VenueInvitePanel::RegisterInviteEvents() {
    // Dropping the old subscriptions first keeps a second call from handling each event twice.
    events.clear();
    auto mm = TrixVenueUtility::Matchmaker();
    if (!mm) return;
    events.emplace_back(mm->OnMatchInviteResultReceived.Add(
        [this](std::int32_t id, InviteResult r) { OnMatchInviteResult(id, r); }));
    events.emplace_back(mm->OnMatchInviteDeclinedReceived.Add(
        [this](const std::string& name) { OnMatchInviteDeclined(name); }));
    events.emplace_back(mm->OnPlayerJoinedGroup.Add(
        [this](const FeltboxUser& u, TeamPreference t) { OnPlayerJoinedGroup(u, t); }));
    events.emplace_back(mm->OnPlayerLeftGroup.Add([this](const FeltboxUser& u) { OnPlayerLeftGroup(u); }));
}

void VenueInvitePanel::UnregisterInviteEvents() {
    events.clear();
}

void VenueInvitePanel::OnMatchInviteResult(std::int32_t userId, InviteResult result) {
    // Success only means the invite went out, so the slot stays pending until the friend joins or
    // declines.
    if (result == InviteResult::InviteSuccessful) return;
    Loomwork::View::ShowPopup<PopupView>().SetTranslatedMessage(std::string("OneTime/InviteResult_") +
                                                                ToString(result));
    if (InviteSlot* s = FindSlotByUserID(userId)) s->ClearInvitedFriend();
    ReportCount();
}

void VenueInvitePanel::OnMatchInviteDeclined(const std::string& username) {
    if (InviteSlot* s = FindSlotByUsername(username)) s->ClearInvitedFriend();
    ReportCount();
}

void VenueInvitePanel::OnPlayerJoinedGroup(const FeltboxUser& user, TeamPreference teamPreference) {
    const SlotUser joined = SlotUser::From(user);
    // A friend invited here already has a slot and just stops being pending. Anyone else takes the
    // first free slot on their team's side; with none free they are not shown.
    InviteSlot* slot = FindSlotByUsername(joined.userName);
    if (!slot) slot = FindEmptySlotByTeamPreference(teamPreference);
    if (slot) slot->SetInvitedFriend(joined, false, isGroupLeader);
    ReportCount();
}

void VenueInvitePanel::OnPlayerLeftGroup(const FeltboxUser& user) {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto current = account ? account->currentAccount() : nullptr;
    // When the one who left is the player, the whole group is gone from their view, so all friend
    // slots are emptied and a notice is shown. Otherwise just that friend's slot is cleared.
    if (current && current->userID == user.userID()) {
        for (std::size_t k = 1; k < inviteSlots.size(); ++k) inviteSlots[k].ClearInvitedFriend();
        FeltboxPopups::ShowMatchInviteCanceled();
    } else if (InviteSlot* s = FindSlotByUsername(user.userName())) {
        s->ClearInvitedFriend();
    }
    ReportCount();
}

void VenueInvitePanel::ReportCount() {
    const int count = OccupiedCount();
    // The callback runs before the reset below, so during a report of zero it still sees the old
    // leadership and team preference.
    if (onInvitedPlayerCountChanged) onInvitedPlayerCountChanged(count);
    // With nobody left the player leads a group of their own again and returns to Team1, which
    // also restores the placeholders in team venues.
    if (count == 0) {
        isGroupLeader = true;
        SetOwnTeamPreference(TeamPreference::Team1);
    }
}

}  // namespace oudiro
