/*
 * Holds the keyed tables, signal forms and lookups for Clubhalls and their emblems, roles,
 * members, messages and scores. Roles are looked up in the shared ClubhallRole::AllRoles, which
 * must be loaded before a lookup that throws is used. A member keeps only its Clubhall's id and
 * gets the record from the shared ClubhallCache. In the signal form the reads must follow the
 * order of the writes, as nothing there names a field. The text of a Clubhall event is built from
 * a translated format, the users' names and, for a role change, the role table.
 */
#include "cloud/records/ClubhallRecords.h"

#include <fmt/format.h>

#include <stdexcept>

#include <fmt/args.h>

#include "cloud/records/RecordCaches.h"
#include "cloud/records/RecordSupport.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

// The order of the fields counts, so equal numbers in different places give different hashes: 1
// then 2 gives 397 ^ 2 = 399, while 2 then 1 gives 794 ^ 1 = 795. The multiplication is unsigned
// so that it wraps instead of overflowing.
int32_t ClubhallEmblem::GetHashCode() const {
    auto mix = [](int32_t hash, int32_t next) {
        return static_cast<int32_t>(static_cast<uint32_t>(hash) * 397u) ^ next;
    };
    int32_t hash = frameIndex;
    hash = mix(hash, shapeColor);
    hash = mix(hash, maskIndex);
    hash = mix(hash, maskColor);
    hash = mix(hash, iconIndex);
    hash = mix(hash, iconColor);
    return hash;
}

const RecordTable<ClubhallEmblem>& ClubhallEmblem::Fields() {
    using E = ClubhallEmblem;
    static const auto table = RecordTable<E>()
                                  .Member("frameIndex", &E::frameIndex)
                                  .Member("shapeColor", &E::shapeColor)
                                  .Member("maskIndex", &E::maskIndex)
                                  .Member("maskColor", &E::maskColor)
                                  .Member("iconIndex", &E::iconIndex)
                                  .Member("iconColor", &E::iconColor);
    return table;
}

const char* ClubhallMemberStatusName(ClubhallMemberStatus status) {
    switch (status) {
        case ClubhallMemberStatus::Accepted:
            return "Accepted";
        case ClubhallMemberStatus::Requested:
            return "Requested";
        case ClubhallMemberStatus::Invited:
            return "Invited";
        case ClubhallMemberStatus::Processed:
            return "Processed";
    }
    // Reached by a value that no case names, such as a number cast to the enum, so the caller gets
    // a valid string and not null.
    return "Accepted";
}

// Null until the roles are loaded. The lookups below return pointers and references into this
// vector, so they are valid only as long as the vector lives and is not changed; keep a role's id
// rather than its address.
std::shared_ptr<std::vector<ClubhallRole>> ClubhallRole::AllRoles;

// Compares the whole string with case, and an empty permission list grants nothing.
bool ClubhallRole::HasPermission(const std::string& permission) const {
    for (const auto& p : permissions)
        if (p == permission) return true;
    return false;
}

namespace {
// Returns the first role that matches. A table that is not loaded and a table without a match end
// in the same exception, so the failure text alone does not tell which it was.
template <class Match>
const ClubhallRole& FindRole(Match match, const std::string& failure) {
    if (ClubhallRole::AllRoles)
        for (const auto& role : *ClubhallRole::AllRoles)
            if (match(role)) return role;
    throw std::runtime_error(failure);
}
}  // namespace

// The form for callers that can go on without a role: it returns null where GetRole() throws.
// ClubhallMemberComesBefore needs this, since a pending member has no role.
const ClubhallRole* ClubhallRole::TryGetRole(int32_t roleID) {
    if (ClubhallRole::AllRoles)
        for (const auto& role : *ClubhallRole::AllRoles)
            if (role.id() == roleID) return &role;
    return nullptr;
}

const ClubhallRole& ClubhallRole::GetRole(int32_t roleID) {
    return FindRole([roleID](const ClubhallRole& r) { return r.id() == roleID; },
                    fmt::format("Role id {0} not found", roleID));
}

// The record stores its type as a plain number, hence the cast. If several roles share a type, the
// first in the table is returned.
const ClubhallRole& ClubhallRole::GetRoleByType(ClubhallRoleType roleType) {
    return FindRole([roleType](const ClubhallRole& r) { return r.type == static_cast<int32_t>(roleType); },
                    fmt::format("Role type {0} not found", static_cast<int32_t>(roleType)));
}

