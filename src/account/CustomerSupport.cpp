/*
 * Runs the player's side of customer support: a popup lists the account's tickets, a tap opens a
 * chat popup on one of them, and the chat sends either a new ticket or a comment on an existing
 * one. The list follows a cached object that the popup is bound to while shown, whereas a
 * conversation is fetched each time a ticket is opened. Cells and bubbles are rebuilt whole from
 * stored vectors by copying a template. SetTicketsChat must run before anything is sent, since it
 * settles which of the two kinds of message goes out.
 */
#include "account/CustomerSupport.h"

#include <algorithm>
#include <ctime>
#include <fstream>

#include "account/AccountLinks.h"
#include "account/AccountScreens.h"
#include "appservices/NetworkTime.h"
#include "appservices/Preferences.h"
#include "client/FeltboxPopups.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/TextSafety.h"
#include "clientplatform/AnalyticsService.h"
#include "clientplatform/FeltboxDiag.h"
#include "clientplatform/GalleryService.h"
#include "cloud/CloudUrls.h"
#include "cloud/account/AccountService.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/ImageCodec.h"
#include "runtime/TranslateUtility.h"
#include "translation/TextCounterExtensions.h"
#include "translation/TextExtensions.h"
#include "widgets/PlayerPanel.h"
#include "widgets/RawImageExtensions.h"
#include "widgets/ScrollRectExtensions.h"

