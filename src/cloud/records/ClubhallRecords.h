#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/profile/IUserProfile.h"
#include "cloud/records/AccountRecords.h"
#include "encoding/ISerializable.h"
#include "runtime/ILocalizedString.h"

namespace oudiro {

// The badge of a Clubhall: indexes and colour numbers into the screens' badge configuration.
struct ClubhallEmblem {
    int32_t frameIndex = 0;
    int32_t shapeColor = 0;
    int32_t maskIndex = 0;
    int32_t maskColor = 1;
    int32_t iconIndex = 0;
    int32_t iconColor = 2;

    bool Equals(const ClubhallEmblem* other) const {
        return other && frameIndex == other->frameIndex && shapeColor == other->shapeColor &&
               maskIndex == other->maskIndex && maskColor == other->maskColor &&
               iconIndex == other->iconIndex && iconColor == other->iconColor;
    }
    // int32 wrap-around: frame, then * 397 ^ each further field.
    int32_t GetHashCode() const;

    static const RecordTable<ClubhallEmblem>& Fields();
};

enum class ClubhallMemberStatus : uint8_t { Accepted = 0, Requested = 1, Invited = 2, Processed = 3 };
const char* ClubhallMemberStatusName(ClubhallMemberStatus status);

enum class ClubhallRoleType : int32_t { leader = 1, coLeader = 2, standard = 3 };

// Names of the permissions a role may hold.
struct ClubhallPermission {
    static constexpr const char* InviteUser = "invite-user";
    static constexpr const char* AcceptRejectRequestJoin = "accept-reject-request-join";
    static constexpr const char* KickUser = "kick-user";
    static constexpr const char* DeleteClubhall = "delete-clubhall";
    static constexpr const char* SetClubhallPublicPrivate = "set-clubhall-public-private";
    static constexpr const char* SetDescription = "set-description";
    static constexpr const char* AutoApproveClubhallMembers = "auto-approve-members";
    static constexpr const char* SetEmblem = "set-emblem";
    static constexpr const char* SetRole = "set-role";
};

// A role of the backend's role table. The lookups throw std::runtime_error when no role matches
// or the table is not loaded.
class ClubhallRole : public ILocalizedString {
public:
    std::string url;
    std::string nameEN;
    std::string nameAR;
    std::vector<std::string> permissions;
    int32_t type = 0;
    bool is_default = false;

    int32_t id() const { return IdOf(url); }
    std::string text_en() const override { return nameEN; }
    void text_en(std::string value) override { nameEN = std::move(value); }
    std::string text_ar() const override { return nameAR; }
    void text_ar(std::string value) override { nameAR = std::move(value); }
    // Exact, case-sensitive.
    bool HasPermission(const std::string& permission) const;

    // The role table, set by the Clubhall service once the roles are fetched.
    static std::shared_ptr<std::vector<ClubhallRole>> AllRoles;
    static const ClubhallRole& GetRole(int32_t roleID);
    // The role of that id, or null; never throws.
    static const ClubhallRole* TryGetRole(int32_t roleID);
    static const ClubhallRole& GetRoleByType(ClubhallRoleType roleType);
    static const ClubhallRole& GetDefaultClubhallRole();

    static const RecordTable<ClubhallRole>& Fields();
};

class Clubhall;

// The members of IThinAccount and ISuperThinProfile that a Clubhall member holds as data (IAccount.h
// says why they sit below the record); each operation here, and the member's friendlyUserName and
// avatarID, serve both interfaces.
template <class R>
class ClubhallMemberOperations : public IUserProfile, public ISuperThinProfile {
public:
    int32_t userID() const override { return Self().userID; }
    std::string userName() const override { return Self().userName; }
    int32_t xp() const override { return Self().xp; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
};

// One member of a Clubhall (opt-in). Its Clubhall is reached through the shared Clubhall cache.
class ClubhallMember : public ClubhallMemberOperations<ClubhallMember>, public ISerializable {
public:
    int32_t member_id = 0;
    int32_t userID = 0;
    int32_t clubhallId = 0;
    std::string userName;
    int32_t xp = 0;
    ClubhallMemberStatus status = ClubhallMemberStatus::Accepted;
    std::shared_ptr<RankInfo> storedRankInfo;
    int32_t roleID = 0;

