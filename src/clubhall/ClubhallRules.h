#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cloud/records/ChatRecords.h"
#include "cloud/records/ClubhallRecords.h"

namespace oudiro {

// The decisions of the Clubhall screens, apart from the screens so that each can be checked on
// its own: what a viewer may do to a member, which Clubhalls can be joined, how typed texts are
// sent, what an edit patches, which members and roles are listed, and how the chat list is built.
namespace ClubhallRules {

// The role of a member, or null while the role table lacks it.
const ClubhallRole* RoleOf(const ClubhallMember* member);
bool HasPermission(const ClubhallMember* member, const char* permission);

// What tapping an accepted member's row offers. A leader is never acted on; with neither action
// (or on one's own row) the profile opens directly.
struct MemberActionOffer {
    bool changeRole = false;
    bool kick = false;
    bool openProfileDirectly() const { return !changeRole && !kick; }
};
MemberActionOffer OfferedMemberActions(const ClubhallMember* viewer, const ClubhallMember& target);

// The members of a list that a viewer sees: everyone without a membership of one's own, else the
// accepted members, and the pending ones too with "accept-reject-request-join".
bool MemberShown(const ClubhallMember& member, const ClubhallMember* viewer);

// Leaving the last entry of the list (pending entries count) deletes the Clubhall instead.
bool LeaveDeletes(const Clubhall& clubhall);

// The fixed bound of the no-Clubhall page: 20 members count as full.
inline constexpr int32_t JoinableMemberBound = 19;
bool IsJoinable(const Clubhall& clubhall);
// The public Clubhalls with at most 19 members, those that approve on their own first (stable).
std::vector<std::shared_ptr<Clubhall>> JoinableClubhalls(const std::vector<Clubhall>& offered);

// "<color=...>{online}</color>/{members}", the online count clamped to 0..members.
std::string OnlineMembersText(const std::string& colorTag, int32_t onlineMembers, int32_t memberCount);

// Every run of white space (as a regular expression's \s) turned into one blank.
std::string CollapseWhiteSpace(std::string_view text);
// White space removed from both ends (the same set of characters).
std::string TrimWhiteSpace(std::string_view text);
std::string CreateName(std::string_view typed);
std::string CreateDescription(std::string_view typed);

// What an edit sends: only what differs from the current Clubhall. A private Clubhall never
// approves on its own.
struct ClubhallPatch {
    std::optional<std::string> description;
    std::optional<bool> isPrivate;
    std::optional<bool> autoApprove;
    std::optional<ClubhallEmblem> emblem;
};
ClubhallPatch ComputePatch(const Clubhall& current, const std::string& descriptionText, bool makePrivate,
                           bool autoApproveToggle, const ClubhallEmblem* previewEmblem);
// Save (and reset) are offered with a description and any change.
bool EditHasChanges(const Clubhall& current, const std::string& descriptionText, bool makePrivate,
                    bool autoApproveToggle, const ClubhallEmblem* previewEmblem);
bool SameEmblem(const ClubhallEmblem* a, const ClubhallEmblem* b);

// The roles a viewer may give: most permissions first, then by id; the leader role only for a
// leader viewer.
std::vector<const ClubhallRole*> RolesOffered(const std::vector<ClubhallRole>& roles,
                                              const ClubhallMember* viewer);

// One entry of the chat list: a member's message or a Clubhall event.
using ChatObject = std::variant<ChatMessage, ClubhallMessage>;
inline constexpr int MaxChatObjects = 120;
int64_t TimestampTicks(const ChatObject& object);
// The events, then the history, ordered by time (oldest first), only the newest 120 kept.
std::vector<ChatObject> MergeChatObjects(const std::vector<ClubhallMessage>* messages,
                                         const ChatHistory* history);

// The text of a Clubhall event row. A role change whose event names no role the table knows
// (or names none) still reads as one: the old role is left out and the new one is the member's
// role now, when the member is still in the list.
std::string EventText(const ClubhallMessage& message, const Clubhall* clubhall);

// The text a chat send carries: trimmed, then at most 192 UTF-16 units, never half a surrogate
// pair; empty sends nothing.
inline constexpr std::size_t MaxChatUnits = 192;
std::string ChatTextToSend(std::string_view typed);

}  // namespace ClubhallRules
}  // namespace oudiro