namespace oudiro {

using Loomwork::View;

namespace {

constexpr float MaxAttachmentHeight = 640;

// Knows the six ASCII blanks only and ignores the locale, so a no-break space in UTF-8 counts as
// text.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::shared_ptr<Account> CurrentAccount() {
    AccountService* s = AccountScreens::Service();
    return s ? s->currentAccount() : nullptr;
}

void SetShown(const WeakRef<EngineObject>& o, bool shown) {
    if (EngineObject* obj = o.Get()) obj->SetActive(shown);
}

// The date is in the device's time zone and in the form set by the process's locale: a ticket made
// at 23:30 UTC carries the next day's date on a device at UTC+2.
std::string ShortDate(const DateTime& when) {
    const std::time_t t = static_cast<std::time_t>(when.ToUnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%x", &local);
    return text;
}

}  // namespace

namespace SupportRules {

std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Counts the blanks inside the trimmed text plus one, which equals the number of words only when
// single blanks part them. "my game broke down" gives 4, but so does "a   b" with three spaces,
// and an empty text gives 1.
std::size_t CountPieces(const std::string& text) {
    const std::string trimmed = Trim(text);
    return 1 + static_cast<std::size_t>(std::count_if(trimmed.begin(), trimmed.end(), IsBlank));
}

// A new ticket takes the diagnostic file with or without a picture, and puts it first. The result
// may be empty, which the caller turns into "no attachments" instead of an empty list.
std::vector<ZendeskService::AttachmentBytes> TicketAttachments(
    const std::optional<std::vector<std::uint8_t>>& diag,
    const std::optional<ZendeskService::AttachmentBytes>& picture) {
    std::vector<ZendeskService::AttachmentBytes> files;
    if (diag) files.push_back({std::string(diag->begin(), diag->end()), FeltboxDiag::fileName});
    if (picture) files.push_back(*picture);
    return files;
}

ZendeskService::Attachments CommentAttachments(
    const std::optional<std::vector<std::uint8_t>>& diag,
    const std::optional<ZendeskService::AttachmentBytes>& picture) {
    // Unlike a new ticket, a comment takes the diagnostic file only alongside a picture, and the
    // picture then comes first.
    if (!picture) return std::nullopt;
    std::vector<ZendeskService::AttachmentBytes> files{*picture};
    if (diag) files.push_back({std::string(diag->begin(), diag->end()), FeltboxDiag::fileName});
    return files;
}

// Returns the picture re-encoded as PNG, or nothing with the reason in why, which may be null. The
// file is checked first, then read up to a bound, and only then decoded under a pixel limit.
std::optional<std::string> PictureAsPng(const std::string& path, std::string* why) {
    const ImageLimits limits;
    if (std::string refusal = CheckImageFile(path, limits); !refusal.empty()) {
        if (why) *why = refusal;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    // Room for one byte more than the limit lets the read reveal an oversized file without loading
    // all of it. With a limit of 1000, a file of 5000 bytes yields 1001 and is refused, while one
    // of exactly 1000 passes.
    bytes.resize(static_cast<std::size_t>(limits.maxFileBytes) + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cuts the buffer to what was really read; a file that could not be opened leaves an empty
    // string for ToPng.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // The file may have grown since it was checked.
    if (bytes.size() > limits.maxFileBytes) {
        if (why) *why = "the file is too large";
        return std::nullopt;
    }
    return ImageCodec::ToPng(bytes, ImageCodec::MaxPixels, why);
}

// Picks the first attachment whose name does not end in ".data": of "log.data", "a.png" and
// "b.png" it returns "a.png". The pointer leads into the comment's own vector, so it must not
// outlive the comment or a change to that vector.
const CommentAttachment* ShownAttachment(const Comment& comment) {
    for (const CommentAttachment& a : comment.Attachments)
        if (!a.FileName.ends_with(".data")) return &a;
    return nullptr;
}

}  // namespace SupportRules

// ---- bubble ----

void TicketChatBubble::SetComment(const ChatComment& chat, bool isAdminComment) {
    const Comment& comment = chat.comment;
    if (Text* t = timeAgo.Get()) {
        t->SetText("");
        if (comment.CreatedAt) {
            // A comment added by OnNewUserComment is stamped with DateTime::UtcNow, which may run
            // ahead of the server time used here. The difference can then be negative, and the max
            // below turns it into 0.
            const double seconds = static_cast<double>(NetworkTime::ServerTime().ToUnixSeconds() -
                                                       comment.CreatedAt->ToUnixSeconds());
            TextCounterExtensions::SetTimerLabel(*t, std::max(0.0, seconds), CountdownFormat::Words, "ago");
        }
    }
    const CommentAttachment* attachment = SupportRules::ShownAttachment(comment);
    if (Image* img = attachmentImage.Get()) {
        img->Object().SetActive(chat.img.has_value() || attachment);
        // A picture sent from this chat is still in memory and wins over any attachment, so it
        // needs no download.
        if (chat.img) {
            RawImageExtensions::SetImage(*img, chat.img->texture, MaxAttachmentHeight);
            MakeRoomFor(img->Transform().sizeDelta.y);
        } else if (attachment) {
            LivenessWatch alive = Watch();
            RawImageExtensions::DownloadAndSetImage(
                *img, attachment->FileUrl, MaxAttachmentHeight, true, [this, alive] {
                    Image* shown = attachmentImage.Get();
                    if (!alive.IsAlive() || !shown || !shown->sprite) return;
                    const Texture* t = shown->sprite->texture;
                    const RectTransform* parent = shown->Transform().Parent();
                    if (!t || !parent) return;
                    // The height is worked out from the texture, with the same limit and the
                    // parent's width, so that the bubble grows by the size the picture is fitted
                    // to.
                    MakeRoomFor(RawImageExtensions::FittedSize(static_cast<float>(t->width),
                                                               static_cast<float>(t->height),
                                                               MaxAttachmentHeight, parent->Size().x)
                                    .y);
                });
        }
    }
    if (Text* m = message.Get()) {
        m->Object().SetActive(!comment.Body.empty());
        if (!comment.Body.empty())
            TextExtensions::SetMultilingualText(*m, comment.Body, AlignmentType::DontChange, true, true);
    }
    // An agent's bubble shows a translated title and the support icon in place of a name and
    // avatar. It returns here, so the layout switch at the end applies to the player's bubbles
    // only.
    if (isAdminComment) {
        if (Text* n = senderName.Get()) n->SetText(TranslateUtility::Translate("SupportAgent"));
        if (StaticAvatar* a = avatar.Get()) a->Object().SetActive(false);
        if (EngineObject* icon = supportIcon.Get()) icon->SetActive(true);
        return;
    }
    // Comments are not matched to a profile by author: the sender shown is whoever is logged in
    // now, or "Player" with avatar 0 if that is unknown.
    AccountService* service = AccountScreens::Service();
    auto account = service ? service->currentAccount() : nullptr;
    auto profile = service ? service->currentProfile() : nullptr;
    if (Text* n = senderName.Get())
        PlayerPanelSources::SetName(*n, account ? account->friendlyUserName() : std::string("Player"));
    if (StaticAvatar* a = avatar.Get()) {
        a->Object().SetActive(true);
        PlayerPanelSources::ShowAvatar(*a, profile ? profile->avatarID() : 0);
    }
    if (EngineObject* icon = supportIcon.Get()) icon->SetActive(false);
    if (LocalizedLayout* l = layout.Get()) l->ToggleComponentAndChildren(true);
}

// The first call remembers the bubble's own height and later calls start from it, so the room is
// set and not added up. With a height of 120 and a picture of 300 the bubble becomes 440 high,
// however often this runs.
void TicketChatBubble::MakeRoomFor(float pictureHeight) {
    // The bubble grows under its text by the picture's height.
    if (!baseHeight) baseHeight = Transform().sizeDelta.y;
    Transform().sizeDelta.y = *baseHeight + pictureHeight + 20;
}

// ---- list ----

void TicketCell::Awake() {
    if (Button* b = cellButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnClicked(); }));
}

void TicketCell::SetTicket(const Ticket& ticket, std::function<void(const Ticket&)> onClicked) {
    shown = ticket;
    // A do-nothing function replaces an empty callback, because OnClicked calls it without a test
    // and calling an empty std::function throws.
    onCellClicked = onClicked ? std::move(onClicked) : [](const Ticket&) {};
    if (Text* s = status.Get()) s->SetText(NeutraliseTags(TranslateUtility::Translate(ticket.Status)));
    if (Text* s = subject.Get())
        TranslateUtility::SetPreTranslatedText(*s, NeutraliseTags(ticket.Subject),
                                               TranslateUtility::RTLDetection::ForceRTL);
    if (Text* t = timeAgo.Get()) t->SetText(ticket.CreatedAt ? ShortDate(*ticket.CreatedAt) : std::string());
    AccountService* service = AccountScreens::Service();
    auto profile = service ? service->currentProfile() : nullptr;
    // Without a profile the panel is still set, so a cell copied from the template does not keep
    // the template's sample content.
    if (profile)
        playerPanel.Set(*profile);
    else
        playerPanel.Set("Player", 0);
    if (EngineObject* badge = badgeCounter.Get()) badge->SetActive(ticket.HasUnread);
}

void TicketCell::OnClicked() {
    onCellClicked(shown);
}

void TicketsList::SetTicketsList(std::vector<Ticket> list, std::function<void(const Ticket&)> onClickTicket) {
    tickets = std::move(list);
    onClickCell = onClickTicket ? std::move(onClickTicket) : [](const Ticket&) {};
    ReloadCells();
}

// Replaces all cells by new copies of the template. Without a parent or template it does nothing,
// though the tickets stay stored for a later call.
void TicketsList::ReloadCells() {
    EngineObject* parent = content.Get();
    TicketCell* templ = cellTemplate.Get();
    if (!parent || !templ) return;
    for (TicketCell* c : Cells()) c->Object().Destroy();
    for (const Ticket& t : tickets) {
        TicketCell& cell = Instantiate(*templ, parent);
        cell.Object().SetActive(true);
        // The cell calls back through the list's onClickCell, which SetTicketsList has filled
        // before this point, with a do-nothing function if need be.
        cell.SetTicket(t, [this](const Ticket& clicked) { onClickCell(clicked); });
    }
}

std::vector<TicketCell*> TicketsList::Cells() const {
    std::vector<TicketCell*> cells;
    EngineObject* parent = content.Get();
    if (!parent) return cells;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        EngineObject* child = parent->GetChild(i);
        // A cell that ReloadCells has just destroyed may still be among the children, so it is
        // skipped. Inactive children are skipped as well, which keeps a switched-off template
        // under the same parent from being destroyed with the cells.
        if (child->IsDestroyRequested() || !child->ActiveSelf()) continue;
        if (auto* cell = child->GetComponent<TicketCell>()) cells.push_back(cell);
    }
    return cells;
}

