/*
 * Ties the inbox, announcement, friend and campaign records to their JSON keys, and turns status
 * text into enum values and back. Each Fields() keeps its table in a function-local static: the
 * first call builds it and later calls return the same object, so callers may hold the reference.
 * Plain entries work on the members themselves, while Derived entries take only a getter and go
 * through the record's own accessors. Friend status is stored as text and interpreted through
 * FriendStatusName and FriendStatusFromText, which share one set of spellings.
 */
#include "cloud/records/SocialRecords.h"

namespace oudiro {

// The "message_actions" reader of InboxMessage builds its actions by hand, so a key changed in
// this table does not change that form.
const RecordTable<InboxMessageAction>& InboxMessageAction::Fields() {
    using A = InboxMessageAction;
    static const auto table = RecordTable<A>().Member("url", &A::url).Member("type", &A::type);
    return table;
}

std::string InboxMessage::MessageWPGtJson::ToString() const {
    // std::to_string would print a bool as 1 or 0, so the flags are spelled out: a message shown
    // as a popup ends in "showAsPopup: True".
    auto flag = [](bool b) { return b ? std::string("True") : std::string("False"); };
    return "Value: " + std::to_string(value) + ", description: " + description + ", type: " + type +
           ", name: " + name + ", subtype: " + subType + ", coins: " + std::to_string(coins) +
           ", package: " + package + ", hideInInbox: " + flag(hideInInbox) +
           ", showAsPopup: " + flag(showAsPopup);
}

const RecordTable<InboxMessage::MessageWPGtJson>& InboxMessage::MessageWPGtJson::Fields() {
    using M = MessageWPGtJson;
    // The warning, gift and display accessors of InboxMessage all return the same details object,
    // so one table has to carry the keys of every kind.
    static const auto table = RecordTable<M>()
                                  .Member("value", &M::value)
                                  .Member("description", &M::description)
                                  .Member("type", &M::type)
                                  .Member("name", &M::name)
                                  .Member("sub_type", &M::subType)
                                  .Member("coins", &M::coins)
                                  .Member("gems", &M::gems)
                                  .Member("package", &M::package)
                                  .Member("hideInInbox", &M::hideInInbox)
                                  .Member("showAsPopup", &M::showAsPopup);
    return table;
}

const RecordTable<InboxMessage>& InboxMessage::Fields() {
    using I = InboxMessage;
    // "is_read" is the raw flag, while "isRead" is the computed answer, and the two can differ. A
    // CoinGift with is_read true and is_action_processed false has isRead false, since a gift goes
    // by its claim. The action list also has two keys: "message_actions" is read by the custom
    // function and has no writer, while "actions" is bound to the member itself.
    static const auto table =
        RecordTable<I>()
            .Member("from_user", &I::fromUserURL)
            .Member("from_username", &I::fromUserName)
            .Member("to_user", &I::toUserURL)
            .Member("to_username", &I::toUserName)
            .Member("url", &I::messageURL)
            .Member("message_text", &I::messagetext)
            .Member("message_text_ar", &I::messageTextAR)
            .Member("message_text_en", &I::messageTextEN)
            .Member("type_name", &I::typeName)
            .Member("app", &I::app)
            .Property<bool>(
                "is_read", [](const I& i) { return i.readFlag; }, [](I& i, bool v) { i.readFlag = v; })
            .Member("is_action_processed", &I::isActionProcessed)
            .Member("created_at", &I::createdAt)
            .Member("message_json", &I::details)
            .Custom(
                "message_actions",
                [](I& i, const CloudJson& j) {
                    // The expected form is an object whose keys name the actions and whose values
                    // are their URLs, such as {"accept": "...", "reject": "..."}. An array or a
                    // plain value goes to WrongType.
                    if (!j.is_object()) records_detail::WrongType("an object", j);
                    std::vector<InboxMessageAction> list;
                    for (auto it = j.begin(); it != j.end(); ++it) {
                        // Left without a value on purpose: each known key sets it, and the final
                        // branch skips the entry before it is used. An unknown action name is
                        // therefore dropped without failing the message.
                        InboxMessageAction::Type type;
                        if (it.key() == "claim")
                            type = InboxMessageAction::Type::claim;
                        else if (it.key() == "accept")
                            type = InboxMessageAction::Type::accept;
                        else if (it.key() == "reject")
                            type = InboxMessageAction::Type::reject;
                        else
                            continue;
                        std::string url;
                        // A null value keeps the action and leaves its URL empty; only an unknown
                        // key removes an entry.
                        if (!it->is_null()) RecordValue<std::string>::Read(*it, url);
                        list.emplace_back(type, std::move(url));
                    }
                    // Assigned only after the whole object has been read, so an exception partway
                    // leaves the earlier actions in place. An object with no known keys stores an
                    // empty list, which is not the same as the absent list of a message without
                    // this key.
                    i.actions = std::move(list);
                },
                nullptr, ReadOnly)
            .Member("actions", &I::actions)
            .Derived<bool>("isRead", [](const I& i) { return i.isRead(); })
            .Derived<bool>("IsGiftType", [](const I& i) { return i.IsGiftType(); })
            .Derived<std::string>("messageLocalized", [](const I& i) { return i.messageLocalized(); });
    return table;
}

bool InboxMessageType::IsIgnored(const std::string& typeName) {
    // The comparison is exact, including case and the space in "Direct Message". CoinGemGift has a
    // constant but is not in this list, so it is ignored. A new type stays hidden until it is
    // added here, and a new gift type also needs InboxMessage::IsGiftType, which has its own
    // literals.
    return !(typeName == CoinGift || typeName == GemGift || typeName == Punishment ||
             typeName == PunishmentWarning || typeName == DirectMessage);
}

const RecordTable<Announcement>& Announcement::Fields() {
    using A = Announcement;
    // The texts of both languages are stored side by side; the two Derived entries pick one
    // through Localized when their getter runs, so they are not fixed at reading time.
    static const auto table =
        RecordTable<A>()
            .Member("title_en", &A::titleEN)
            .Member("title_ar", &A::titleAR)
            .Member("message_en", &A::messageEN)
            .Member("message_ar", &A::messageAR)
            .Member("url", &A::url)
            .Member("message_url", &A::linkURL)
            .Member("marked_as_read", &A::isRead)
            .Member("created_at", &A::createdAt)
            .Member("announce_from", &A::announceFrom)
            .Member("announce_to", &A::announceTo)
            .Derived<std::string>("messageLocalized", [](const A& a) { return a.messageLocalized(); })
            .Derived<std::string>("titleLocalized", [](const A& a) { return a.titleLocalized(); });
    return table;
}

// Friend::status stores this text in the record, and FriendStatusFromText compares against it, so
// changing a spelling also changes which stored statuses are recognised.
const char* FriendStatusName(FriendStatus status) {
    switch (status) {
        case FriendStatus::Accepted:
            return "Accepted";
        case FriendStatus::Waiting:
            return "Waiting";
        case FriendStatus::Pending:
            return "Pending";
        case FriendStatus::NotFriends:
            return "NotFriends";
    }
    // Reached only by a number cast to FriendStatus that matches no enumerator. The result is
    // never null, so callers can assign it to a std::string directly.
    return "NotFriends";
}

FriendStatus FriendStatusFromText(const std::string& text) {
    // NotFriends is left out of the list because the fallthrough gives the same answer. For
    // example, "pending" matches Pending, while "" and "blocked" both end as NotFriends.
    for (FriendStatus s : {FriendStatus::Accepted, FriendStatus::Waiting, FriendStatus::Pending}) {
        if (records_detail::EqualsIgnoringCase(text, FriendStatusName(s))) return s;
    }
    return FriendStatus::NotFriends;
}

const RecordTable<Friend>& Friend::Fields() {
    using F = Friend;
    // "status" passes the stored text through unchanged, so a word that status() reads as
    // NotFriends is still kept as it came. The Derived getters work without a user or profile:
    // ids, xp and level give 0, names are empty, and rankInfo gives a default RankInfo, not an
    // empty optional.
    static const auto table =
        RecordTable<F>()
            .Member("id", &F::friendID)
            .Member("user", &F::user)
            .Member("profile", &F::profile)
            .Property<std::string>(
                "status", [](const F& f) { return f.statusText; },
                [](F& f, std::string v) { f.statusText = std::move(v); })
            .Derived<bool>("isGuest", [](const F& f) { return f.isGuest(); })
            .Derived<int32_t>("userID", [](const F& f) { return f.userID(); })
            .Derived<std::string>("userName", [](const F& f) { return f.userName(); })
            .Derived<std::string>("friendlyUserName", [](const F& f) { return f.friendlyUserName(); })
            .Derived<std::optional<RankInfo>>("rankInfo", [](const F& f) { return f.rankInfo(); })
            .Derived<std::shared_ptr<Clubhall>>("clubhall", [](const F& f) { return f.clubhall(); })
            .Derived<int32_t>("profileID", [](const F& f) { return f.profileID(); })
            .Derived<int32_t>("xp", [](const F& f) { return f.xp(); })
            .Derived<int32_t>("avatarID", [](const F& f) { return f.avatarID(); })
            .Derived<int32_t>("level", [](const F& f) { return f.level(); })
            .Derived<bool>("isInClubhall", [](const F& f) { return f.isInClubhall(); });
    return table;
}

const RecordTable<LegacyFriend>& LegacyFriend::Fields() {
    using L = LegacyFriend;
    // Name and id each have two sources, and both must stay mapped: userName() prefers "user" and
    // falls back to "username", and userId() takes the id from the "friend" URL and uses "id" only
    // when that URL is empty.
    static const auto table = RecordTable<L>()
                                  .Member("user", &L::friend_user)
                                  .Member("username", &L::account_username)
                                  .Member("url", &L::friendUrl)
                                  .Member("country", &L::country)
                                  .Property<std::string>(
                                      "status", [](const L& l) { return l.statusText; },
                                      [](L& l, std::string v) { l.statusText = std::move(v); })
                                  .Member("friend", &L::friend_userUrl)
                                  .Member("id", &L::account_userId)
                                  .Member("xp", &L::xp)
                                  .Member("avatar", &L::avatarID, NullLeftOut)
                                  .Member("added_at", &L::addedAt);
    return table;
}

const RecordTable<InHouseAdCampaign>& InHouseAdCampaign::Fields() {
    using C = InHouseAdCampaign;
    // The dates are optionals, so a campaign with no start or no end differs from one with a
    // default date. Both carry NullLeftOut, unlike the optional dates of Announcement.
    static const auto table = RecordTable<C>()
                                  .Member("name", &C::name)
                                  .Member("click_url", &C::clickURL)
                                  .Member("creative_url", &C::creativeURL)
                                  .Member("starts_at", &C::dateFrom, NullLeftOut)
                                  .Member("ends_at", &C::dateTo, NullLeftOut);
    return table;
}

}  // namespace oudiro