// Throws when no role is marked as default, which also reaches callers of ClubhallMember::FromUser
// that pass no role.
const ClubhallRole& ClubhallRole::GetDefaultClubhallRole() {
    return FindRole([](const ClubhallRole& r) { return r.is_default; }, "No default role found");
}

const RecordTable<ClubhallRole>& ClubhallRole::Fields() {
    using R = ClubhallRole;
    // The id is a Derived entry: it is computed by id() when asked for and is not filled from a
    // key.
    static const auto table = RecordTable<R>()
                                  .Member("url", &R::url)
                                  .Member("name", &R::nameEN)
                                  .Member("name_ar", &R::nameAR)
                                  .Member("permissions", &R::permissions)
                                  .Member("type", &R::type)
                                  .Member("is_default", &R::is_default)
                                  .Derived<int32_t>("id", [](const R& r) { return r.id(); });
    return table;
}

// Makes and keeps a default rank when none was read. From then on the member has a stored rank,
// where it was null before.
RankInfo& ClubhallMember::rankInfo() {
    if (!storedRankInfo) storedRankInfo = std::make_shared<RankInfo>();
    return *storedRankInfo;
}

// Gives a copy, or a default rank that is not kept, so the optional holds a value even when no
// rank was read.
std::optional<RankInfo> ClubhallMember::rankInfo() const {
    return storedRankInfo ? *storedRankInfo : RankInfo{};
}

// Looked up anew on each call, so the caller gets the record the cache has at that moment, or null
// while the entry has no value.
std::shared_ptr<Clubhall> ClubhallMember::clubhall() const {
    return ClubhallCache::Shared().GetClubhallCachedObject(clubhallId)->value();
}

// Takes over only the id. Unlike Profile's setter it does not add the record to the cache, so
// clubhall() finds it only when it was cached elsewhere.
void ClubhallMember::clubhall(const std::shared_ptr<Clubhall>& value) {
    clubhallId = value ? value->id : -1;
}

// Calculated from xp on each call and not stored; without a level table the answer is 0, where
// Profile would fall back to its stored level.
int32_t ClubhallMember::level() const {
    return RecordConfigs::LevelConfig ? RecordConfigs::LevelConfig->GetLevel(xp) : 0;
}

std::string ClubhallMember::ToString() const {
    auto hall = clubhall();
    return fmt::format("Name: {0}\nClubhall: {1}\nStatus: {2}", userName,
                       hall ? hall->name : std::string("null"), ClubhallMemberStatusName(status));
}

ClubhallMember ClubhallMember::FromUser(const Account& account, const Profile& profile,
                                        const ClubhallRole* role, const Clubhall* clubhall) {
    // Builds an accepted member from data the client already has; member_id is not set here. A
    // missing Clubhall becomes the id -1.
    ClubhallMember member;
    member.userID = account.userID;
    member.userName = account.userName;
    member.xp = profile.xp;
    member.avatar = profile.avatarID();
    // Copies the pointer and not the rank, so the member and the profile share one RankInfo and a
    // change through either shows in both.
    member.storedRankInfo = profile.storedRank();
    // Without a role the default one is used, which needs the role table to be loaded.
    member.roleID = (role ? *role : ClubhallRole::GetDefaultClubhallRole()).id();
    member.status = ClubhallMemberStatus::Accepted;
    member.clubhallId = clubhall ? clubhall->id : -1;
    return member;
}

// The rank has no presence flag: a missing one is sent as a default rank, so the reader can count
// on it, but a member without a rank has a default one after the trip.
void ClubhallMember::Serialize(ISignalWriter& writer) const {
    writer.Write(member_id);
    writer.Write(userID);
    writer.Write(clubhallId);
    writer.Write(userName);
    writer.Write(avatar);
    writer.Write(xp);
    writer.Write(roleID);
    writer.Write(static_cast<uint8_t>(status));
    (storedRankInfo ? *storedRankInfo : RankInfo{}).Serialize(writer);
}