// ---- conversation ----

void TicketsChat::OnEnable() {
    // Dropping the old subscriptions first keeps a chat that is enabled again from answering one
    // tap twice. The Clear calls go further and remove listeners added by others too; the remove
    // button's event is not cleared, so it keeps those.
    subs.clear();
    if (Button* b = imageAttach.Get()) {
        b->onClick.Clear();
        subs.emplace_back(b->onClick.Add([this] { OnBrowseImage(); }));
    }
    if (FeltboxButton* b = sendButton.Get()) {
        b->onClick.Clear();
        subs.emplace_back(b->onClick.Add([this] { OnSubmitComment(); }));
    }
    if (Button* b = removeImageButton.Get())
        subs.emplace_back(b->onClick.Add([this] { OnRemoveAttachedImage(); }));
    if (InputField* input = chatInput.Get()) {
        input->onValueChanged.Clear();
        subs.emplace_back(
            input->onValueChanged.Add([this](const std::string& t) { UpdateSendButtonState(t); }));
    }
}

void TicketsChat::OnDisable() {
    // With the comments emptied first, ReloadBubbles destroys the old bubbles and makes none. A
    // chat enabled again therefore stays blank until SetTicketsChat fetches a conversation.
    comments.clear();
    ReloadBubbles(false);
    subs.clear();
}