    int32_t avatarID() const override { return avatar; }
    void avatarID(int32_t value) { avatar = value; }
    std::string friendlyUserName() const override { return userName; }
    bool isGuest() const override { return false; }
    bool isInClubhall() const { return true; }
    RankInfo& rankInfo();
    std::optional<RankInfo> rankInfo() const override;
    const ClubhallRole& role() const { return ClubhallRole::GetRole(roleID); }
    void role(const ClubhallRole& value) { roleID = value.id(); }
    std::shared_ptr<Clubhall> clubhall() const;
    void clubhall(const std::shared_ptr<Clubhall>& value);
    // The level table's level for xp; 0 without a table.
    int32_t level() const;
    // "Name: {0}\nClubhall: {1}\nStatus: {2}".
    std::string ToString() const;

    static ClubhallMember FromUser(const Account& account, const Profile& profile, const ClubhallRole* role,
                                   const Clubhall* clubhall);

    void Serialize(ISignalWriter& writer) const override;
    void Deserialize(ISignalReader& reader) override;

    static const RecordTable<ClubhallMember>& Fields();

private:
    int32_t avatar = 0;
};

// The member order: status ascending, rank score descending, xp descending, then (only with the
// role table loaded) fewer permissions first. Not a stable order.
bool ClubhallMemberComesBefore(const ClubhallMember& a, const ClubhallMember& b);

// A player club (opt-in). Read from JSON or from its signal form, it always has an emblem.
class Clubhall : public ISerializable {
public:
    int32_t id = 0;
    int32_t leaderUserID = 0;
    std::string name;
    std::string description;
    bool isPrivate = false;
    bool autoApproveMemberRequests = false;
    int32_t totalWins = 0;
    int32_t totalLosses = 0;
    std::shared_ptr<ClubhallEmblem> emblem;
    std::string country;
    std::optional<std::vector<ClubhallMember>> members;
    std::optional<std::vector<int32_t>> products;
    std::shared_ptr<RankInfo> storedRankInfo;
    int32_t storedMemberCount = 0;

    RankInfo& rankInfo();
    int32_t memberCount() const {
        return members ? static_cast<int32_t>(members->size()) : storedMemberCount;
    }
    bool hasProducts() const { return products.has_value(); }
    const ClubhallMember* LeaderMember() const;

    void Serialize(ISignalWriter& writer) const override;
    void Deserialize(ISignalReader& reader) override;

    static const RecordTable<Clubhall>& Fields();
};

enum class ClubhallMessageType : int32_t {
    MemberInvited = 1,
    MemberJoined = 2,
    MemberJoinedByInvite = 3,
    MemberJoinedByRequest = 4,
    MemberLeft = 5,
    MemberKicked = 6,
    MemberRoleChanged = 7,
    NewLeader = 8,
    ClubhallValueChanged = 9,
    PurchasedItem = 10,
    PublicMessage = 11,
};

enum class ChatObjectType : int32_t { ChatMessage = 0, ChatEvent = 1 };

// One event or public message of a Clubhall.
struct ClubhallMessage {
    int32_t id = 0;
    ClubhallMessageType type{};
    std::shared_ptr<SuperThinProfile> fromUser;
    std::shared_ptr<SuperThinProfile> toUser;
    int32_t clubhallID = 0;
    std::string messageText;
    // An object or an array; anything else reads as none.
    std::optional<CloudJson> messageActions;
    bool isRead = false;
    DateTime timestamp;

    ChatObjectType chatObjectType() const { return ChatObjectType::ChatEvent; }
    // The text to show: the translated "CM_{type}" format filled with the sender's and target's
    // names (and, for a role change, the two roles' names), else messageText. A role change naming a
    // role the table lacks throws std::runtime_error "Role id {0} not found".
    std::string GetGeneratedMessageText() const;

    static const RecordTable<ClubhallMessage>& Fields();
};

// One row of the season ranking of Clubhalls (opt-in).
struct ClubhallScore {
    int32_t rank = 0;
    std::string season_id;
    std::shared_ptr<Clubhall> clubhall;
    int32_t score = 0;
    std::string season;
    static const RecordTable<ClubhallScore>& Fields();
};

}  // namespace oudiro