void ClubhallMember::Deserialize(ISignalReader& reader) {
    member_id = reader.ReadInt32();
    userID = reader.ReadInt32();
    clubhallId = reader.ReadInt32();
    userName = reader.ReadString();
    avatar = reader.ReadInt32();
    xp = reader.ReadInt32();
    roleID = reader.ReadInt32();
    uint8_t raw = reader.ReadByte();
    // The byte is checked before the cast, with Processed taken as the highest status. A status
    // added after it must move this limit, or members that carry it are refused.
    if (raw > static_cast<uint8_t>(ClubhallMemberStatus::Processed))
        throw SignalReadError("member status " + std::to_string(raw) + " is not a status");
    status = static_cast<ClubhallMemberStatus>(raw);
    // Reads into the rank object already held, or into a new one when there is none, so others
    // that share the pointer see the new values.
    rankInfo().Deserialize(reader);
}

const RecordTable<ClubhallMember>& ClubhallMember::Fields() {
    using M = ClubhallMember;
    // "rank_info" binds the pointer itself, so a member sent without a rank keeps null, and
    // sorting then counts its score as 0.
    static const auto table =
        RecordTable<M>()
            .Member("member_id", &M::member_id)
            .Member("user_id", &M::userID)
            .Member("clubhall_id", &M::clubhallId)
            .Member("username", &M::userName)
            .Property<int32_t>(
                "avatar_id", [](const M& m) { return m.avatar; }, [](M& m, int32_t v) { m.avatar = v; })
            .Member("xp", &M::xp)
            .Property<std::string>(
                "status", [](const M& m) { return std::string(ClubhallMemberStatusName(m.status)); },
                [](M& m, const std::string& text) {
                    // Only the four lower-case words count; any other text leaves the status.
                    if (text == "accepted")
                        m.status = ClubhallMemberStatus::Accepted;
                    else if (text == "requested")
                        m.status = ClubhallMemberStatus::Requested;
                    else if (text == "invited")
                        m.status = ClubhallMemberStatus::Invited;
                    else if (text == "processed")
                        m.status = ClubhallMemberStatus::Processed;
                })
            .Member("rank_info", &M::storedRankInfo)
            .Member("role_id", &M::roleID);
    return table;
}

// A strict order for sorting members: status by its numeric value, then higher rank score, then
// higher xp, then the role. Each step counts only when the ones before it tie, so a score of 900
// with 10 xp comes before a score of 800 with 5000 xp.
bool ClubhallMemberComesBefore(const ClubhallMember& a, const ClubhallMember& b) {
    if (a.status != b.status) return a.status < b.status;
    int32_t scoreA = a.storedRankInfo ? a.storedRankInfo->score : 0;
    int32_t scoreB = b.storedRankInfo ? b.storedRankInfo->score : 0;
    if (scoreA != scoreB) return scoreA > scoreB;
    if (a.xp != b.xp) return a.xp > b.xp;
    // Without the role table the remaining members count as equal.
    if (!ClubhallRole::AllRoles) return false;
    // A member whose role is not in the table (a pending one has none) comes last.
    const ClubhallRole* roleA = ClubhallRole::TryGetRole(a.roleID);
    const ClubhallRole* roleB = ClubhallRole::TryGetRole(b.roleID);
    // True only when the first member alone has a known role. When both lack one the answer is
    // false both ways round, as a sort requires of equal elements.
    if (!roleA || !roleB) return roleA && !roleB;
    return roleA->permissions.size() < roleB->permissions.size();
}

RankInfo& Clubhall::rankInfo() {
    if (!storedRankInfo) storedRankInfo = std::make_shared<RankInfo>();
    return *storedRankInfo;
}

// Null when the member list was not read or does not contain the leader. The pointer leads into
// the list and ends with any change that moves or replaces its elements.
const ClubhallMember* Clubhall::LeaderMember() const {
    if (!members) return nullptr;
    for (const auto& m : *members)
        if (m.userID == leaderUserID) return &m;
    return nullptr;
}

