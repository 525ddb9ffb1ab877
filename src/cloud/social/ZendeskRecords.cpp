/*
 * Maps the support desk's records to C++ members, one table per type, pairing each key with a
 * pointer to the member that holds its value. The tables are function-local statics: each is built
 * on first use, which avoids any dependence on initialisation order between source files, and is
 * then shared by reference. The key strings are the external format, so a member can be renamed
 * freely while a key must stay as the service spells it.
 */
#include "cloud/social/ZendeskRecords.h"

namespace oudiro {

// The keys are in snake case and the members are not, so neither name can be derived from the
// other mechanically; a new field needs its own line here to take part in the mapping.
const RecordTable<Ticket>& Ticket::Fields() {
    static const auto table = RecordTable<Ticket>()
                                  .Member("url", &Ticket::Url)
                                  .Member("id", &Ticket::Id)
                                  .Member("created_at", &Ticket::CreatedAt)
                                  .Member("updated_at", &Ticket::UpdatedAt)
                                  .Member("subject", &Ticket::Subject)
                                  .Member("status", &Ticket::Status)
                                  .Member("recipient", &Ticket::Recipient)
                                  .Member("requester_id", &Ticket::RequesterId)
                                  .Member("submitter_id", &Ticket::SubmitterId)
                                  .Member("assignee_id", &Ticket::AssigneeId)
                                  .Member("has_incidents", &Ticket::HasIncidents)
                                  .Member("tags", &Ticket::Tags);
    return table;
}

// Key and member names differ in meaning as well as style here: "content_type" fills
// AttachmentTypeName and "content_url" fills FileUrl. Match by the pairs, not by similar names.
const RecordTable<CommentAttachment>& CommentAttachment::Fields() {
    static const auto table = RecordTable<CommentAttachment>()
                                  .Member("file_name", &CommentAttachment::FileName)
                                  .Member("content_type", &CommentAttachment::AttachmentTypeName)
                                  .Member("content_url", &CommentAttachment::FileUrl)
                                  .Member("thumbnails", &CommentAttachment::thumbnails);
    return table;
}

// "uploads" and "attachments" are separate keys with separate members, and "body" and "html_body"
// likewise; filling one does not fill the other.
const RecordTable<Comment>& Comment::Fields() {
    static const auto table = RecordTable<Comment>()
                                  .Member("id", &Comment::Id)
                                  .Member("public", &Comment::Public)
                                  .Member("body", &Comment::Body)
                                  .Member("uploads", &Comment::Uploads)
                                  .Member("attachments", &Comment::Attachments)
                                  .Member("author_id", &Comment::AuthorId)
                                  .Member("html_body", &Comment::HtmlBody)
                                  .Member("created_at", &Comment::CreatedAt);
    return table;
}

// The singular "attachment" and the plural "attachments" are both mapped, to different members.
// The two lines look like a duplicate but neither can replace the other.
const RecordTable<AttachmentUpload>& AttachmentUpload::Fields() {
    static const auto table = RecordTable<AttachmentUpload>()
                                  .Member("token", &AttachmentUpload::Token)
                                  .Member("expires_at", &AttachmentUpload::ExpiresAt)
                                  .Member("attachments", &AttachmentUpload::Attachments)
                                  .Member("attachment", &AttachmentUpload::Attachment);
    return table;
}

// A wrapper with a single key. The member is called Attachment but its key is "upload", so
// renaming the key to match the member would break the mapping.
const RecordTable<Upload>& Upload::Fields() {
    static const auto table = RecordTable<Upload>().Member("upload", &Upload::Attachment);
    return table;
}

// The ticket sits one level down, under "ticket", so this envelope is needed around a Ticket
// wherever the body has that shape.
const RecordTable<JsonTicket>& JsonTicket::Fields() {
    static const auto table = RecordTable<JsonTicket>().Member("ticket", &JsonTicket::ticket);
    return table;
}

// Envelope for the "comments" key; the fields of a single comment are mapped by Comment's own
// table.
const RecordTable<CommentResults>& CommentResults::Fields() {
    static const auto table = RecordTable<CommentResults>().Member("comments", &CommentResults::comments);
    return table;
}

const RecordTable<SupportUser>& SupportUser::Fields() {
    static const auto table = RecordTable<SupportUser>()
                                  .Member("name", &SupportUser::Name)
                                  .Member("email", &SupportUser::Email)
                                  .Member("id", &SupportUser::Id);
    return table;
}

// The count is a value of its own beside the users, taken from its key and not computed from the
// list.
const RecordTable<Users>& Users::Fields() {
    static const auto table =
        RecordTable<Users>().Member("users", &Users::users).Member("count", &Users::count);
    return table;
}

}  // namespace oudiro
