/*
 * Fills one friends-list cell from a friend record and turns its button taps into FriendAction
 * values for the caller's callback. Awake subscribes the action buttons by name; SetFriendsCell or
 * SetCell then refreshes the buttons, the online label and the background from the shared
 * playerInfo, which must be in place before those steps run. A tap passes through OnCellClicked
 * and ParseAction to clickAction.
 */
#include "social/PlayerCell.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "client/Services.h"
#include "engine/ui/Button.h"
#include "netclient/ClientMatchmakerScope.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

namespace {

void ShowObject(const WeakRef<EngineObject>& ref, bool show) {
    if (EngineObject* o = ref.Get()) o->SetActive(show);
}

}  // namespace

void PlayerCell::Awake() {
    const std::array<std::pair<const WeakRef<EngineObject>*, const char*>, 7> bindings = {{
        {&addFriendButton, "AddFriend"},
        {&unFriendButton, "Unfriend"},
        {&giftFriendButton, "Gift"},
        {&acceptFriendRequestButton, "AcceptFriend"},
        {&rejectFriendRequestButton, "RejectFriend"},
        {&blockFriendRequestButton, "BlockFriend"},
        {&cancelFriendRequestButton, "CancelRequest"},
    }};
    for (const auto& binding : bindings) {
        EngineObject* o = binding.first->Get();
        Button* button = o ? o->GetComponent<Button>() : nullptr;
        // A layout may leave this button out, or bind an object without a Button component; the
        // cell then goes without that subscription.
        if (!button) continue;
        std::string name = binding.second;
        // Held in a member as a scoped subscription, which ties the handler, and the `this` it
        // captures, to the cell's lifetime.
        buttonSubs.emplace_back(button->onClick.Add([this, name] { OnCellClicked(name); }));
    }
}

void PlayerCell::SetFriendsCell(std::shared_ptr<Friend> friendRecord, ClickAction onSelectPlayer) {
    // Without a record the panel and level text stay as they were, while SetCell falls back to
    // NotFriends buttons and Offline.
    if (friendRecord) {
        if (!playerPanel.IsDestroyed()) playerPanel.SetPlayer(*friendRecord);
        if (Text* level = userLevel.Get()) level->SetText(std::to_string(friendRecord->level()));
    }
    // Moved only now, since the lines above still read the record; SetCell reads playerInfo, so it
    // has to come after.
    playerInfo = std::move(friendRecord);
    SetCell(std::move(onSelectPlayer));
}

void PlayerCell::SetCell(ClickAction onSelectPlayer) {
    UpdateEnabledActionButtons();
    auto network = Services::Get<FeltboxNetworkService>(false);
    auto scope = network ? network->MatchmakerScope() : nullptr;
    if (scope)
        UpdateOnlineStatus(scope->lastPlayerStatusesReceived());
    else
        UpdateOnlineStatus(PlayerStatusCollection());
    UpdateCellColor();
    // Calling an empty std::function throws, so a no-op takes its place and OnCellClicked can call
    // without a test.
    clickAction = onSelectPlayer ? std::move(onSelectPlayer) : [](PlayerCell&, FriendAction) {};
}

void PlayerCell::UpdateEnabledActionButtons() {
    // The groups do not overlap: Accepted shows unfriend and gift, Pending shows accept, reject
    // and block, Waiting shows cancel, and a missing record counts as NotFriends and shows add.
    const FriendStatus status = playerInfo ? playerInfo->status() : FriendStatus::NotFriends;
    ShowObject(addFriendButton, status == FriendStatus::NotFriends);
    ShowObject(unFriendButton, status == FriendStatus::Accepted);
    ShowObject(giftFriendButton, status == FriendStatus::Accepted);
    ShowObject(acceptFriendRequestButton, status == FriendStatus::Pending);
    ShowObject(rejectFriendRequestButton, status == FriendStatus::Pending);
    ShowObject(blockFriendRequestButton, status == FriendStatus::Pending);
    ShowObject(cancelFriendRequestButton, status == FriendStatus::Waiting);
}

void PlayerCell::UpdateOnlineStatus(const PlayerStatusCollection& statuses) {
    SetOnlineStatus(playerInfo ? statuses.GetPlayerStatus(playerInfo->userID())
                               : PlayerOnlineStatus::Offline);
}

void PlayerCell::SetOnlineStatus(PlayerOnlineStatus status) {
    onlineStatus = status;
    Text* label = onlineStatusLabel.Get();
    if (!label) return;
    // The label's parent is shown just for accepted friends, so for other statuses the text set
    // below stays out of sight.
    if (EngineObject* parent = label->Object().Parent())
        parent->SetActive(playerInfo && playerInfo->status() == FriendStatus::Accepted);
    // Offline is the starting value, so a status other than InGame or InMatchmaker reads as
    // offline.
    const char* key = "Offline";
    Color color = offlineStatusColor;
    if (status == PlayerOnlineStatus::InGame) {
        key = "In-Game";
        color = inGameStatusColor;
    } else if (status == PlayerOnlineStatus::InMatchmaker) {
        key = "Online";
        color = onlineStatusColor;
    }
    label->color = color;
    label->SetText(TranslateUtility::Translate(key));
}

void PlayerCell::UpdateCellColor() {
    Graphic* background = backgroundImage.Get();
    // Without a record the background keeps its last colour.
    if (!background || !playerInfo) return;
    switch (playerInfo->status()) {
        case FriendStatus::Accepted:
            background->color = friendCellColor;
            break;
        case FriendStatus::Waiting:
            background->color = waitingFriendColor;
            break;
        case FriendStatus::Pending:
            background->color = pendingFriendColor;
            break;
        default:
            background->color = nonFriendColor;
            break;
    }
}

// Matches the whole name, case included: "Gift" gives FriendAction::Gift, "gift" throws. The names
// bound in Awake must therefore stay equal to those in this table.
FriendAction PlayerCell::ParseAction(const std::string& name) {
    static const std::array<std::pair<const char*, FriendAction>, 8> names = {{
        {"SelectPlayer", FriendAction::SelectPlayer},
        {"Unfriend", FriendAction::Unfriend},
        {"Gift", FriendAction::Gift},
        {"AcceptFriend", FriendAction::AcceptFriend},
        {"RejectFriend", FriendAction::RejectFriend},
        {"BlockFriend", FriendAction::BlockFriend},
        {"CancelRequest", FriendAction::CancelRequest},
        {"AddFriend", FriendAction::AddFriend},
    }};
    for (const auto& [text, action] : names)
        if (name == text) return action;
    throw std::invalid_argument("Unknown friend action \"" + name + "\"");
}

void PlayerCell::OnCellClicked(const std::string& action) {
    // Parsed first, so an unknown name throws before the callback has run.
    const FriendAction parsed = ParseAction(action);
    clickAction(*this, parsed);
}

}  // namespace oudiro