void TicketsChat::SetLoading(bool shown) {
    SetShown(loadingPanel, shown);
}

std::vector<TicketChatBubble*> TicketsChat::Bubbles() const {
    std::vector<TicketChatBubble*> cells;
    EngineObject* parent = content.Get();
    if (!parent) return cells;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        EngineObject* child = parent->GetChild(i);
        // The same filter as in TicketsList::Cells, for the same reason: ReloadBubbles destroys
        // whatever this returns.
        if (child->IsDestroyRequested() || !child->ActiveSelf()) continue;
        if (auto* cell = child->GetComponent<TicketChatBubble>()) cells.push_back(cell);
    }
    return cells;
}

void TicketsChat::ReloadBubbles(bool scrollToBottom) {
    EngineObject* parent = content.Get();
    TicketChatBubble* templ = bubbleTemplate.Get();
    if (!parent || !templ) return;
    for (TicketChatBubble* b : Bubbles()) b->Object().Destroy();
    const std::int64_t agent = AccountLinks::SupportAgentAuthorId();
    for (const ChatComment& c : comments) {
        TicketChatBubble& bubble = Instantiate(*templ, parent);
        bubble.Object().SetActive(true);
        // Only the one configured author id counts as support; a comment by any other author
        // appears as the player's.
        bubble.SetComment(c, c.comment.AuthorId == agent);
    }
    if (ScrollRect* scroll = scrollRect.Get(); scroll && scrollToBottom)
        ScrollRectExtensions::ScrollToBottom(*scroll, true);
}

void TicketsChat::SetTicketsChat(std::optional<Ticket> ticket) {
    // Without a ticket the chat starts a new one and fetches nothing. An earlier value of tic is
    // then left in place, which does no harm because OnSubmitComment tests newTicket before it
    // reads tic.
    newTicket = !ticket.has_value();
    SetShown(noContentRoot, newTicket);
    // The rule for the send button depends on newTicket, and changing that raises no text event,
    // so the state is worked out by hand here.
    UpdateSendButtonState(chatInput.Get() ? chatInput->GetText() : std::string());
    if (newTicket) return;
    tic = std::move(ticket);
    if (Text* s = subject.Get())
        TextExtensions::SetMultilingualText(*s, tic->Subject, AlignmentType::DontChange, true, true);
    SetLoading(true);
    LivenessWatch alive = Watch();
    ZendeskService::GetTicketComments(
        tic->Id,
        [this, alive](std::shared_ptr<CommentResults> results) {
            // The popup may have been closed while the request ran, so nothing of the chat may be
            // touched before this test.
            if (!alive.IsAlive()) return;
            comments.clear();
            // The comments are moved out of the results, which must not be read afterwards. A null
            // result leaves the conversation empty, and the loading panel is hidden either way.
            if (results)
                for (Comment& c : results->comments) comments.push_back({std::move(c), std::nullopt});
            ReloadBubbles(true);
            SetLoading(false);
        },
        true);
}

