/*
 * Fills one column with rows from two separately loaded lists, announcements and messages, and
 * answers taps on them. Showing the popup binds a callback to each service's cached list. Each
 * delivery rebuilds only that list's rows from a shared cell pool, then sorts all active rows
 * together. A tap goes from the cell's button through onSelected to the popup, which opens another
 * popup or claims a gift; a successful claim redraws the rows still holding that message. The pool
 * must exist before a list arrives, and hiding must unbind the same callbacks that showing bound.
 */
#include "menu/LegacyInboxPopup.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "appservices/NetworkTime.h"
#include "appservices/TextUtility.h"
#include "client/FeltboxPopups.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "engine/assets/TemplateIO.h"
#include "runtime/TranslateUtility.h"
#include "translation/TextCounterExtensions.h"

namespace oudiro {

using Loomwork::View;

namespace {

// OnMessagesLoaded drops messages of other types, so a type added here also needs its terms for
// MessageTerm.
bool IsListedType(const std::string& typeName) {
    return typeName == "CoinGift" || typeName == "GemGift" || typeName == "Direct Message";
}

// A listed message's term: "OneTime/Message_" and its type, then the suffix; both term tables hold
// it for every listed type.
std::string MessageTerm(const InboxMessage& message, std::string_view suffix = {}) {
    // The type name goes in unchanged, spaces included: "Direct Message" gives
    // "OneTime/Message_Direct Message", and "CoinGift" with "_AlreadyProcessed" gives
    // "OneTime/Message_CoinGift_AlreadyProcessed".
    std::string term = "OneTime/Message_";
    term += message.typeName;
    term += suffix;
    return term;
}

void Show(const WeakRef<EngineObject>& o, bool shown) {
    if (EngineObject* obj = o.Get()) obj->SetActive(shown);
}

}  // namespace

void LegacyInboxCell::Awake() {
    if (Button* b = button.Get())
        click = b->onClick.Add([this] {
            // Read at the tap, not at subscription, so the popup may set onSelected after this
            // handler is added.
            if (onSelected) onSelected(*this);
        });
}

// The sort key of SortAllCells; a cell that holds neither entry yields a default DateTime.
DateTime LegacyInboxCell::CreatedAt() const {
    if (_announcement) return _announcement->createdAt;
    return _message ? _message->createdAt : DateTime{};
}

// The entry must not be null. Both pointers are settled first because a reused cell may still hold
// a message, and SetIsReadStatus picks its icons from them.
void LegacyInboxCell::Initialize(std::shared_ptr<Announcement> announcement) {
    _announcement = std::move(announcement);
    _message.reset();
    SetTextAndDate(_announcement->titleLocalized(), _announcement->createdAt, true);
    SetIsReadStatus(_announcement->isRead);
    ShowDivider(true);
    Show(readGiftIcon, false);
    Show(unreadGiftIcon, false);
}

void LegacyInboxCell::Initialize(std::shared_ptr<InboxMessage> message) {
    _message = std::move(message);
    _announcement.reset();
    // Argument order matters to the translated text: a CoinGift passes the coin amount and then
    // the sender, the other types only the sender. A CoinGift without gift data shows an amount
    // made from 0.
    std::vector<TranslateArgument> args;
    if (_message->typeName == "CoinGift") {
        const std::int32_t coins = _message->GiftJson() ? _message->GiftJson()->coins : 0;
        args.emplace_back(TextUtility::MakeCoinAmount(coins));
    }
    args.emplace_back(_message->fromUserName);
    SetTextAndDate(TranslateUtility::TranslateFormat(MessageTerm(*_message), args), _message->createdAt,
                   false);
    // A gift counts as read once it is claimed, not once it is opened; other messages use their
    // own read flag.
    const bool gift = _message->IsGiftType();
    SetIsReadStatus(gift ? _message->isActionProcessed : _message->isRead());
    ShowDivider(true);
    Show(readGiftIcon, gift && _message->isActionProcessed);
    Show(unreadGiftIcon, gift && !_message->isActionProcessed);
}

void LegacyInboxCell::SetTextAndDate(const std::string& text, DateTime createdAt, bool fixRTLString) {
    if (Text* label = messageText.Get()) TranslateUtility::SetPreTranslatedText(*label, text, fixRTLString);
    if (Text* label = ageText.Get()) {
        const TimeSpan age = TimeBetween(NetworkTime::ServerTime(), createdAt.ToLocalTime());
        // The clamp keeps a date ahead of the server's clock from giving a negative age: -3
        // seconds is shown as 0.
        const double seconds = std::max(0.0, std::chrono::duration<double>(age).count());
        TextCounterExtensions::SetTimerLabel(*label, seconds, CountdownFormat::Words,
                                             TranslateUtility::Translate("ago"));
    }
}

// Gifts hide both envelope icons, since Initialize shows their own pair instead; the text colour
// follows isRead for every kind of row.
void LegacyInboxCell::SetIsReadStatus(bool isRead) {
    const bool envelope = _announcement || (_message && !_message->IsGiftType());
    Show(readIcon, envelope && isRead);
    Show(unreadIcon, envelope && !isRead);
    SetColor(isRead ? readColor : unreadColor);
}

void LegacyInboxCell::ShowDivider(bool shown) {
    Show(divider, shown);
}

void LegacyInboxCell::SetColor(Color color) {
    if (Text* t = messageText.Get()) t->color = color;
    if (Text* t = ageText.Get()) t->color = color;
}

void LegacyInboxPopup::OnCreated() {
    Popup::OnCreated();
    cellPool = std::make_unique<Loomwork::ObjectPool<LegacyInboxCell*>>(*this, 16);
    announcementCells.reserve(3);
    messageCells.reserve(3);
    // The template is switched off so that it never counts as a row; Rows lists active children
    // only.
    if (LegacyInboxCell* prefab = cellPrefab.Get()) prefab->Object().SetActive(false);
}

void LegacyInboxPopup::ViewWillShow() {
    Popup::ViewWillShow();
    // Shown before binding, because the list callbacks are what hide it; whichever list arrives
    // first does so.
    if (LoadingPanel* panel = loading.Get()) panel->ShowLoading();
    ICloudService& cloud = Services::Cloud();
    announcementService = cloud.Announcements();
    messagesService = cloud.Messages();
    if (announcementService) {
        // Weak: a popup destroyed while shown leaves only callbacks that do nothing.
        announcementsBound = [self = MakeWeak(this)](const std::shared_ptr<AnnouncementList>& list) {
            if (LegacyInboxPopup* p = self.Get()) p->OnAnnouncementsLoaded(list);
        };
        announcementService->AllAnnouncements().BindObject(announcementsBound, true);
    }
    if (messagesService) {
        messagesBound = [self = MakeWeak(this)](const std::shared_ptr<InboxMessageList>& list) {
            if (LegacyInboxPopup* p = self.Get()) p->OnMessagesLoaded(list);
        };
        messagesService->AllMessages().BindObject(messagesBound, true);
    }
}

// The callbacks are cleared only after unbinding, which needs the stored objects to name what was
// bound.
void LegacyInboxPopup::ViewWillHide() {
    Popup::ViewWillHide();
    if (announcementService && announcementsBound)
        announcementService->AllAnnouncements().UnbindObject(announcementsBound);
    if (messagesService && messagesBound) messagesService->AllMessages().UnbindObject(messagesBound);
    announcementsBound = {};
    messagesBound = {};
}

void LegacyInboxPopup::OnAnnouncementsLoaded(const std::shared_ptr<AnnouncementList>& announcements) {
    if (LoadingPanel* panel = loading.Get()) panel->HideLoading();
    // Only announcement rows go back to the pool, so message rows stay in place while this list
    // reloads. A null list simply leaves no announcement rows.
    for (LegacyInboxCell* cell : announcementCells) cellPool->PoolObject(cell);
    announcementCells.clear();
    if (announcements)
        for (const auto& a : *announcements) {
            if (!a) continue;
            LegacyInboxCell* cell = cellPool->RequestObject();
            if (!cell) continue;
            // Recorded at once, so the next delivery can return this cell to the pool.
            announcementCells.push_back(cell);
            cell->Initialize(a);
        }
    SortAllCells();
}

void LegacyInboxPopup::OnMessagesLoaded(const std::shared_ptr<InboxMessageList>& messages) {
    if (LoadingPanel* panel = loading.Get()) panel->HideLoading();
    for (LegacyInboxCell* cell : messageCells) cellPool->PoolObject(cell);
    messageCells.clear();
    if (messages)
        for (const auto& m : *messages) {
            // Null entries and types without a term get no row.
            if (!m || !IsListedType(m->typeName)) continue;
            LegacyInboxCell* cell = cellPool->RequestObject();
            if (!cell) continue;
            messageCells.push_back(cell);
            cell->Initialize(m);
        }
    SortAllCells();
}

void LegacyInboxPopup::SortAllCells() {
    // The pool's active objects cover both lists, which is how announcements and messages end up
    // interleaved by date.
    std::vector<LegacyInboxCell*> rows = cellPool->activeObjects();
    std::stable_sort(rows.begin(), rows.end(), [](const LegacyInboxCell* a, const LegacyInboxCell* b) {
        // Both dates are brought to universal time, so the order does not depend on whether one is
        // held as local time.
        return a->CreatedAt().ToUniversalTime().ticks > b->CreatedAt().ToUniversalTime().ticks;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->Object().SetSiblingIndex(static_cast<int>(i));
        // Initialize turns each divider on; this removes the one below the last row. With three
        // rows, 0 and 1 keep theirs and 2 loses it.
        rows[i]->ShowDivider(i + 1 < rows.size());
    }
}

// Reads the order from the grid's children, not from the pool, so it reflects what SortAllCells
// applied. Without a grid the result is empty.
std::vector<LegacyInboxCell*> LegacyInboxPopup::Rows() const {
    std::vector<LegacyInboxCell*> rows;
    EngineObject* parent = grid.Get();
    if (!parent) return rows;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        if (EngineObject* child = parent->GetChild(i); child && child->ActiveSelf())
            if (auto* cell = child->GetComponent<LegacyInboxCell>()) rows.push_back(cell);
    return rows;
}

void LegacyInboxPopup::OnMessageOrAnnouncementSelected(LegacyInboxCell& cell) {
    if (cell.announcement()) {
        FeltboxPopups::ShowAnnouncementPopup(cell.announcement(), true);
    } else if (const auto& message = cell.message()) {
        if (!message->isRead()) message->isRead(true);
        // Actions take precedence over the type: a message with any action is handled as a claim,
        // using only the first one, and the direct message popup opens just for messages without
        // actions.
        if (message->actions && !message->actions->empty()) {
            if (message->isActionProcessed)
                View::ShowPopup<PopupView>().SetTranslatedErrorMessage(
                    MessageTerm(*message, "_AlreadyProcessed"));
            else
                ProcessMessageAction(message, message->actions->front());
        } else if (message->typeName == "Direct Message") {
            FeltboxPopups::ShowDirectMessagePopup(*message);
        }
    }
    cell.SetIsReadStatus(true);
}

// A missing service and a null request both end in the same failure popup, before the overlay is
// raised, so nothing has to lower it.
void LegacyInboxPopup::ProcessMessageAction(const std::shared_ptr<InboxMessage>& message,
                                            const InboxMessageAction& action) {
    std::shared_ptr<APIRequest> request =
        messagesService ? messagesService->ClaimGift(message, action) : nullptr;
    if (!request) {
        View::ShowPopup<PopupView>().SetTranslatedErrorMessage("Message_ProcessFailed");
        return;
    }
    LoadingOverlay::ShowLoading();
    // The message is captured by shared pointer so that it outlives the request and can still be
    // matched to its row; the overlay is lowered first, even if the popup is gone.
    request->ContinueWithUntyped([self = MakeWeak(this), message](const APIResponse& response) {
        LoadingOverlay::HideLoading();
        if (!response.isSuccess) {
            View::ShowPopup<PopupView>().SetTranslatedErrorMessage("Message_ProcessFailed");
            return;
        }
        // The service's update of its list reaches the rows only while it holds that list; a
        // refetch that failed meanwhile has dropped it.
        if (LegacyInboxPopup* p = self.Get()) p->RefreshMessageRows(message);
    });
}

void LegacyInboxPopup::RefreshMessageRows(const std::shared_ptr<InboxMessage>& message) {
    bool found = false;
    for (LegacyInboxCell* cell : messageCells)
        if (cell && cell->message() == message) {
            cell->Initialize(message);
            found = true;
        }
    // Needed even though the dates are unchanged, because Initialize has turned the row's divider
    // on again, and the last row must not have one.
    if (found) SortAllCells();
}

// Returns null without a prefab, and the list loaders then skip the entry. The tap handler is set
// once here and stays with the cell through later reuse.
LegacyInboxCell* LegacyInboxPopup::OnPoolNeedsNewObject() {
    LegacyInboxCell* prefab = cellPrefab.Get();
    if (!prefab) return nullptr;
    LegacyInboxCell& cell = Instantiate(*prefab, grid.Get() ? grid.Get() : &Object());
    cell.onSelected = [this](LegacyInboxCell& c) { OnMessageOrAnnouncementSelected(c); };
    return &cell;
}

void LegacyInboxPopup::OnPoolWillReuse(LegacyInboxCell* obj) {
    if (obj) obj->Object().SetActive(true);
}

void LegacyInboxPopup::OnPoolWillPool(LegacyInboxCell* obj) {
    if (obj) obj->Object().SetActive(false);
}

}  // namespace oudiro
