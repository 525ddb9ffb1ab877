/*
 * Runs a lobby whose seats go from empty to pending to joined and back. Taps on a seat send invite
 * and uninvite signals to the matchmaker scope, and the scope's events, subscribed while the popup
 * is enabled, fill or empty seats in return. Choosing an invitee marks the seat pending at once;
 * only the join event makes it joined. Seat changes are followed by a check of the find-match
 * button, which needs at least one joined player. Closing depends on matchmaking, on leadership
 * and on whether a seat is taken.
 */
#include "tabmenu/TabFriendlyMatchPopup.h"

#include "appservices/TextUtility.h"
#include "client/FeltboxPopups.h"
#include "client/NetworkServiceUtility.h"
#include "client/PopupView.h"
#include "client/ResultKeys.h"
#include "client/Services.h"
#include "client/TextSafety.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/IAccountService.h"
#include "gameserver/FeltboxUser.h"
#include "gameserver/matchmaking/VenueMatchmakerGroup.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/Log.h"
#include "runtime/TranslateUtility.h"
#include "tabmenu/InviteSelectorPopup.h"

namespace oudiro {

using Loomwork::View;

namespace {

// Looked up at each use instead of being stored. It is null without a network service, so callers
// test it before sending a signal.
ClientMatchmakerScope* LobbyMatchmaker() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    return network ? network->MatchmakerScope().get() : nullptr;
}

// Gives 0 when no account is available.
std::int32_t LocalUserID() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto current = account ? account->currentAccount() : nullptr;
    return current ? current->userID : 0;
}

void ShowPanel(PlayerSlot& slot, bool shown) {
    if (CanvasToggle* t = slot.canvasToggle.Get()) t->SetIsOn(shown);
}

void ShowSpinner(PlayerSlot& slot, bool shown) {
    if (Spinner* s = slot.waitingSpinner.Get()) s->Object().SetActive(shown);
}

void SetInteractable(const WeakRef<Button>& button, bool on) {
    if (Button* b = button.Get()) b->interactable = on;
}

}  // namespace

// ---- PlayerSlot

bool PlayerSlot::IsShown() const {
    // A slot without a toggle counts as shown, so it can still be given to a joining player.
    CanvasToggle* t = canvasToggle.Get();
    return !t || t->Object().ActiveSelf();
}

// Resets the id, the name and both flags together, because the searches by id, by name and for a
// free seat each read a different one of them.
void PlayerSlot::SetEmptySeat() {
    ShowPanel(*this, false);
    SetInteractable(inviteButton, true);
    occupyingUsername.clear();
    currentUserID.reset();
    isOccupied = false;
    isPendingJoin = false;
}

void PlayerSlot::SetPendingInvite(const IUserProfile& invitee) {
    ShowPanel(*this, true);
    if (!playerPanel.IsDestroyed()) playerPanel.SetPlayer(invitee);
    ShowSpinner(*this, true);
    SetInteractable(uninviteButton, true);
    SetInteractable(inviteButton, false);
    currentUserID = invitee.userID();
    occupyingUsername = invitee.friendlyUserName();
    // Occupied and pending together: the seat is taken for searches and closing, but does not yet
    // count towards starting a match.
    isOccupied = true;
    isPendingJoin = true;
}

void PlayerSlot::SetAcceptedInvite(const FeltboxUser& member, bool isGroupLeader) {
    ShowPanel(*this, true);
    if (!playerPanel.IsDestroyed()) playerPanel.SetPlayer(member);
    currentUserID = member.userID();
    occupyingUsername = member.userName();
    ShowSpinner(*this, false);
    // Only the leader may remove someone who has joined; in a member's lobby the button is off.
    SetInteractable(uninviteButton, isGroupLeader);
    SetInteractable(inviteButton, false);
    isOccupied = true;
    isPendingJoin = false;
}

// ---- creation and venue

void TabFriendlyMatchPopup::OnCreated() {
    FriendlyMatchPopup::OnCreated();
    if (FeltboxButton* b = findMatchButton.Get()) findMatchClick = b->onClick.Add([this] { OnFindMatch(); });
    // Seats start out unoccupied, so this turns the find-match button off until someone joins.
    ValidateButton();
    RegisterSlotEvents();
    // Tapping an occupant opens nothing.
    for (PlayerSlot& slot : invitePanel.slots) slot.playerPanel.DisableShowProfileButton();
}