void TicketsChat::UpdateSendButtonState(const std::string& text) {
    // A new ticket needs four pieces: "it does not start" enables the button, "does not start"
    // gives 3 and does not. For an existing ticket one character is enough, even a blank, which
    // OnSubmitComment then drops after trimming.
    const bool disabled = newTicket ? SupportRules::CountPieces(text) < 4 : text.empty();
    FeltboxButton* send = sendButton.Get();
    if (send && send->InteractionDisabled() != disabled) send->InteractionDisabled(disabled);
}

void TicketsChat::OnSubmitComment() {
    InputField* input = chatInput.Get();
    if (!input) return;
    const std::string text = input->GetText();
    const std::string body = SupportRules::Trim(text);
    if (text.empty() || body.empty()) return;
    // This test comes before those on tic, because a new ticket has no status or id to look at.
    if (newTicket) return OnSubmitTicket(body);
    // A closed ticket takes no further comment. The typed text and the picture are left as they
    // are.
    if (tic && tic->Status == "closed") {
        FeltboxPopups::ShowLocalizedPopup("Support", "TicketClosed");
        return;
    }
    OnNewUserComment(body);
}

void TicketsChat::OnSubmitTicket(const std::string& body) {
    auto cloud = Services::Get<ICloudService>(false);
    const std::string app = cloud ? CloudUrls::AppName(cloud->requestProvider().CurrentApp) : std::string();
    // The whole trimmed message doubles as the subject, as in "[App] My gems are gone"; with no
    // cloud service the brackets are empty.
    const std::string subjectText = "[" + app + "] " + body;
    auto account = CurrentAccount();
    // With nobody logged in, the device's identifier serves as the name, and GetUserEmail is
    // handed a null account.
    const std::string userName =
        account ? account->friendlyUserName() : Engine::Current().DeviceUniqueIdentifier();
    const std::string email = ZendeskService::GetUserEmail(account.get());
    LoadingOverlay::ShowLoading();
    std::optional<ZendeskService::AttachmentBytes> picture;
    if (currentAttachedImage)
        picture =
            ZendeskService::AttachmentBytes{currentAttachedImage->bytes, currentAttachedImage->fileName};
    auto files = SupportRules::TicketAttachments(FeltboxDiag::GetDiagFile(), picture);
    // The answer's lambda captures nothing of the chat, so it may arrive after the chat has
    // closed; it finds the popup to hide by its type.
    ZendeskService::CreateUserTicket(
        email, userName, subjectText, body,
        [](std::shared_ptr<JsonTicket> created, std::optional<std::string> message) {
            LoadingOverlay::HideLoading();
            const bool ok = created && created->ticket;
            PopupView& popup = FeltboxPopups::ShowLocalizedPopup(
                "Support", ok ? "TicketSubmitted" : message.value_or("NoInternet"));
            // After a failure the chat stays open with its text and picture, so the player can
            // send again. After a success it closes only once the player confirms.
            if (!ok) return;
            popup.AddConfirmButton("OK", [] { View::HidePopup<TicketChatPopup>(); });
            ZendeskService::SetTicketAsRead(created->ticket->Id);
        },
        files.empty() ? ZendeskService::Attachments() : ZendeskService::Attachments(files), std::nullopt);
}

