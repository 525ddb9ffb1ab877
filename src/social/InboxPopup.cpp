/*
 * Builds the inbox: one cell for each gift or admin message, and one shared cell for similar
 * warnings or punishments of the same day. ViewWillShow sets up the refund cell and fetches the
 * messages; PopulateCells then turns the list into cells, sorts them into the friends and admin
 * groups that the filter toggles switch, and marks messages as read. Gift cells claim through the
 * messages service and look up their sender's profile. Replies can arrive after a cell or the
 * popup is gone, so callbacks check a liveness watch before they touch members.
 */
#include "social/InboxPopup.h"

#include <algorithm>

#include "appservices/NetworkTime.h"
#include "appservices/TextUtility.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/Utilities.h"
#include "cloud/account/AccountService.h"
#include "cloud/social/MessagesService.h"
#include "engine/EngineLog.h"
#include "runtime/TranslateUtility.h"
#include "store/StoreEnvironment.h"
#include "store/StoreUtility.h"
#include "translation/TextCounterExtensions.h"
#include "translation/TextExtensions.h"

namespace oudiro {

using Loomwork::View;

namespace {

// Dividing ticks by this gives a whole day number, so 00:01 and 23:59 of one date match while
// 23:59 and 00:01 of the next date do not.
constexpr std::int64_t TicksPerDay = DateTime::TicksPerSecond * 86400;

ICloudService* CloudOrNull() {
    return Services::Get<ICloudService>(false).get();
}

IMessagesService* MessagesOrNull() {
    ICloudService* cloud = CloudOrNull();
    return cloud ? cloud->Messages() : nullptr;
}

// Also null when the cloud's account object is of another class; callers then go without sender
// profiles and treat the player as an ordinary user.
AccountService* AccountServiceOrNull() {
    ICloudService* cloud = CloudOrNull();
    return cloud ? dynamic_cast<AccountService*>(cloud->Account()) : nullptr;
}

void SetShown(const WeakRef<EngineObject>& ref, bool show) {
    if (EngineObject* o = ref.Get()) o->SetActive(show);
}

void SetTimeAgo(const WeakRef<Text>& label, DateTime createdAt) {
    Text* t = label.Get();
    if (!t) return;
    const double seconds =
        std::chrono::duration<double>(TimeBetween(NetworkTime::ServerTime(), createdAt)).count();
    // A message stamped slightly ahead of the server time gives a negative age, which is shown as
    // zero.
    TextCounterExtensions::SetTimerLabel(*t, std::max(0.0, seconds), CountdownFormat::Words,
                                         TranslateUtility::Translate("ago"));
}

void SetTerm(const WeakRef<Text>& label, const std::string& key) {
    if (Text* t = label.Get()) TranslateUtility::SetTranslationTerm(*t, key);
}

void SetPlain(const WeakRef<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}

bool IsGift(const std::string& typeName) {
    return typeName == InboxMessageType::CoinGift || typeName == InboxMessageType::GemGift;
}

bool IsWarningOrPunishment(const std::string& typeName) {
    return typeName == InboxMessageType::Punishment || typeName == InboxMessageType::PunishmentWarning;
}

std::int64_t DayOf(DateTime time) {
    return time.ticks / TicksPerDay;
}

// A message without the payload yields an empty subtype, so two such messages compare as equal
// when cells are grouped.
std::string SubTypeOf(const InboxMessage& message) {
    const auto* json = message.WarningPunishmentJson();
    return json ? json->subType : std::string();
}

// The error popup of a claim that did not go through.
void ShowClaimFailed() {
    View::ShowPopup<PopupView>().SetTranslatedErrorMessage("claim_failed");
}

}  // namespace

// ---- gift cell ----

void InboxGiftCell::Awake() {
    if (Button* b = claimButton.Get()) claimClick = b->onClick.Add([this] { Claim(); });
}

// Keeps the message for Claim and fills the cell at once, except for the sender, whose panel is
// filled when the profile arrives. A null message leaves the visible parts as they were, and Claim
// then reports a failure.
void InboxGiftCell::SetMessage(std::shared_ptr<InboxMessage> message) {
    _message = std::move(message);
    if (!_message) return;
    SetTimeAgo(timeAgo, _message->createdAt);
    SetTerm(messageText, _message->messagetext);
    // Cleared first so that an action of an earlier message can't be claimed for this one. The
    // first claim action in the list wins; with none, the field stays empty and Claim shows the
    // error popup.
    claimAction.reset();
    if (_message->actions)
        for (const auto& a : *_message->actions)
            if (a.type == InboxMessageAction::Type::claim) {
                claimAction = a;
                break;
            }
    if (_message->isActionProcessed)
        if (Button* b = claimButton.Get()) b->Object().SetActive(false);
    const std::string& type = _message->typeName;
    if (IsGift(type) || type == InboxMessageType::CoinGemGift) {
        const auto* gift = _message->GiftJson();
        // A missing payload counts as zero coins and gems, which hides both amount panels. With
        // 500 coins and 0 gems, only the coin panel shows.
        const std::int32_t coins = gift ? gift->coins : 0;
        const std::int32_t gems = gift ? gift->gems : 0;
        SetPlain(coinsValue, TextUtility::MakeCoinAmount(coins));
        SetPlain(gemsValue, TextUtility::MakeGemAmount(gems));
        SetShown(coinsPanel, coins > 0);
        SetShown(gemsPanel, gems > 0);
    }
    AccountService* account = AccountServiceOrNull();
    if (!account) return;
    const std::int32_t senderID = Utilities::UrlToID(_message->fromUserURL);
    LivenessWatch alive = Watch();
    account->profileCache().GetProfile(senderID, [this, alive](const std::shared_ptr<Profile>& p) {
        // The watch is tested first because playerPanel is a member and can't be read once the
        // cell is gone.
        if (!alive.IsAlive() || !p || playerPanel.IsDestroyed()) return;
        playerPanel.SetPlayer(*p);
    });
}

// Needs a message, the messages service and a claim action. Lacking one of them, or getting no
// request back, ends in the same error popup as a failed reply, and the button stays so the player
// can try again.
void InboxGiftCell::Claim() {
    IMessagesService* messages = MessagesOrNull();
    if (!_message || !messages || !claimAction) {
        ShowClaimFailed();
        return;
    }
    auto request = messages->ClaimGift(_message, *claimAction);
    if (!request) {
        ShowClaimFailed();
        return;
    }
    LivenessWatch alive = Watch();
    // Held by the callback so that the message is marked as processed even if the cell is
    // destroyed before the reply. A cell built later from the same object then hides its claim
    // button.
    std::shared_ptr<InboxMessage> claimed = _message;
    request->ContinueWith([this, alive, claimed](const APIResponse& r) {
        if (!r.isSuccess) {
            ShowClaimFailed();
            return;
        }
        claimed->isActionProcessed = true;
        if (alive.IsAlive())
            if (Button* b = claimButton.Get()) b->Object().SetActive(false);
    });
}

// ---- warning and punishment cell ----

void InboxWarningPunishmentCell::SetMessage(const InboxMessage& message) {
    SetTerm(messageText, message.messagetext);
    SetTimeAgo(timeAgo, message.createdAt);
    AddWarningPunishment(message);
}

// Adds one message's effect to the cell. SetMessage calls it for the first message and
// PopulateCells for each later one of the group, so a coin loss and a gem loss can end up side by
// side in one cell.
void InboxWarningPunishmentCell::AddWarningPunishment(const InboxMessage& message) {
    const auto* json = message.WarningPunishmentJson();
    const std::int32_t value = json ? json->value : 0;
    const std::string subType = json ? json->subType : std::string();
    const std::string type = json ? json->type : std::string();
    // A value of 10 reads "-10%" with the PERCENTAGE subtype and "-10" with any other.
    const std::string amount = "-" + std::to_string(value) + (subType == "PERCENTAGE" ? "%" : "");
    // Parts are only ever added: a grouped cell shows the union of its messages.
    if (type == "XP") {
        SetPlain(xpValue, amount);
        SetShown(xpPanel, true);
    } else if (type == "COINS") {
        SetPlain(coinValue, amount);
        SetShown(coinPanel, true);
    } else if (type == "GEMS") {
        SetPlain(gemsValue, amount);
        SetShown(gemsPanel, true);
    } else if (type == "MULTIPLAYER") {
        SetTerm(blockLabel, "multiplayer_blocked");
        SetShown(blockPanel, true);
    } else if (type == "ACCOUNT") {
        SetTerm(blockLabel, "account_blocked");
        SetShown(blockPanel, true);
    } else {
        // A message without the payload also lands here, with an empty type.
        EngineLog::Error("WarningPunishment type " + type + " unknown");
    }
    if (subType == "PERMANENT") SetTerm(blockTime, "Permanent");
    if (message.typeName == InboxMessageType::Punishment) {
        if (subType == "TIMED") {
            // The value is a length in hours, counted from the message's creation. A block of 24
            // hours created at noon, seen at 18:00 server time the same day, has 18 hours left to
            // count down.
            const DateTime end = AddTime(message.createdAt, std::chrono::hours(value));
            const TimeSpan left = TimeBetween(end, NetworkTime::ServerTime());
            if (left.count() > 0) {
                if (Text* t = blockTime.Get()) {
                    t->Object().SetActive(true);
                    TextCounterExtensions::StartCountdownTimer(*t, left, CountdownFormat::FullDigits);
                }
            } else {
                // With no time left the countdown is hidden and the label set above is replaced,
                // so this must come after the type branches.
                if (Text* t = blockTime.Get()) t->Object().SetActive(false);
                SetTerm(blockLabel, "PunishmentEnded");
            }
        }
        if (Image* i = messageImage.Get()) i->sprite = punishmentSprite;
    } else if (message.typeName == InboxMessageType::PunishmentWarning) {
        if (subType == "TIMED") {
            // A warning states the length as fixed text, since nothing is running yet to count
            // down. The spaces at both ends are cut: " 24 Hours" becomes "24 Hours", and if the
            // translated word is empty, " 24 " becomes "24".
            std::string text = " " + std::to_string(value) + " " + TranslateUtility::Translate("Hours");
            const auto first = text.find_first_not_of(' ');
            const auto last = text.find_last_not_of(' ');
            text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
            SetPlain(blockTime, text);
        }
        if (Image* i = messageImage.Get()) i->sprite = warningSprite;
    }
}

// ---- admin message cell ----

void InboxAdminMessageCell::SetMessage(const InboxMessage& message) {
    if (FeltboxTextField* m = messageText.Get())
        TextExtensions::SetMultilingualText(*m, message.messageLocalized(), AlignmentType::DontChange, true,
                                            true);
    SetTimeAgo(timeAgo, message.createdAt);
}

// ---- popup ----

void InboxPopup::OnCreated() {
    Popup::OnCreated();
    // Counts the authored children before cells are added; PopulateCells compares against it to
    // tell whether the inbox is empty.
    if (EngineObject* grid = cellsGrid.Get()) initialNumberOfChildren = grid->ChildCount();
    SetShown(loadingMessagesCell, true);
    // All three toggles share one handler, which reads their states itself and so needn't know
    // which one fired.
    for (const WeakRef<oudiro::Toggle>* t : {&filterAllToggle, &filterFriendsToggle, &filterAdminToggle})
        if (oudiro::Toggle* toggle = t->Get())
            subs.emplace_back(toggle->onValueChanged.Add([this](bool on) { onFilterToggleChanged(on); }));
    adminCells.reserve(5);
    friendsCells.reserve(5);
}

void InboxPopup::ViewWillShow() {
    Popup::ViewWillShow();
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SetCurrentView("Play");
    bool refundable = false;
    // A logic_error leaves refundable false, so the refund cell is hidden and the rest of the
    // inbox still opens.
    try {
        refundable = StoreUtility::HaveRefundableProducts();
    } catch (const std::logic_error&) {
        // No store environment: nothing to refund.
    }
    SetShown(inboxRefundCell, refundable);
    if (EngineObject* refund = inboxRefundCell.Get()) refund->SetSiblingIndex(0);
    if (Button* b = inboxRefundButton.Get()) {
        LivenessWatch alive = Watch();
        refundClick = b->onClick.Add([this, alive] {
            auto request = StoreUtility::CollectProductRefunds();
            if (!request) return;
            // The profile refresh runs after a successful refund even if the popup has closed,
            // because balance and products changed for the whole game; only hiding the cell needs
            // the popup alive.
            request->ContinueWith([this, alive](const APIResponse& r) {
                if (!r.isSuccess) return;
                if (alive.IsAlive()) SetShown(inboxRefundCell, false);
                if (ICloudService* cloud = CloudOrNull(); cloud && cloud->Account())
                    cloud->Account()->RefreshProfile(static_cast<std::int32_t>(ProfileFlags::Balance) |
                                                     static_cast<std::int32_t>(ProfileFlags::Products));
            });
        });
    }
    IMessagesService* messages = MessagesOrNull();
    if (!messages) return;
    LivenessWatch alive = Watch();
    messages->AllMessages().Fetch(
        [this, alive](const std::shared_ptr<InboxMessageList>& list) {
            if (alive.IsAlive() && list) PopulateCells(*list);
        },
        FetchStyle::Cached);
}

void InboxPopup::ViewDidShow() {
    Popup::ViewDidShow();
    // Paired with the removal in ViewWillHide, which passes the same HideAction; a change to one
    // needs the same change in the other.
    Loomwork::MobileDeviceShortcuts::AddActionToStack(HideAction());
}

void InboxPopup::ViewWillHide() {
    // Unread counters elsewhere recount after the marks made here.
    if (IMessagesService* messages = MessagesOrNull()) messages->AllMessages().RaiseObjectFetchedEvent();
    Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(HideAction());
    Popup::ViewWillHide();
}

// Appends cells in list order and keeps track of the latest warning or punishment cell for
// grouping. The service, account, grid and templates may each be absent: a missing grid or
// template means no cell, but the message can still be marked as read.
void InboxPopup::PopulateCells(const std::vector<std::shared_ptr<InboxMessage>>& messages) {
    EngineObject* grid = cellsGrid.Get();
    AccountService* account = AccountServiceOrNull();
    auto current = account ? account->currentAccount() : nullptr;
    const bool superUser = current && current->isSuperUser;
    IMessagesService* service = MessagesOrNull();
    InboxWarningPunishmentCell* headCell = nullptr;
    const InboxMessage* head = nullptr;
    for (const auto& message : messages) {
        if (!message) continue;
        // Leaves the loop body early, so a hidden message gets no cell and is not marked as read
        // here.
        if (const auto* json = message->MessageJson(); json && json->hideInInbox) continue;
        const std::string& type = message->typeName;
        if (IsGift(type)) {
            if (InboxGiftCell* t = giftCellTemplate.Get(); t && grid) {
                InboxGiftCell& cell = Instantiate(*t, grid);
                cell.Object().SetActive(true);
                friendsCells.push_back(&cell.Object());
                cell.SetMessage(message);
            }
        } else if (IsWarningOrPunishment(type)) {
            // A message joins the latest group when day, message type and subtype all equal those
            // of the group's first message. Gifts and direct messages in between don't end the
            // group. A warning with another subtype does: for subtypes A, B, A on one day, three
            // cells result, because only the latest group is compared.
            if (head && headCell && DayOf(head->createdAt) == DayOf(message->createdAt) &&
                head->typeName == type && SubTypeOf(*head) == SubTypeOf(*message)) {
                headCell->AddWarningPunishment(*message);
            } else if (InboxWarningPunishmentCell* t = warningPunishmentCellTemplate.Get(); t && grid) {
                InboxWarningPunishmentCell& cell = Instantiate(*t, grid);
                cell.Object().SetActive(true);
                adminCells.push_back(&cell.Object());
                cell.SetMessage(*message);
                headCell = &cell;
                // The raw pointer stays valid because the list being walked owns the message; it
                // must not be kept beyond this call.
                head = message.get();
            }
        } else if (type == InboxMessageType::DirectMessage) {
            if (InboxAdminMessageCell* t = adminMessageCellTemplate.Get(); t && grid) {
                InboxAdminMessageCell& cell = Instantiate(*t, grid);
                cell.Object().SetActive(true);
                cell.SetMessage(*message);
                adminCells.push_back(&cell.Object());
            }
        } else {
            EngineLog::Warning("Unknown message type " + type + " - ignoring");
        }
        // A gift counts as read once claimed, so an unclaimed one is marked at every opening.
        if (!superUser && !message->isRead() && service) service->MarkAsRead(*message);
    }
    SetShown(loadingMessagesCell, false);
    const bool refundShown = inboxRefundCell.Get() && inboxRefundCell->ActiveSelf();
    // With 4 authored children, a count of 4 means no cell was added and the notice shows; 5 hides
    // it. A visible refund cell also counts as content.
    SetShown(noMessagesCell, grid && grid->ChildCount() <= initialNumberOfChildren && !refundShown);
    // Put first again now that the message cells have been added.
    if (refundShown) inboxRefundCell->SetSiblingIndex(0);
}

// Changing filters can report one toggle going off and another going on; only the latter acts.
void InboxPopup::onFilterToggleChanged(bool value) {
    if (!value) return;
    auto on = [](const WeakRef<oudiro::Toggle>& t) { return t.Get() && t->IsOn(); };
    // With just the friends toggle on, admin cells are switched off and gift cells on; the all
    // toggle shows both groups. Cells are only hidden, never destroyed, so switching back needs no
    // new fetch.
    ActivateCells(on(filterAllToggle) || on(filterAdminToggle), adminCells);
    ActivateCells(on(filterAllToggle) || on(filterFriendsToggle), friendsCells);
}

void InboxPopup::ActivateCells(bool active, const std::vector<EngineObject*>& cells) {
    for (EngineObject* cell : cells)
        if (cell) cell->SetActive(active);
}

}  // namespace oudiro