void TabFriendlyMatchPopup::RegisterSlotEvents() {
    slotClicks.clear();
    for (std::size_t i = 0; i < invitePanel.slots.size(); ++i) {
        PlayerSlot& slot = invitePanel.slots[i];
        // The handlers keep the index instead of a reference to the slot, since the index also
        // decides the team: from FirstOpponentTeamSlotIndex on, a seat belongs to the opponents.
        const int index = static_cast<int>(i);
        if (Button* b = slot.inviteButton.Get()) {
            b->onClick.Clear();
            slotClicks.emplace_back(b->onClick.Add([this, index] { OnInvitePlayer(index); }));
        }
        if (Button* b = slot.uninviteButton.Get()) {
            b->onClick.Clear();
            slotClicks.emplace_back(b->onClick.Add([this, index] { OnUninvitePlayer(index); }));
        }
    }
}

void TabFriendlyMatchPopup::Initialize(const IVenue* venueToShow, TeamPreference teamPref, bool leader) {
    // Leadership and team are stored even when the venue is missing; the venue facts then keep
    // their earlier values, which start as id 0 and four seats.
    groupLeader = leader;
    team = teamPref;
    if (!venueToShow) {
        Log::Warning("A friendly-match lobby without a venue");
        return;
    }
    SetVenue(*venueToShow);
}

void TabFriendlyMatchPopup::SetVenue(const IVenue& v) {
    venue = {v.id(), v.MaxPlayers()};
    if (Text* t = venueInfo.venueNameLabel.Get())
        TranslateUtility::SetPreTranslatedText(*t, NeutraliseTags(v.nameLocalized()), true);
    if (Text* t = venueInfo.venueCostValue.Get())
        TranslateUtility::SetPreTranslatedText(
            *t, TextUtility::MakeCoinOrGemAmount(v.costInCoins(), v.costInGems()), false);
    if (Text* t = venueInfo.venueRewardValue.Get())
        TranslateUtility::SetPreTranslatedText(
            *t, TextUtility::MakeCoinOrGemAmount(v.rewardInCoins(), v.rewardInGems()), false);
    if (Text* t = venueInfo.venueScoreValue.Get()) t->SetText(std::to_string(v.ScoreLimit()));
    if (MaxPlayersIndicator* indicator = maxPlayersIndicator.Get())
        indicator->SetMaxPlayers(venue.maxPlayers);
    // Four seats are the local player and slot 0 against slots 2 and 3, so slots 1 and 4 are
    // hidden. Any other count shows all five slots. The search for a free seat skips hidden slots
    // through IsShown.
    const bool fourSeats = venue.maxPlayers == 4;
    for (std::size_t i : {std::size_t{1}, std::size_t{4}})
        if (i < invitePanel.slots.size())
            if (CanvasToggle* t = invitePanel.slots[i].canvasToggle.Get()) t->Object().SetActive(!fourSeats);
    // Once per lobby: a second venue call must not shrink it again.
    if (EngineObject* content = contentPanel.Get(); content && fourSeats != shrunk) {
        // The first four-seat venue takes 110 off the height, a second one changes nothing because
        // shrunk already matches, and a later six-seat venue adds the 110 back.
        content->Transform().sizeDelta.y += fourSeats ? -FourSeatShrink : FourSeatShrink;
        shrunk = fourSeats;
    }
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto self = account ? account->currentAccount() : nullptr;
    auto profile = account ? account->currentProfile() : nullptr;
    if (self && profile && !invitePanel.localPlayer.IsDestroyed())
        invitePanel.localPlayer.SetPlayer(*self, *profile);
}

// ---- enabled state