// Needs a filled tic. OnSubmitComment comes here only while newTicket is false, a state
// SetTicketsChat sets together with the ticket.
void TicketsChat::OnNewUserComment(const std::string& body) {
    LoadingOverlay::ShowLoading();
    std::optional<ZendeskService::AttachmentBytes> picture;
    if (currentAttachedImage)
        picture =
            ZendeskService::AttachmentBytes{currentAttachedImage->bytes, currentAttachedImage->fileName};
    auto files =
        SupportRules::CommentAttachments(picture ? FeltboxDiag::GetDiagFile() : std::nullopt, picture);
    LivenessWatch alive = Watch();
    ZendeskService::NewUserComment(
        tic->Id, tic->RequesterId, body,
        [this, alive, body](bool success, std::optional<std::string> message) {
            if (!success) {
                LoadingOverlay::HideLoading();
                View::ShowPopup<PopupView>().SetErrorMessage(message.value_or("NoInternet"));
                return;
            }
            // With the chat gone there is nothing to update, but the loading overlay does not
            // belong to the chat and must still be taken down.
            if (!alive.IsAlive()) return LoadingOverlay::HideLoading();
            ChatComment local;
            local.comment.Body = body;
            local.comment.CreatedAt = DateTime::UtcNow();
            // The sent comment is added locally and not fetched again. The picture has to be
            // copied into it here, before OnRemoveAttachedImage below resets the attachment.
            local.img = currentAttachedImage;
            comments.push_back(std::move(local));
            if (InputField* input = chatInput.Get()) input->SetText("");
            OnRemoveAttachedImage();
            ReloadBubbles(true);
            LoadingOverlay::HideLoading();
        },
        std::move(files), std::nullopt);
}

void TicketsChat::OnBrowseImage() {
    auto gallery = Services::Get<GalleryService>(false);
    if (!gallery) return;
    LivenessWatch alive = Watch();
    // Picking can take as long as the player likes, so the chat may be gone by the time the
    // picture arrives.
    gallery->PickImage([this, alive](const Texture& texture, const std::string& path) {
        if (alive.IsAlive()) OnImagePicked(texture, path);
    });
}

void TicketsChat::OnImagePicked(const Texture& texture, const std::string& path) {
    // ShowPreviewImage divides by the texture's height, so a picture without a size is turned away
    // before it is stored.
    if (texture.width <= 0 || texture.height <= 0) return;
    // Encoded once here, so a picture that cannot be sent is refused before anything is typed
    // around it, and whatever was attached before stays.
    std::string why;
    auto png = SupportRules::PictureAsPng(path, &why);
    if (!png) {
        EngineLog::Warning("The picked picture cannot be attached: " + why);
        FeltboxPopups::ShowLocalizedPopup("Error", "Support_PictureRefused");
        return;
    }
    // The name is fixed because the bytes are PNG by now, whatever kind of file was picked. It
    // does not end in ".data", so ShownAttachment will show it.
    currentAttachedImage = AttachedPicture{texture, std::move(*png), "Attachment.png"};
    if (Button* b = imageAttach.Get()) {
        // Only one picture can be attached at a time: the button is off and half transparent until
        // OnRemoveAttachedImage restores it.
        b->interactable = false;
        if (Graphic* g = b->Object().GetComponent<Graphic>()) g->color = Color{1, 1, 1, 0.5f};
    }
    ShowPreviewImage();
    EngineLog::Log("Attached image from gallery");
}

void TicketsChat::ShowPreviewImage() {
    EngineObject* root = imagePreviewRoot.Get();
    Image* preview = imagePreview.Get();
    if (!root || !preview || !currentAttachedImage) return;
    const Texture& tex = currentAttachedImage->texture;
    RawImageExtensions::SetImage(*preview, tex, MaxAttachmentHeight);
    // The preview is half as high as the screen and keeps the picture's proportions: on a screen
    // 1000 high, a picture of 800 by 400 gets a root 1000 wide and 500 high.
    const float height = static_cast<float>(Engine::Current().Screen().height) * 0.5f;
    root->Transform().sizeDelta = {height * static_cast<float>(tex.width) / static_cast<float>(tex.height),
                                   height};
    root->SetActive(true);
}

