/*
 * Decides what the Clubhall screens offer, list and send, without touching a widget: functions
 * take records and typed text and return flags, sorted lists, patches or strings. Text rules
 * convert UTF-8 to UTF-16, work on whole code points and convert back, so trimming, collapsing and
 * cutting share one set of white space and do not split surrogate pairs. Permission rules go
 * through RoleOf, where a null member or an unknown role simply yields no permission. The only
 * outside state read is the role table and the translation settings.
 */
#include "clubhall/ClubhallRules.h"

#include <algorithm>

#include "appservices/TextUtility.h"
#include "engine/EngineLog.h"
#include "runtime/ListExtensions.h"
#include "runtime/TranslateUtility.h"
#include "text/TextConvert.h"

namespace oudiro::ClubhallRules {

namespace {

// The two ends of the 0x2000 to 0x200A range are included; 0x200B, the zero-width space, is not
// white space here and survives trimming.
bool IsWhiteSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Code points of UTF-16 text with the unit offsets where each starts and ends.
struct CodePoint {
    char32_t value;
    std::size_t begin;
    std::size_t end;
};

// Joins surrogate pairs and keeps a lone surrogate as a code point of one unit, so odd input loses
// nothing. For D83D DE00 the sum is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, with n = 2.
std::vector<CodePoint> CodePoints(const std::u16string& s) {
    std::vector<CodePoint> out;
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = s[i];
        std::size_t n = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            n = 2;
        }
        out.push_back({c, i, i + n});
        i += n;
    }
    return out;
}

// Counts in code points but cuts by unit offsets. For two blanks, "ab" and one blank, first is 2
// and last is 4, so two units are taken from offset 2.
std::u16string TrimUnits(const std::u16string& s) {
    const std::vector<CodePoint> cps = CodePoints(s);
    std::size_t first = 0;
    while (first < cps.size() && IsWhiteSpace(cps[first].value)) ++first;
    std::size_t last = cps.size();
    while (last > first && IsWhiteSpace(cps[last - 1].value)) --last;
    // Empty or all-blank text ends with first equal to last; without this return cps[first] could
    // be read past the end.
    if (first == last) return {};
    return s.substr(cps[first].begin, cps[last - 1].end - cps[first].begin);
}

}  // namespace

const ClubhallRole* RoleOf(const ClubhallMember* member) {
    return member ? ClubhallRole::TryGetRole(member->roleID) : nullptr;
}

bool HasPermission(const ClubhallMember* member, const char* permission) {
    const ClubhallRole* role = RoleOf(member);
    return role && role->HasPermission(permission);
}

MemberActionOffer OfferedMemberActions(const ClubhallMember* viewer, const ClubhallMember& target) {
    MemberActionOffer offer;
    if (viewer && viewer->member_id == target.member_id) return offer;
    const ClubhallRole* targetRole = RoleOf(&target);
    // A target whose role is not in the table does not count as leader, so the viewer's
    // permissions alone decide. A null viewer has none and gets an offer with both actions off.
    const bool targetIsLeader =
        targetRole && targetRole->type == static_cast<int32_t>(ClubhallRoleType::leader);
    if (targetIsLeader) return offer;
    offer.changeRole = HasPermission(viewer, ClubhallPermission::SetRole);
    offer.kick = HasPermission(viewer, ClubhallPermission::KickUser);
    return offer;
}

bool MemberShown(const ClubhallMember& member, const ClubhallMember* viewer) {
    return !viewer || member.status == ClubhallMemberStatus::Accepted ||
           HasPermission(viewer, ClubhallPermission::AcceptRejectRequestJoin);
}

bool LeaveDeletes(const Clubhall& clubhall) {
    // A list that is null or empty answers false; exactly one entry is required.
    return clubhall.members && clubhall.members->size() == 1;
}

bool IsJoinable(const Clubhall& clubhall) {
    return !clubhall.isPrivate && clubhall.memberCount() <= JoinableMemberBound;
}

std::vector<std::shared_ptr<Clubhall>> JoinableClubhalls(const std::vector<Clubhall>& offered) {
    std::vector<std::shared_ptr<Clubhall>> out;
    // Each match is copied into its own shared object, so the result stays valid after the offered
    // list is gone.
    for (const Clubhall& c : offered)
        if (IsJoinable(c)) out.push_back(std::make_shared<Clubhall>(c));
    // Entries with equal flags compare false both ways and keep their order: A (by request), B
    // (auto), C (auto) becomes B, C, A.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a->autoApproveMemberRequests && !b->autoApproveMemberRequests;
    });
    return out;
}