void TabFriendlyMatchPopup::OnEnable() {
    FriendlyMatchPopup::OnEnable();
    // Emptied before subscribing, so enabling the popup again does not handle an event twice. The
    // handlers capture this directly and therefore depend on OnDisabled clearing the list.
    groupEvents.clear();
    if (ClientMatchmakerScope* mm = LobbyMatchmaker()) {
        groupEvents.emplace_back(mm->OnPlayerJoinedGroup.Add(
            [this](const FeltboxUser& u, TeamPreference t) { AddPlayerToGroup(u, t); }));
        groupEvents.emplace_back(
            mm->OnPlayerLeftGroup.Add([this](const FeltboxUser& u) { RemovePlayerFromGroup(u); }));
        groupEvents.emplace_back(mm->OnMatchmakingResultReceived.Add(
            [this](MatchmakingResult r) { OnMatchmakingResultReceived(r); }));
        groupEvents.emplace_back(mm->OnMatchInviteResultReceived.Add(
            [this](std::int32_t id, InviteResult r) { OnMatchInviteResult(id, r); }));
        groupEvents.emplace_back(mm->OnMatchInviteDeclinedReceived.Add(
            [this](const std::string& n) { OnMatchInviteDeclined(n); }));
    }
    auto cloud = Services::Get<ICloudService>(false);
    const bool members = cloud && cloud->Clubhalls();
    statusPolling = FeltboxNetworkUtility::GetPlayerStatusesPeriodically(*this, true, members);
}

void TabFriendlyMatchPopup::OnDisabled() {
    groupEvents.clear();
    FriendlyMatchPopup::OnDisabled();
}

// ---- the slots

void TabFriendlyMatchPopup::ValidateButton() {
    // Pending seats do not count: one invited player leaves the button disabled, while one joined
    // and one pending enable it.
    bool anyJoined = false;
    for (const PlayerSlot& slot : invitePanel.slots) anyJoined = anyJoined || !slot.IsEmptyOrPending();
    if (FeltboxButton* b = findMatchButton.Get()) b->InteractionDisabled(!anyJoined);
}

// Unlike ValidateButton this counts pending seats too, so a leader with one unanswered invite is
// still asked before the lobby closes.
bool TabFriendlyMatchPopup::AnySlotOccupied() const {
    for (const PlayerSlot& slot : invitePanel.slots)
        if (slot.isOccupied) return true;
    return false;
}

// An empty seat holds no id, and an empty optional equals no number, so not even a search for 0
// finds one.
int TabFriendlyMatchPopup::FindSlot(std::int32_t userID) const {
    for (std::size_t i = 0; i < invitePanel.slots.size(); ++i)
        if (invitePanel.slots[i].currentUserID == userID) return static_cast<int>(i);
    return -1;
}

int TabFriendlyMatchPopup::FindSlot(const std::string& userName, bool orFirstFree, int startIndex) const {
    const auto& slots = invitePanel.slots;
    // The name is searched through the whole range before any free seat is considered. If slot 0
    // is free and slot 3 waits for the joining player, the result is 3, not 0. A negative start is
    // raised to 0 before it becomes unsigned.
    for (std::size_t i = static_cast<std::size_t>(std::max(startIndex, 0)); i < slots.size(); ++i)
        if (slots[i].isOccupied && slots[i].occupyingUsername == userName) return static_cast<int>(i);
    if (!orFirstFree) return -1;
    // A hidden slot is no seat of this venue.
    for (std::size_t i = static_cast<std::size_t>(std::max(startIndex, 0)); i < slots.size(); ++i)
        if (!slots[i].isOccupied && slots[i].IsShown()) return static_cast<int>(i);
    return -1;
}

std::vector<std::int32_t> TabFriendlyMatchPopup::GetInvitedIds() const {
    std::vector<std::int32_t> ids;
    for (const PlayerSlot& slot : invitePanel.slots)
        if (slot.currentUserID) ids.push_back(*slot.currentUserID);
    return ids;
}

// Accepts the -1 of a failed search and does nothing with it.
void TabFriendlyMatchPopup::EmptySlot(int index) {
    if (index < 0 || index >= static_cast<int>(invitePanel.slots.size())) return;
    invitePanel.slots[static_cast<std::size_t>(index)].SetEmptySeat();
    ValidateButton();
}

void TabFriendlyMatchPopup::OnInvitePlayer(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(invitePanel.slots.size())) return;
    auto& selector = View::ShowPopup<InviteSelectorPopup>();
    selector.Init(isTeamInvites && slotIndex >= FirstOpponentTeamSlotIndex, GetInvitedIds());
    WeakRef<TabFriendlyMatchPopup> self = MakeWeak(this);
    // Storing the new subscription replaces the one from an earlier selector, so only the latest
    // selector can fill a seat. The weak reference covers a lobby that is gone by the time a
    // choice is made.
    selectorChoice = selector.OnUserSelected.Add([self, slotIndex](InviteSelectorCell& cell) {
        if (TabFriendlyMatchPopup* lobby = self.Get()) lobby->OnUserSelected(slotIndex, cell);
    });
}

