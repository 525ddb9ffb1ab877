#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/StubViews.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/social/ZendeskService.h"
#include "engine/Event.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "translation/LocalizedLayout.h"
#include "views/Popup.h"
#include "visuals/StaticAvatar.h"
#include "widgets/FeltboxButton.h"
#include "widgets/SimplePlayerPanel.h"

namespace oudiro {

// The rules of the support conversation, apart from the screens.
namespace SupportRules {
// The message trimmed and split at every white-space character, empty pieces counted:
// "a  b c" is four pieces.
std::size_t CountPieces(const std::string& text);
// Trimmed of white space at both ends.
std::string Trim(const std::string& text);
// A new ticket's files: the diagnostics log first (when there is one), then the picture.
std::vector<ZendeskService::AttachmentBytes> TicketAttachments(
    const std::optional<std::vector<std::uint8_t>>& diag,
    const std::optional<ZendeskService::AttachmentBytes>& picture);
// A comment's files, only with a picture: the picture, then the diagnostics log.
ZendeskService::Attachments CommentAttachments(const std::optional<std::vector<std::uint8_t>>& diag,
                                               const std::optional<ZendeskService::AttachmentBytes>& picture);
// A picked picture's file as the PNG it is sent as, whatever its own format; nothing, with the
// reason in `why`, for a file that is too large, has too many pixels or cannot be decoded.
std::optional<std::string> PictureAsPng(const std::string& path, std::string* why = nullptr);
// The attachment a bubble shows: the first that is not a ".data" file; null for none.
const CommentAttachment* ShownAttachment(const Comment& comment);
}  // namespace SupportRules

// A picture the player attached: its texture, and the PNG it is sent as with the name it is sent under.
struct AttachedPicture {
    Texture texture;
    std::string bytes;
    std::string fileName = "Attachment.png";
};

// A comment of the conversation; a comment the player just sent keeps its picture locally.
struct ChatComment {
    Comment comment;
    std::optional<AttachedPicture> img;
};

class TicketChatBubble : public Component {
public:
    WeakRef<Text> senderName;
    WeakRef<Text> message;
    WeakRef<StaticAvatar> avatar;
    WeakRef<Text> timeAgo;
    WeakRef<EngineObject> supportIcon;
    WeakRef<Image> attachmentImage;
    WeakRef<LocalizedLayout> layout;

    void SetComment(const ChatComment& comment, bool isAdminComment);

private:
    void MakeRoomFor(float pictureHeight);
    std::optional<float> baseHeight;
};

// One ticket of the list: subject, creation date, status, the player and the unread mark.
class TicketCell : public Component {
public:
    WeakRef<Text> subject;
    WeakRef<Text> timeAgo;
    WeakRef<Text> status;
    SimplePlayerPanelWithClubhall playerPanel;
    WeakRef<EngineObject> badgeCounter;
    WeakRef<Button> cellButton;

    void SetTicket(const Ticket& ticket, std::function<void(const Ticket&)> onClicked);
    void OnClicked();
    const Ticket& ticket() const { return shown; }

protected:
    void Awake() override;

private:
    Ticket shown;
    std::function<void(const Ticket&)> onCellClicked = [](const Ticket&) {};
    std::vector<ScopedSubscription> subs;
};

// The rows of the ticket list, one cell per ticket under the content object.
class TicketsList : public Component {
public:
    WeakRef<EngineObject> content;
    WeakRef<TicketCell> cellTemplate;
    std::vector<Ticket> tickets;
    std::function<void(const Ticket&)> onClickCell = [](const Ticket&) {};

    void SetTicketsList(std::vector<Ticket> list, std::function<void(const Ticket&)> onClickTicket);
    std::size_t NumberOfCells() const { return tickets.size(); }
    void ReloadCells();
    std::vector<TicketCell*> Cells() const;
};

// One ticket as a conversation, or an empty one whose first message creates a ticket.
class TicketsChat : public Component {
public:
    WeakRef<Text> subject;
    bool newTicket = true;
    std::vector<ChatComment> comments;
    std::optional<Ticket> tic;
    WeakRef<EngineObject> noContentRoot;
    WeakRef<InputField> chatInput;
    WeakRef<Button> imageAttach;
    WeakRef<ScrollRect> scrollRect;
    WeakRef<FeltboxButton> sendButton;
    WeakRef<EngineObject> imagePreviewRoot;
    WeakRef<Image> imagePreview;
    WeakRef<EngineObject> loadingPanel;
    WeakRef<EngineObject> content;
    WeakRef<TicketChatBubble> bubbleTemplate;
    WeakRef<Button> removeImageButton;
    std::optional<AttachedPicture> currentAttachedImage;

    void SetTicketsChat(std::optional<Ticket> ticket);
    std::size_t NumberOfCells() const { return comments.size(); }
    std::vector<TicketChatBubble*> Bubbles() const;
    void UpdateSendButtonState(const std::string& text);
    void OnSubmitComment();
    void OnBrowseImage();
    void OnImagePicked(const Texture& texture, const std::string& path);
    void OnRemoveAttachedImage();
    void SetupPreviewLayout();
    void HidePreviweImage();

protected:
    void Awake() override { SetupPreviewLayout(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSubmitTicket(const std::string& body);
    void OnNewUserComment(const std::string& body);
    void ReloadBubbles(bool scrollToBottom);
    void ShowPreviewImage();
    void SetLoading(bool shown);
    std::vector<ScopedSubscription> subs;
};

class TicketChatPopup : public Loomwork::Popup {
public:
    WeakRef<TicketsChat> ticketsChat;
};

namespace accountscreens {

// The player's open tickets (closed ones are left out by the service), their unread marks and a
// new-ticket button. Replaces the shell's stand-in of the same name.
class CustomerSupportPopup : public oudiro::CustomerSupportPopup {
public:
    WeakRef<TicketsList> ticketsList;
    WeakRef<EngineObject> noTicketsCell;
    WeakRef<Button> newTicketButton;
    WeakRef<TicketChatPopup> chatPopupTemplate;
    WeakRef<EngineObject> loadingPanel;

    void UpdateTickets(const std::shared_ptr<TicketList>& tickets);
    void OnClickNewTicket() { OnGoToChatView(std::nullopt); }
    TicketChatPopup* OnGoToChatView(std::optional<Ticket> ticket);

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewDidShow() override;
    void ViewWillHide() override;

private:
    std::shared_ptr<CloudCachedObject<TicketList>> bound;
    CloudCachedObject<TicketList>::Callback onTickets;
    std::vector<ScopedSubscription> subs;
};

}  // namespace accountscreens

}  // namespace oudiro