std::string OnlineMembersText(const std::string& colorTag, int32_t onlineMembers, int32_t memberCount) {
    // std::clamp needs its lower bound not to exceed the upper, hence the max with 0. Seven online
    // of five members shows 5, and -1 shows 0.
    const int32_t shown = std::clamp(onlineMembers, 0, std::max(memberCount, 0));
    return "<color=" + colorTag + ">" + std::to_string(shown) + "</color>/" + std::to_string(memberCount);
}

// A run at either end also becomes one blank, so "  a \n b " gives " a b ". Trimming is left to
// the caller.
std::string CollapseWhiteSpace(std::string_view text) {
    const std::u16string s = ToUtf16(text);
    std::u16string out;
    bool inRun = false;
    for (const CodePoint& cp : CodePoints(s)) {
        if (IsWhiteSpace(cp.value)) {
            if (!inRun) out.push_back(u' ');
            inRun = true;
            continue;
        }
        inRun = false;
        out.append(s, cp.begin, cp.end - cp.begin);
    }
    return ToUtf8(out);
}

std::string TrimWhiteSpace(std::string_view text) {
    return ToUtf8(TrimUnits(ToUtf16(text)));
}

std::string CreateName(std::string_view typed) {
    return TextUtility::StripEmojis(TrimWhiteSpace(typed));
}

std::string CreateDescription(std::string_view typed) {
    // Collapsing leaves at most one blank at each end, which the trim then removes.
    return TrimWhiteSpace(CollapseWhiteSpace(typed));
}

bool SameEmblem(const ClubhallEmblem* a, const ClubhallEmblem* b) {
    // Two missing emblems are equal, one missing emblem differs from any present one, and Equals
    // is reached only with both present.
    if (!a || !b) return a == b;
    return a->Equals(b);
}

ClubhallPatch ComputePatch(const Clubhall& current, const std::string& descriptionText, bool makePrivate,
                           bool autoApproveToggle, const ClubhallEmblem* previewEmblem) {
    ClubhallPatch patch;
    // The text is compared as typed but sent collapsed.
    if (descriptionText != current.description) patch.description = CollapseWhiteSpace(descriptionText);
    if (makePrivate != current.isPrivate) patch.isPrivate = makePrivate;
    // The private choice comes first and overrules the toggle: making a public, auto-approving
    // Clubhall private sends isPrivate = true and autoApprove = false.
    if (makePrivate)
        patch.autoApprove = false;
    else if (autoApproveToggle != current.autoApproveMemberRequests)
        patch.autoApprove = autoApproveToggle;
    // A null preview means no badge to send, so the emblem stays out of the patch.
    if (previewEmblem && !SameEmblem(previewEmblem, current.emblem.get())) patch.emblem = *previewEmblem;
    return patch;
}

bool EditHasChanges(const Clubhall& current, const std::string& descriptionText, bool makePrivate,
                    bool autoApproveToggle, const ClubhallEmblem* previewEmblem) {
    if (descriptionText.empty()) return false;
    return descriptionText != current.description || autoApproveToggle != current.autoApproveMemberRequests ||
           makePrivate != current.isPrivate || !SameEmblem(previewEmblem, current.emblem.get());
}

std::vector<const ClubhallRole*> RolesOffered(const std::vector<ClubhallRole>& roles,
                                              const ClubhallMember* viewer) {
    const ClubhallRole* own = RoleOf(viewer);
    const bool viewerIsLeader = own && own->type == static_cast<int32_t>(ClubhallRoleType::leader);
    // The pointers lead into the roles argument, so that vector has to outlive the result and must
    // not be resized meanwhile.
    std::vector<const ClubhallRole*> out;
    for (const ClubhallRole& r : roles)
        if (viewerIsLeader || r.type != static_cast<int32_t>(ClubhallRoleType::leader)) out.push_back(&r);
    // Roles with 3, 7 and 3 permissions and ids 5, 2 and 4 come out as ids 2, 4, 5.
    std::stable_sort(out.begin(), out.end(), [](const ClubhallRole* a, const ClubhallRole* b) {
        if (a->permissions.size() != b->permissions.size())
            return a->permissions.size() > b->permissions.size();
        return a->id() < b->id();
    });
    return out;
}