void TabFriendlyMatchPopup::OnUserSelected(int slotIndex, const InviteSelectorCell& cell) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(invitePanel.slots.size()) || !cell.UserProfile())
        return;
    const std::int32_t userID = cell.invitedUserID();
    // Checks every seat, not just this one, because the chosen player may have joined elsewhere in
    // the lobby while the selector was open.
    if (FindSlot(userID) >= 0) {
        View::ShowPopup<PopupView>().SetTranslatedErrorMessage("OneTime/PlayerAlreadyInvited",
                                                               {NeutraliseTags(cell.invitedUserName())});
        return;
    }
    PlayerSlot& slot = invitePanel.slots[static_cast<std::size_t>(slotIndex)];
    // A joiner may have taken the slot while the selector was open; the choice must not replace them.
    if (slot.isOccupied) {
        Log::Warning("A lobby slot filled while its invitee was being chosen");
        return;
    }
    // The seat takes the id before the invite is sent, because OnMatchInviteResult finds the seat
    // to empty by that id.
    slot.SetPendingInvite(*cell.UserProfile());
    // With team invites and a local player in Team1, slot 1 invites to Team1 and slot 3 to the
    // other team. Without team invites no preference is sent.
    TeamPreference inviteTeam = TeamPreference::None;
    if (isTeamInvites)
        inviteTeam =
            slotIndex >= FirstOpponentTeamSlotIndex ? TeamPreferenceUtility::GetOtherTeam(team) : team;
    if (ClientMatchmakerScope* mm = LobbyMatchmaker()) mm->InvitePlayer(userID, venue.id, inviteTeam);
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->InviteFriend();
    ValidateButton();
}

void TabFriendlyMatchPopup::OnUninvitePlayer(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(invitePanel.slots.size())) return;
    const PlayerSlot& slot = invitePanel.slots[static_cast<std::size_t>(slotIndex)];
    if (!slot.isOccupied || !slot.currentUserID) return;
    // Copied out because the answer comes later, when the seat may hold someone else; the copy is
    // what the occupant is compared with then.
    const std::int32_t userID = *slot.currentUserID;
    PopupView& confirm = FeltboxPopups::ShowLocalizedPopup("Invite", "OneTime/CancelInviteConfirmation",
                                                           {NeutraliseTags(slot.occupyingUsername)});
    WeakRef<TabFriendlyMatchPopup> self = MakeWeak(this);
    confirm.AddConfirmButton("Yes", [self, slotIndex, userID] {
        TabFriendlyMatchPopup* lobby = self.Get();
        if (!lobby) return;
        // The occupant may have left, declined or been replaced while the question was open.
        const PlayerSlot& now = lobby->invitePanel.slots[static_cast<std::size_t>(slotIndex)];
        if (!now.isOccupied || now.currentUserID != userID) return;
        if (ClientMatchmakerScope* mm = LobbyMatchmaker()) mm->UninvitePlayer(userID);
        // The seat is emptied without waiting for the server. A leave event that follows finds no
        // seat under that name and is ignored.
        lobby->EmptySlot(slotIndex);
    });
    confirm.AddCancelButton("No");
}

void TabFriendlyMatchPopup::OnFindMatch() {
    // Checked again at the tap, so the decision rests on the current seats and not on the button's
    // last state.
    ValidateButton();
    if (FeltboxButton* b = findMatchButton.Get(); b && b->InteractionDisabled()) return;
    if (ClientMatchmakerScope* mm = LobbyMatchmaker()) mm->StartMatchmaking(venue.id);
    // The lobby closes as soon as the request is sent, without waiting for a result and without
    // the abandon question.
    FriendlyMatchPopup::HideNoConfirmation();
}

// ---- group events

void TabFriendlyMatchPopup::AddPlayerToGroup(const FeltboxUser& user, TeamPreference prefs) {
    // The local player has a panel of their own and must not take up a seat.
    if (user.userID() == LocalUserID()) return;
    // A joining opponent is searched for from slot 2 on, so a free slot 0 or 1 on the local
    // player's side is not given to them.
    const int startIndex = isTeamInvites && TeamPreferenceUtility::AreOpponentTeams(team, prefs)
                               ? FirstOpponentTeamSlotIndex
                               : 0;
    // A repeated join event finds the seat already under that name, so the player does not take a
    // second one.
    const int index = FindSlot(user.userName(), true, startIndex);
    if (index < 0) {
        Log::Warning("No free lobby slot for a joining player");
        return;
    }
    invitePanel.slots[static_cast<std::size_t>(index)].SetAcceptedInvite(user, groupLeader);
    ValidateButton();
}

