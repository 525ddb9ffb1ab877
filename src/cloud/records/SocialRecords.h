#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/records/AccountRecords.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/IFriend.h"

namespace oudiro {

// One action a message offers: the resource to PATCH to carry it out.
struct InboxMessageAction {
    enum class Type : int32_t { accept = 0, reject = 1, claim = 2 };
    InboxMessageAction() = default;
    InboxMessageAction(Type t, std::string u) : url(std::move(u)), type(t) {}
    std::string url;
    Type type = Type::accept;
    static const RecordTable<InboxMessageAction>& Fields();
};

// One message of the player's inbox.
class InboxMessage {
public:
    // The type-specific details, seen as a warning or punishment, a gift, or display flags.
    struct MessageWPGtJson {
        int32_t value = 0;
        std::string description;
        std::string type;
        std::string name;
        std::string subType;
        int32_t coins = 0;
        int32_t gems = 0;
        std::string package;
        bool hideInInbox = false;
        bool showAsPopup = false;
        // For logs; the gems do not appear.
        std::string ToString() const;
        static const RecordTable<MessageWPGtJson>& Fields();
    };

    std::string fromUserURL;
    std::string fromUserName;
    std::string toUserURL;
    std::string toUserName;
    std::string messageURL;
    std::string messagetext;
    std::string messageTextAR;
    std::string messageTextEN;
    std::string typeName;
    std::string app;
    bool isActionProcessed = false;
    DateTime createdAt;
    std::shared_ptr<MessageWPGtJson> details;
    // Absent (no actions) when the message carried no "message_actions".
    std::optional<std::vector<InboxMessageAction>> actions;

    bool IsGiftType() const { return typeName == "CoinGift" || typeName == "GemGift"; }
    // A gift counts as read once claimed; any other message by its read flag.
    bool isRead() const { return IsGiftType() ? isActionProcessed : readFlag; }
    void isRead(bool value) { readFlag = value; }
    const std::string& messageLocalized() const { return Localized(messagetext, messageTextAR); }
    const MessageWPGtJson* WarningPunishmentJson() const { return details.get(); }
    const MessageWPGtJson* GiftJson() const { return details.get(); }
    const MessageWPGtJson* MessageJson() const { return details.get(); }

    static const RecordTable<InboxMessage>& Fields();

private:
    bool readFlag = false;
};

struct InboxMessageType {
    static constexpr const char* CoinGift = "CoinGift";
    static constexpr const char* GemGift = "GemGift";
    static constexpr const char* CoinGemGift = "CoinGemGift";
    static constexpr const char* Punishment = "Punishment";
    static constexpr const char* PunishmentWarning = "PunishmentWarning";
    static constexpr const char* DirectMessage = "Direct Message";
    // The inbox leaves out every type but the gifts of one currency, punishments, warnings and
    // direct messages.
    static bool IsIgnored(const std::string& typeName);
    static bool IsIgnored(const InboxMessage& message) { return IsIgnored(message.typeName); }
};

// A news item of the backend.
struct Announcement {
    std::string titleEN;
    std::string titleAR;
    std::string messageEN;
    std::string messageAR;
    std::string url;
    std::string linkURL;
    bool isRead = false;
    DateTime createdAt;
    std::optional<DateTime> announceFrom;
    std::optional<DateTime> announceTo;

    const std::string& titleLocalized() const { return Localized(titleEN, titleAR); }
    const std::string& messageLocalized() const { return Localized(messageEN, messageAR); }

    static const RecordTable<Announcement>& Fields();
};

enum class FriendStatus : int32_t { Accepted = 0, Waiting = 1, Pending = 2, NotFriends = 3 };
const char* FriendStatusName(FriendStatus status);
// The member whose name equals the text ignoring case; NotFriends for an empty or unknown text.
FriendStatus FriendStatusFromText(const std::string& text);

// IFriend's operations over a Friend's members (IAccount.h says why they sit below the record).
template <class R>
class FriendOperations : public IFriend {
public:
    int32_t friendID() const override { return Self().friendID; }
    std::shared_ptr<IAccount> user() const override { return Self().user; }
    std::shared_ptr<IThinProfile> profile() const override { return Self().profile; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
};

// A friend of the current friend interface.
class Friend : public FriendOperations<Friend> {
public:
    int32_t friendID = 0;
    std::shared_ptr<Account> user;
    std::shared_ptr<ThinProfile> profile;

    FriendStatus status() const override { return FriendStatusFromText(statusText); }
    void status(FriendStatus value) override { statusText = FriendStatusName(value); }
    const std::string& storedStatus() const { return statusText; }

    bool isGuest() const override { return false; }
    int32_t userID() const override { return user ? user->userID : 0; }
    std::string userName() const override { return user ? user->userName : std::string(); }
    std::string friendlyUserName() const override { return user ? user->friendlyUserName() : std::string(); }
    int32_t avatarID() const override { return profile ? profile->avatarID() : 0; }
    std::optional<RankInfo> rankInfo() const override {
        return profile ? profile->rankInfo() : std::optional<RankInfo>(RankInfo{});
    }
    int32_t profileID() const { return profile ? profile->profileID : 0; }
    int32_t xp() const { return profile ? profile->xp : 0; }
    int32_t level() const { return profile ? profile->level() : 0; }
    std::shared_ptr<Clubhall> clubhall() const { return profile ? profile->clubhall : nullptr; }
    bool isInClubhall() const { return clubhall() != nullptr; }

    static const RecordTable<Friend>& Fields();

private:
    std::string statusText;
};

// A friend record of the older friend interface.
class LegacyFriend {
public:
    std::string friend_user;
    std::string account_username;
    std::string friendUrl;
    std::string country;
    std::string friend_userUrl;
    int32_t account_userId = 0;
    int32_t xp = 0;
    std::optional<int32_t> avatarID;
    DateTime addedAt;

    const std::string& userName() const { return friend_user.empty() ? account_username : friend_user; }
    FriendStatus status() const { return FriendStatusFromText(statusText); }
    int32_t userId() const { return friend_userUrl.empty() ? account_userId : IdOf(friend_userUrl); }

    static const RecordTable<LegacyFriend>& Fields();

private:
    std::string statusText;
};

// An advertising campaign of the application's own (opt-in).
struct InHouseAdCampaign {
    std::string name;
    std::string clickURL;
    std::string creativeURL;
    std::optional<DateTime> dateFrom;
    std::optional<DateTime> dateTo;
    static const RecordTable<InHouseAdCampaign>& Fields();
};

}  // namespace oudiro
