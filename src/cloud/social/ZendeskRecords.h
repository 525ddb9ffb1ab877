/*
 * Plain data records for the support service's JSON, each filled through the member table its
 * Fields() returns. Ticket, Comment, CommentAttachment and SupportUser hold the content, while the
 * other types mirror the envelopes that requests answer with, so a parse starts at an envelope and
 * reaches the content through it. Nested objects held by shared_ptr stay null when their key is
 * absent, so readers test them first.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/records/RecordLayer.h"

namespace oudiro {

// The support service's records, with its own keys; a key missing in an answer leaves the default.

struct Ticket {
    std::string Url;
    std::int64_t Id = 0;
    std::optional<DateTime> CreatedAt;
    // Unread detection depends on this time; a ticket without it is passed over and keeps
    // HasUnread as it was.
    std::optional<DateTime> UpdatedAt;
    std::string Subject;
    std::string Status;
    std::string Recipient;
    std::int64_t RequesterId = 0;
    std::int64_t SubmitterId = 0;
    std::optional<std::int64_t> AssigneeId;
    bool HasIncidents = false;
    std::vector<std::string> Tags;
    // Kept locally: the ticket changed since the player last read it.
    bool HasUnread = false;
    static const RecordTable<Ticket>& Fields();
};

struct CommentAttachment {
    struct AttachmentType {
        static constexpr const char* ImagePNG = "image/png";
    };
    std::string FileName;
    std::string AttachmentTypeName;
    std::string FileUrl;
    // The type holds a list of itself, which works because std::vector accepts an element type
    // that is still incomplete at this point.
    std::vector<CommentAttachment> thumbnails;
    static const RecordTable<CommentAttachment>& Fields();
};

struct Comment {
    std::int64_t Id = 0;
    bool Public = false;
    std::string Body;
    std::vector<std::string> Uploads;
    std::vector<CommentAttachment> Attachments;
    std::int64_t AuthorId = 0;
    std::string HtmlBody;
    std::optional<DateTime> CreatedAt;
    static const RecordTable<Comment>& Fields();
};

struct AttachmentUpload {
    std::string Token;
    DateTime ExpiresAt;
    std::vector<CommentAttachment> Attachments;
    std::shared_ptr<CommentAttachment> Attachment;
    static const RecordTable<AttachmentUpload>& Fields();
};

struct Upload {
    // Null when the answer had no such object, which the upload code treats as a failure even
    // after a success status.
    std::shared_ptr<AttachmentUpload> Attachment;
    static const RecordTable<Upload>& Fields();
};

struct JsonTicket {
    std::shared_ptr<Ticket> ticket;
    static const RecordTable<JsonTicket>& Fields();
};

struct CommentResults {
    std::vector<Comment> comments;
    static const RecordTable<CommentResults>& Fields();
};

struct SupportUser {
    std::string Name;
    std::string Email;
    std::int64_t Id = 0;
    static const RecordTable<SupportUser>& Fields();
};

struct Users {
    std::vector<SupportUser> users;
    std::int32_t count = 0;
    static const RecordTable<Users>& Fields();
};

template <class T>
struct SearchResults {
    std::string PrevPage;
    std::vector<T> Results;
    CloudJson Error;
    CloudJson Description;
    static const RecordTable<SearchResults>& Fields() {
        // Built once for each T on first use and then shared, so the returned reference stays
        // valid for the rest of the program.
        static const auto table = RecordTable<SearchResults>()
                                      .Member("prev_page", &SearchResults::PrevPage)
                                      .Member("results", &SearchResults::Results)
                                      .Member("error", &SearchResults::Error)
                                      .Member("description", &SearchResults::Description);
        return table;
    }
};

}  // namespace oudiro