// Both kinds of entry are brought to universal time first, so their ticks can be compared.
int64_t TimestampTicks(const ChatObject& object) {
    return std::visit([](const auto& o) { return o.timestamp.ToUniversalTime().ticks; }, object);
}

std::vector<ChatObject> MergeChatObjects(const std::vector<ClubhallMessage>* messages,
                                         const ChatHistory* history) {
    std::vector<ChatObject> out;
    out.reserve(100);
    if (messages)
        for (const ClubhallMessage& m : *messages) out.emplace_back(m);
    if (history)
        for (const ChatMessage& m : history->messages) out.emplace_back(m);
    // The stable sort keeps an event ahead of a chat message with the same ticks, because events
    // were appended first.
    std::stable_sort(out.begin(), out.end(), [](const ChatObject& a, const ChatObject& b) {
        return TimestampTicks(a) < TimestampTicks(b);
    });
    // Must follow the sort, since only then are the entries at the front the oldest. Of 130
    // entries the first 10 go.
    ListExtensions::RemoveExcessFromStart(out, MaxChatObjects);
    return out;
}

std::string ChatTextToSend(std::string_view typed) {
    // Trimmed before measuring, so blanks around the text do not use up the limit.
    std::u16string s = TrimUnits(ToUtf16(typed));
    if (s.size() > MaxChatUnits) {
        std::size_t cut = MaxChatUnits;
        // Index 191 is the last unit kept. If it is a high surrogate, its partner at 192 would be
        // cut off, so 191 units remain.
        const char16_t last = s[cut - 1];
        if (last >= 0xD800 && last <= 0xDBFF) --cut;  // keep the pair whole by dropping it
        s.resize(cut);
    }
    return ToUtf8(s);
}

namespace {

std::string LocalRoleName(const ClubhallRole* role) {
    if (!role) return {};
    return TranslateUtility::IsRight2Left() && !role->nameAR.empty() ? role->nameAR : role->nameEN;
}

// Gives null for every way the role can be missing: no actions, actions that are not an object, an
// absent key, a value that is not an integer, or an id the table lacks.
const ClubhallRole* RoleNamedBy(const ClubhallMessage& message, const char* key) {
    if (!message.messageActions || !message.messageActions->is_object()) return nullptr;
    auto it = message.messageActions->find(key);
    return it != message.messageActions->end() && it->is_number_integer()
               ? ClubhallRole::TryGetRole(it->get<int32_t>())
               : nullptr;
}

}  // namespace

std::string EventText(const ClubhallMessage& message, const Clubhall* clubhall) {
    std::string generated;
    try {
        generated = message.GetGeneratedMessageText();
        // Only a role change with an empty text goes on to the fallback below; other events return
        // what was generated, even when it is empty.
        if (message.type != ClubhallMessageType::MemberRoleChanged || !generated.empty()) return generated;
    } catch (const std::exception& e) {
        // The role table lacks a role the event names.
        EngineLog::Warning(e.what());
        if (message.type != ClubhallMessageType::MemberRoleChanged) return message.messageText;
    }
    const std::string sender = message.fromUser ? message.fromUser->userName() : std::string();
    const std::string target = message.toUser ? message.toUser->userName() : std::string();
    const ClubhallRole* newRole = RoleNamedBy(message, "new_role");
    // The member's present role stands in for the one the event does not name. Without a matching
    // accepted member newRole stays null and its name is empty.
    if (!newRole && message.toUser && clubhall && clubhall->members)
        for (const ClubhallMember& m : *clubhall->members)
            if (m.userID == message.toUser->userID() && m.status == ClubhallMemberStatus::Accepted) {
                newRole = RoleOf(&m);
                break;
            }
    // The arguments are positional: sender, target, old role, new role. Unknown ones are empty
    // strings, and the trim removes blanks they leave at the ends.
    return TrimWhiteSpace(TranslateUtility::TranslateFormat(
        "CM_MemberRoleChanged",
        {sender, target, LocalRoleName(RoleNamedBy(message, "old_role")), LocalRoleName(newRole)}));
}

}  // namespace oudiro::ClubhallRules