void TabFriendlyMatchPopup::RemovePlayerFromGroup(const FeltboxUser& user) {
    if (user.userID() == LocalUserID()) return;
    const int index = FindSlot(user.userName(), false, 0);
    if (index < 0) return;
    EmptySlot(index);
    // When the last other player leaves, a member's lobby has nothing left to show and closes with
    // a notice. The leader's stays open for new invites.
    if (!groupLeader && !AnySlotOccupied()) {
        HideNoConfirmation();
        FeltboxPopups::ShowMatchInviteCanceled();
    }
}

void TabFriendlyMatchPopup::OnMatchInviteResult(std::int32_t userID, InviteResult result) {
    // A successful invite only means that it was delivered, so the seat stays pending until the
    // join event. On failure the seat is freed; a result for someone who no longer has a seat is
    // dropped without a message.
    if (result == InviteResult::InviteSuccessful) return;
    const int index = FindSlot(userID);
    if (index < 0) return;
    View::ShowPopup<PopupView>().SetTranslatedErrorMessage(ResultKeys::Of(result));
    EmptySlot(index);
}

void TabFriendlyMatchPopup::OnMatchInviteDeclined(const std::string& name) {
    // This event carries a name instead of an id, so it must equal the name stored when the invite
    // was made.
    const int index = FindSlot(name, false, 0);
    if (index >= 0) EmptySlot(index);
}

void TabFriendlyMatchPopup::OnMatchmakingResultReceived(MatchmakingResult result) {
    // Goes through Hide, so the lobby closes at once while matchmaking runs and otherwise follows
    // the usual closing rules. Other results leave it open.
    if (result == MatchmakingResult::Success) Hide();
}

// ---- closing

void TabFriendlyMatchPopup::HideNoConfirmation() {
    FriendlyMatchPopup::HideNoConfirmation();
}

void TabFriendlyMatchPopup::Hide() {
    if (!isVisible()) return;
    ClientMatchmakerScope* mm = LobbyMatchmaker();
    // Tested before the seats, so that joined players do not bring up the question once
    // matchmaking is under way.
    if (mm && mm->isMatchmaking) {
        HideNoConfirmation();
        return;
    }
    // A pending invite counts as occupied, so this is only a leader with every seat empty. A
    // member always goes on to the question, even with no seat taken.
    if (groupLeader && !AnySlotOccupied()) {
        if (mm) mm->OnLeaveMatchGroup();
        HideNoConfirmation();
        return;
    }
    PopupView& confirm = FeltboxPopups::ShowLocalizedPopup("Invite", "AbandonGroup");
    WeakRef<TabFriendlyMatchPopup> self = MakeWeak(this);
    confirm.AddConfirmButton("Yes", [self] {
        if (TabFriendlyMatchPopup* lobby = self.Get()) lobby->AbandonGroup();
    });
    confirm.AddCancelButton("No");
}

void TabFriendlyMatchPopup::UninvitePendingUsers() {
    ClientMatchmakerScope* mm = LobbyMatchmaker();
    if (!mm) return;
    // Joined players are left out; they are affected only by the stop or leave signal that
    // AbandonGroup sends afterwards.
    for (const PlayerSlot& slot : invitePanel.slots)
        if (slot.isPendingJoin && slot.currentUserID) mm->UninvitePlayer(*slot.currentUserID);
}

void TabFriendlyMatchPopup::AbandonGroup() {
    // The lobby may have closed by itself while the question was open; a late yes must then send
    // nothing.
    if (!isVisible()) return;
    UninvitePendingUsers();
    if (ClientMatchmakerScope* mm = LobbyMatchmaker()) {
        // The leader stops matchmaking for the group, while a member only leaves it. Without a
        // matchmaker scope the popup just closes.
        if (groupLeader)
            mm->StopMatchmaking();
        else
            mm->OnLeaveMatchGroup();
    }
    HideNoConfirmation();
}

}  // namespace oudiro