// Serves both the remove button and a comment that has been sent. With nothing attached it merely
// sets the same state again.
void TicketsChat::OnRemoveAttachedImage() {
    currentAttachedImage.reset();
    if (Button* b = imageAttach.Get()) {
        b->interactable = true;
        if (Graphic* g = b->Object().GetComponent<Graphic>()) g->color = Color{1, 1, 1, 1};
    }
    HidePreviweImage();
}

void TicketsChat::HidePreviweImage() {
    SetShown(imagePreviewRoot, false);
}

void TicketsChat::SetupPreviewLayout() {
    if (Preferences::Instance().isEnglish()) return;
    EngineObject* root = imagePreviewRoot.Get();
    if (!root) return;
    RectTransform& rt = root->Transform();
    rt.pivot = {1, 0};
    rt.anchoredPosition.x = -rt.anchoredPosition.x;
    if (EngineObject* pointer = root->FindChild("Pointer")) {
        RectTransform& p = pointer->Transform();
        p.anchorMin.x = 1;
        p.anchorMax.x = 1;
        p.anchoredPosition.x = -p.anchoredPosition.x;
    }
}

// ---- popups ----

namespace accountscreens {

void CustomerSupportPopup::OnCreated() {
    oudiro::CustomerSupportPopup::OnCreated();
    // The panel stays up until the first call of UpdateTickets, which hides it even when the list
    // is empty.
    SetShown(loadingPanel, true);
    if (Button* b = newTicketButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnClickNewTicket(); }));
}

void CustomerSupportPopup::ViewWillShow() {
    oudiro::CustomerSupportPopup::ViewWillShow();
    LivenessWatch alive = Watch();
    // The callback is kept in a member because ViewWillHide has to pass the same one to
    // UnbindObject.
    onTickets = [this, alive](const std::shared_ptr<TicketList>& tickets) {
        if (alive.IsAlive()) UpdateTickets(tickets);
    };
    auto account = CurrentAccount();
    // Looked up anew at each showing, so the binding follows the account that is logged in at that
    // moment.
    bound = ZendeskService::GetTicketsCachedObject(account.get());
    if (bound) bound->BindObject(onTickets, true);
}

void CustomerSupportPopup::ViewDidShow() {
    oudiro::CustomerSupportPopup::ViewDidShow();
    if (auto analytics = Services::Get<AnalyticsService>(false))
        analytics->SetCurrentView("Customer Support");
}

void CustomerSupportPopup::ViewWillHide() {
    oudiro::CustomerSupportPopup::ViewWillHide();
    // Ends what ViewWillShow began, so a hidden popup no longer rebuilds its cells when the
    // tickets change.
    if (bound) bound->UnbindObject(onTickets);
    bound = nullptr;
}

void CustomerSupportPopup::UpdateTickets(const std::shared_ptr<TicketList>& tickets) {
    // The shared list is copied, as it also belongs to the cached object, and a null one counts as
    // empty. Emptiness is noted next, before the copy is moved away.
    std::vector<Ticket> list = tickets ? *tickets : std::vector<Ticket>();
    const bool none = list.empty();
    if (TicketsList* l = ticketsList.Get())
        l->SetTicketsList(std::move(list), [this](const Ticket& t) { OnGoToChatView(t); });
    SetShown(noTicketsCell, none);
    SetShown(loadingPanel, false);
}

// An empty optional opens the chat for a new ticket, a filled one opens that ticket's
// conversation. Returns null when the template is missing, so a caller must test the result before
// using it.
TicketChatPopup* CustomerSupportPopup::OnGoToChatView(std::optional<Ticket> ticket) {
    TicketChatPopup* templ = chatPopupTemplate.Get();
    if (!templ) return nullptr;
    TicketChatPopup& popup = View::InstantiateAndShowPopup(*templ);
    popup.Object().SetActive(true);
    if (TicketsChat* chat = popup.ticketsChat.Get()) chat->SetTicketsChat(std::move(ticket));
    return &popup;
}

}  // namespace accountscreens

}  // namespace oudiro