// Members and products are not part of this form; storedMemberCount travels in their place. A
// missing emblem or rank is written as a default one, so the layout stays the same for each
// Clubhall.
void Clubhall::Serialize(ISignalWriter& writer) const {
    const ClubhallEmblem e = emblem ? *emblem : ClubhallEmblem{};
    writer.Write(id);
    writer.Write(storedMemberCount);
    writer.Write(autoApproveMemberRequests);
    writer.Write(country);
    writer.Write(description);
    writer.Write(isPrivate);
    writer.Write(leaderUserID);
    writer.Write(name);
    writer.Write(totalLosses);
    writer.Write(totalWins);
    // The emblem goes out in an order of its own, different from the one in its table and its
    // hash. Deserialize repeats it; since all six are int32_t, a mismatch would mix up the values
    // without an error.
    writer.Write(e.frameIndex);
    writer.Write(e.iconColor);
    writer.Write(e.iconIndex);
    writer.Write(e.maskColor);
    writer.Write(e.maskIndex);
    writer.Write(e.shapeColor);
    (storedRankInfo ? *storedRankInfo : RankInfo{}).Serialize(writer);
}

void Clubhall::Deserialize(ISignalReader& reader) {
    id = reader.ReadInt32();
    storedMemberCount = reader.ReadInt32();
    autoApproveMemberRequests = reader.ReadBoolean();
    country = reader.ReadString();
    description = reader.ReadString();
    isPrivate = reader.ReadBoolean();
    leaderUserID = reader.ReadInt32();
    name = reader.ReadString();
    totalLosses = reader.ReadInt32();
    totalWins = reader.ReadInt32();
    // A new emblem is filled and then put in place, so whoever still holds the old pointer keeps
    // the old values. The rank below is replaced in the same way, and after a complete read
    // neither pointer is null.
    auto e = std::make_shared<ClubhallEmblem>();
    e->frameIndex = reader.ReadInt32();
    e->iconColor = reader.ReadInt32();
    e->iconIndex = reader.ReadInt32();
    e->maskColor = reader.ReadInt32();
    e->maskIndex = reader.ReadInt32();
    e->shapeColor = reader.ReadInt32();
    emblem = std::move(e);
    storedRankInfo = std::make_shared<RankInfo>();
    storedRankInfo->Deserialize(reader);
}

const RecordTable<Clubhall>& Clubhall::Fields() {
    using C = Clubhall;
    static const auto table = RecordTable<C>()
                                  .Member("id", &C::id)
                                  .Member("leader_id", &C::leaderUserID)
                                  .Member("name", &C::name)
                                  .Member("description", &C::description)
                                  .Member("is_private", &C::isPrivate)
                                  .Member("auto_approve_member_requests", &C::autoApproveMemberRequests)
                                  .Member("total_wins", &C::totalWins)
                                  .Member("total_losses", &C::totalLosses)
                                  .Member("emblem_json", &C::emblem)
                                  .Member("country", &C::country)
                                  .Member("members", &C::members)
                                  .Member("products", &C::products)
                                  .Member("rank_info", &C::storedRankInfo)
                                  .Member("member_count", &C::storedMemberCount)
                                  .AfterRead([](C& c) {
                                      // An absent or null "emblem_json" gets a default emblem, so
                                      // code that uses a record read through this table need not
                                      // check the pointer.
                                      if (!c.emblem) c.emblem = std::make_shared<ClubhallEmblem>();
                                  });
    return table;
}

namespace {
// These names are the second half of the translation keys, so changing one also needs the matching
// key in the translations.
const char* MessageTypeName(ClubhallMessageType type) {
    switch (type) {
        case ClubhallMessageType::MemberInvited:
            return "MemberInvited";
        case ClubhallMessageType::MemberJoined:
            return "MemberJoined";
        case ClubhallMessageType::MemberJoinedByInvite:
            return "MemberJoinedByInvite";
        case ClubhallMessageType::MemberJoinedByRequest:
            return "MemberJoinedByRequest";
        case ClubhallMessageType::MemberLeft:
            return "MemberLeft";
        case ClubhallMessageType::MemberKicked:
            return "MemberKicked";
        case ClubhallMessageType::MemberRoleChanged:
            return "MemberRoleChanged";
        case ClubhallMessageType::NewLeader:
            return "NewLeader";
        case ClubhallMessageType::ClubhallValueChanged:
            return "ClubhallValueChanged";
        case ClubhallMessageType::PurchasedItem:
            return "PurchasedItem";
        case ClubhallMessageType::PublicMessage:
            return "PublicMessage";
    }
    // A type without a name gives null, and the caller then uses its number in the key.
    return nullptr;
}

// The format is known only at run time, so the arguments go through fmt's dynamic store. A
// placeholder without an argument, such as {2} with two names, throws and the raw format is
// returned; a surplus argument is ignored.
std::string FormatWith(const std::string& format, const std::vector<std::string>& args) {
    // The translation is authored data: a malformed format shows as it stands.
    try {
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        for (const auto& a : args) store.push_back(a);
        return fmt::vformat(format, store);
    } catch (const std::exception&) {
        return format;
    }
}
}  // namespace

std::string ClubhallMessage::GetGeneratedMessageText() const {
    const char* name = MessageTypeName(type);
    // MemberLeft looks up "CM_MemberLeft", and a type with the value 42 that has no name looks up
    // "CM_42".
    const std::string format = TranslateUtility::Translate(
        std::string("CM_") + (name ? name : std::to_string(static_cast<int32_t>(type))));
    // A message without a sender or target puts an empty name into the text.
    const std::string sender = fromUser ? fromUser->userName() : std::string();
    const std::string target = toUser ? toUser->userName() : std::string();
    switch (type) {
        case ClubhallMessageType::MemberInvited:
        case ClubhallMessageType::MemberJoinedByInvite:
        case ClubhallMessageType::MemberJoinedByRequest:
        case ClubhallMessageType::MemberKicked:
        case ClubhallMessageType::NewLeader:
            // Translations refer to the sender as {0} and to the target as {1}; this order is
            // fixed by the texts and must stay.
            return FormatWith(format, {sender, target});
        case ClubhallMessageType::MemberJoined:
        case ClubhallMessageType::MemberLeft:
        case ClubhallMessageType::ClubhallValueChanged:
            return FormatWith(format, {sender});
        case ClubhallMessageType::MemberRoleChanged:
            // Fields() also keeps an array as the actions, but the roles are found by key, so
            // anything other than an object falls back to the sent text.
            if (messageActions && messageActions->is_object()) {
                auto roleName = [&](const char* key) {
                    auto it = messageActions->find(key);
                    // A role id that is absent or not an integer becomes -1. GetRole() throws for
                    // an id the table does not have, so showing this type of message depends on
                    // the role table being loaded.
                    const int32_t id =
                        it != messageActions->end() && it->is_number_integer() ? it->get<int32_t>() : -1;
                    const ClubhallRole& role = ClubhallRole::GetRole(id);
                    return Localized(role.text_en(), role.text_ar());
                };
                // The old role is {2} and the new one {3}, after the two names.
                return FormatWith(format, {sender, target, roleName("old_role"), roleName("new_role")});
            }
            return messageText;
        // Purchases, public messages and types without a case show the text sent with the message;
        // the translated format is not used for them.
        default:
            return messageText;
    }
}

const RecordTable<ClubhallMessage>& ClubhallMessage::Fields() {
    using M = ClubhallMessage;
    static const auto table = RecordTable<M>()
                                  .Member("id", &M::id)
                                  .Member("type", &M::type)
                                  .Member("from_user", &M::fromUser)
                                  .Member("to_user", &M::toUser)
                                  .Member("clubhall", &M::clubhallID)
                                  .Member("message_text", &M::messageText)
                                  .ReadOnlyKey<CloudJson>("message_actions",
                                                          [](M& m, CloudJson v) {
                                                              // Only an object or an array is kept. A null, a
                                                              // string or a number clears the field, so nothing
                                                              // remains from an earlier read into the same
                                                              // message.
                                                              if (v.is_object() || v.is_array())
                                                                  m.messageActions = std::move(v);
                                                              else
                                                                  m.messageActions.reset();
                                                          })
                                  .Member("is_read", &M::isRead)
                                  .Member("created_at", &M::timestamp);
    return table;
}

const RecordTable<ClubhallScore>& ClubhallScore::Fields() {
    using S = ClubhallScore;
    // These are plain Member entries without a follow-up step like the one Clubhall has after
    // reading, so a field whose key is missing gets no replacement here.
    static const auto table = RecordTable<S>()
                                  .Member("rank", &S::rank)
                                  .Member("season_id", &S::season_id)
                                  .Member("clubhall", &S::clubhall)
                                  .Member("score", &S::score)
                                  .Member("season", &S::season);
    return table;
}

}  // namespace oudiro
