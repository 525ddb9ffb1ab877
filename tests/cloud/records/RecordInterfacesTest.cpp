#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/DeviceRecords.h"
#include "cloud/records/SeasonRecords.h"
#include "cloud/records/SocialRecords.h"
#include "cloud/records/StoreRecords.h"

// The interfaces answer from the same members the field tables read and write: a record read from
// JSON shows the same values through its interface, a write through the interface lands in the
// member, and the JSON form is the one the record had before.
namespace oudiro {
namespace {

using test::RecordEnvironment;

TEST(RecordInterfaces, AccountsAndProfiles) {
    RecordEnvironment env;
    auto account = std::make_shared<Account>(RecordJson::Parse<Account>(
        R"({"id": 7, "username": "omar", "is_guest": false, "country": "JO", "url": "https://api/users/7/",
            "email": "o@x", "is_superuser": true})"));
    const CloudJson before = RecordJson::Write(*account);
    IAccount& user = *account;
    EXPECT_EQ(user.friendlyUserName(), "omar");
    EXPECT_EQ(user.url(), "https://api/users/7/");
    EXPECT_EQ(user.email(), "o@x");
    EXPECT_EQ(user.country(), "JO");
    EXPECT_EQ(account->country, "JO") << "the record's own member";
    EXPECT_TRUE(user.isSuperUser());
    user.authToken("secret-token-value");
    EXPECT_EQ(account->authToken, "secret-token-value");
    EXPECT_EQ(user.authToken(), "secret-token-value");
    EXPECT_EQ(RecordJson::Write(*account), before) << "the token set through the interface is not written";
    const IThinAccount& thin = user;
    EXPECT_EQ(thin.friendlyUserName(), "omar") << "one account part, however it is reached";

    Profile profile = RecordJson::Parse<Profile>(
        R"({"products": [3, 9], "friends_count": 4, "challenges_count": 2, "xp": 250, "avatar": 5,
            "must_resolve_season_reward": true, "balance": {"gems": 5, "coins": 70},
            "timings": {"last_watched_ad": "2026-05-01T08:00:00Z"}})");
    profile.userAcc = account;
    const IProfile& seen = profile;
    EXPECT_EQ(seen.userAcc().get(), static_cast<IAccount*>(account.get()));
    EXPECT_EQ(seen.products(), (std::vector<int32_t>{3, 9}));
    EXPECT_EQ(seen.friendsCount(), 4);
    EXPECT_EQ(seen.challengesCount(), 2);
    EXPECT_TRUE(seen.mustResolveSeasonReward());
    EXPECT_EQ(seen.balance().get(), profile.balance.get());
    EXPECT_EQ(seen.balance()->coins, 70);
    ASSERT_NE(seen.timings(), nullptr);
    EXPECT_TRUE(seen.timings()->lastWatchedAd.has_value());
    EXPECT_EQ(seen.friendlyUserName(), "omar");
    EXPECT_EQ(seen.avatarID(), 5);
    EXPECT_EQ(Profile().userAcc, nullptr);
    EXPECT_EQ(static_cast<const IProfile&>(Profile()).userAcc(), nullptr) << "no account, no crash";

    const auto light = RecordJson::Parse<SuperThinProfile>(
        R"({"id": 3, "xp": 900, "avatar": 4, "clubhall": 11, "level": 2,
            "user": {"id": 42, "username": "a1b2", "is_guest": true}})");
    const ISuperThinProfile& small = light;
    EXPECT_EQ(small.userID(), 42);
    EXPECT_EQ(small.userName(), "a1b2");
    EXPECT_EQ(small.friendlyUserName(), "Guest-42");
    EXPECT_EQ(small.avatarID(), 4);
    EXPECT_EQ(small.xp(), 900);
    const SuperThinProfile empty;
    EXPECT_EQ(static_cast<const ISuperThinProfile&>(empty).userID(), 0);
    EXPECT_EQ(static_cast<const ISuperThinProfile&>(empty).friendlyUserName(), "");
}

// Every record that carries a user answers who it is through IThinAccount, from the same members
// its JSON is read into; a record without its nested account answers 0 and empty.
template <class R>
std::function<std::shared_ptr<const IThinAccount>()> Read(const char* json) {
    return [json] {
        auto record = std::make_shared<R>(RecordJson::Parse<R>(json));
        // The written form reads back into a record that answers the same.
        EXPECT_EQ(RecordJson::Write(RecordJson::Parse<R>(RecordJson::Write(*record).dump())),
                  RecordJson::Write(*record))
            << json;
        return record;
    };
}

TEST(RecordInterfaces, ThinAccountOnEveryUserRecord) {
    RecordEnvironment env;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<const IThinAccount>()> make;
        int32_t userID;
        std::string userName;
        std::string friendlyUserName;
        bool isGuest;
    };
    const char* guestUser = R"({"id": 42, "username": "a1b2c3d4", "is_guest": true})";
    const char* namedUser = R"({"id": 7, "username": "omar", "is_guest": false})";
    const std::vector<Case> cases = {
        {"thin guest", Read<ThinAccount>(guestUser), 42, "a1b2c3d4", "Guest-42", true},
        {"thin named", Read<ThinAccount>(namedUser), 7, "omar", "omar", false},
        {"thin unread", Read<ThinAccount>("{}"), 0, "", "Guest-0", true},
        {"account guest", Read<Account>(guestUser), 42, "a1b2c3d4", "Guest-42", true},
        {"account named",
         Read<Account>(R"({"id": 7, "username": "omar", "is_guest": false, "is_superuser": true})"), 7,
         "omar", "omar", false},
        {"profile guest", Read<Profile>(R"({"user": {"id": 42, "username": "a1b2c3d4", "is_guest": true}})"),
         42, "a1b2c3d4", "Guest-42", true},
        {"profile named",
         Read<Profile>(R"({"user": {"id": 7, "username": "omar", "is_guest": false}, "xp": 3})"), 7, "omar",
         "omar", false},
        {"profile without user", Read<Profile>(R"({"xp": 3})"), 0, "", "", false},
        {"profile null user", Read<Profile>(R"({"user": null})"), 0, "", "", false},
        {"friend named",
         Read<Friend>(R"({"id": 31, "user": {"id": 8, "username": "sara", "is_guest": false}})"), 8, "sara",
         "sara", false},
        {"friend without user", Read<Friend>(R"({"id": 31})"), 0, "", "", false},
        {"leaderboard named", Read<LeaderboardScore>(R"({"username": "hind", "id": 5})"), 5, "hind", "hind",
         false},
        {"leaderboard guest by url",
         Read<LeaderboardScore>(
             R"({"username": "a1b2c3d4", "url": "https://api/scores/3/", "user": "https://api/users/77/"})"),
         77, "a1b2c3d4", "Guest-77", true},
        {"leaderboard empty", Read<LeaderboardScore>("{}"), 0, "", "", false},
        {"clubhall member", Read<ClubhallMember>(R"({"user_id": 9, "username": "nour", "member_id": 2})"), 9,
         "nour", "nour", false},
        {"clubhall member empty", Read<ClubhallMember>("{}"), 0, "", "", false},
    };
    for (const Case& c : cases) {
        const auto user = c.make();
        ASSERT_NE(user, nullptr) << c.name;
        EXPECT_EQ(user->userID(), c.userID) << c.name;
        EXPECT_EQ(user->userName(), c.userName) << c.name;
        EXPECT_EQ(user->friendlyUserName(), c.friendlyUserName) << c.name;
        EXPECT_EQ(user->isGuest(), c.isGuest) << c.name;
    }
}

TEST(RecordInterfaces, ThinAccountAnswersTrackTheMembersAndLeaveTheJson) {
    RecordEnvironment env;
    Account account = RecordJson::Parse<Account>(
        R"({"id": 7, "is_active": true, "username": "omar", "is_guest": false, "country": "JO",
            "url": "https://api/users/7/", "email": "o@x", "is_superuser": false})");
    EXPECT_EQ(
        RecordJson::Write(account).dump(),
        R"({"id":7,"is_active":true,"username":"omar","is_guest":false,"country":"JO",)"
        R"("friendlyUserName":"omar","url":"https://api/users/7/","email":"o@x","is_superuser":false})");
    const IAccount& seen = account;
    account.isGuest = true;
    account.userID = 12;
    account.userName = "e5f6a7b8";
    EXPECT_TRUE(seen.isGuest());
    EXPECT_EQ(seen.userID(), 12);
    EXPECT_EQ(seen.userName(), "e5f6a7b8");
    EXPECT_EQ(seen.friendlyUserName(), "Guest-12");

    // A profile writes its account's answers under the derived keys, the same as its interface gives.
    Profile profile;
    profile.userAcc = std::make_shared<Account>(account);
    const IUserProfile& user = profile;
    const CloudJson written = RecordJson::Write(profile);
    EXPECT_EQ(written["userID"], user.userID());
    EXPECT_EQ(written["userName"], user.userName());
    EXPECT_EQ(written["isGuest"], user.isGuest());
    EXPECT_EQ(written["friendlyUserName"], user.friendlyUserName());
    EXPECT_EQ(written["user"], RecordJson::Write(account));
}

TEST(RecordInterfaces, DevicesEndpointsAndConstants) {
    const char* deviceText =
        R"({"d_token": "push-1", "name": "Pixel", "did": "dev-9", "n_channel": "GCM", "model": "P7",
            "type": "Handheld", "resolution": "1080x2400", "no_buttons": 1,
            "last_used": "2026-05-01T08:00:00Z", "url": "https://api/devices/9/", "os": "Android 14",
            "created_at": "2026-04-01T08:00:00Z", "updated_at": "2026-04-02T08:00:00Z"})";
    auto device = RecordJson::Parse<Device>(deviceText);
    const CloudJson before = RecordJson::Write(device);
    IDevice& d = device;
    EXPECT_EQ(d.pushToken(), "push-1");
    EXPECT_EQ(d.name(), "Pixel");
    EXPECT_EQ(d.uniqueID(), "dev-9");
    EXPECT_EQ(d.pushChannel(), "GCM");
    EXPECT_EQ(d.model(), "P7");
    EXPECT_EQ(d.type(), "Handheld");
    EXPECT_EQ(d.resolution(), "1080x2400");
    EXPECT_EQ(d.numberOfButtons(), 1);
    EXPECT_EQ(d.lastUsed(), RecordDate::Parse("2026-05-01T08:00:00Z"));
    EXPECT_EQ(d.url(), "https://api/devices/9/");
    EXPECT_EQ(d.operatingSystem(), "Android 14");
    EXPECT_EQ(d.createdAt(), RecordDate::Parse("2026-04-01T08:00:00Z"));
    EXPECT_EQ(d.updatedAt(), RecordDate::Parse("2026-04-02T08:00:00Z"));
    d.pushToken("push-2");
    CloudJson expected = before;
    expected["d_token"] = "push-2";
    EXPECT_EQ(RecordJson::Write(device), expected);

    const auto endpoint = RecordJson::Parse<Endpoint>(
        R"({"url": "https://api/endpoints/2/", "device": "https://api/devices/9/", "arn": "arn:1",
            "status": "enabled", "modified": "2026-04-03T08:00:00Z", "errors": "none"})");
    const IEndpoint& e = endpoint;
    EXPECT_EQ(e.endpointUrl(), "https://api/endpoints/2/");
    EXPECT_EQ(e.deviceUrl(), "https://api/devices/9/");
    EXPECT_EQ(e.arn(), "arn:1");
    EXPECT_EQ(e.status(), "enabled");
    EXPECT_EQ(e.dateModified(), RecordDate::Parse("2026-04-03T08:00:00Z"));
    EXPECT_EQ(e.errors(), "none");

    const auto constants = RecordJson::Parse<Constants>(
        R"({"VERSION_VENUES": 1, "VERSION_PRODUCTS": 2, "VERSION_CHALLENGES": 3, "VERSION_REPORT_TYPES": 4,
            "VERSION_PACKAGES": 5, "USER_MAX_XP": 99})");
    const ICloudModelVersions& v = constants;
    EXPECT_EQ((std::vector<int32_t>{v.version_Venues(), v.version_Products(), v.version_Challenges(),
                                    v.version_ReportTypes(), v.version_Packages()}),
              (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST(RecordInterfaces, ProductsAndStoreItems) {
    RecordEnvironment env;
    const char* text =
        R"({"url": "https://api/products/12/", "type": "https://api/product-types/1/", "product_id": 3,
            "position": 2, "name": "Night", "description": "Dark", "version": "2", "price_in_coins": 999,
            "price_in_gems": 0, "available_from": "2026-05-20T00:00:00Z", "discount": 33, "minimum_level": 4})";
    auto product = std::make_shared<Product>(RecordJson::Parse<Product>(text));
    StoreItem item(product, false);
    const CloudJson before = RecordJson::Write(item);
    IStoreItem& shown = item;
    std::shared_ptr<IProduct> p = shown.productDefinition();
    ASSERT_EQ(p.get(), static_cast<IProduct*>(product.get()));
    EXPECT_EQ(p->url(), "https://api/products/12/");
    EXPECT_EQ(p->name(), "Night");
    EXPECT_EQ(p->productID(), 12);
    EXPECT_EQ(p->typeUrl(), "https://api/product-types/1/");
    EXPECT_EQ(p->type(), ItemType::CardBack);
    EXPECT_FALSE(p->IsClubhallProduct());
    EXPECT_EQ(p->position(), 2);
    EXPECT_EQ(p->Description(), "Dark");
    EXPECT_EQ(p->Version(), "2");
    EXPECT_EQ(p->priceInCoins(), 999);
    EXPECT_EQ(p->priceInGems(), 0);
    EXPECT_TRUE(p->isPaid());
    EXPECT_EQ(p->availableFrom(), RecordDate::Parse("2026-05-20T00:00:00Z"));
    EXPECT_FALSE(p->availableTo().has_value());
    EXPECT_TRUE(p->IsNewProduct());
    EXPECT_EQ(p->discount(), 33);
    EXPECT_EQ(p->minimumLevel(), 4);
    EXPECT_EQ(p->priceAfterDiscount(), 670);
    EXPECT_EQ(p->Identifier(), 3);
    EXPECT_EQ(p->Name(), "Night");
    EXPECT_EQ(p->LocalizedName(), "Night") << "no translation: the name";
    EXPECT_EQ(p->TypeNameLocalized(), "CardBack");

    // Equality through the interface: type, name and identifier.
    StoreItem local(ItemType::CardBack, 3, "Night", true);
    EXPECT_TRUE(p->Equals(local.productDefinition().get()));
    p->name("Moon");
    EXPECT_EQ(product->name, "Moon");
    EXPECT_FALSE(p->Equals(local.productDefinition().get()));
    EXPECT_FALSE(p->Equals(nullptr));
    p->type(ItemType::ClubhallBadgeIcon);
    EXPECT_EQ(product->typeUrl, "5");
    EXPECT_TRUE(p->IsClubhallProduct());
    p->url("https://api/products/13/");
    EXPECT_EQ(product->productID(), 13);

    EXPECT_FALSE(shown.isPurchased());
    shown.isPurchased(true);
    EXPECT_TRUE(item.isPurchased);
    EXPECT_EQ(before["isPurchased"], false);
    EXPECT_EQ(RecordJson::Write(item)["isPurchased"], true);
    EXPECT_EQ(StoreItem().productDefinition(), nullptr);
}

TEST(RecordInterfaces, Friends) {
    RecordEnvironment env;
    auto f = RecordJson::Parse<Friend>(
        R"({"id": 31, "user": {"id": 8, "username": "sara", "is_guest": false},
            "profile": {"id": 80, "xp": 420, "avatar": 6}, "status": "waiting"})");
    IFriend& seen = f;
    EXPECT_EQ(seen.friendID(), 31);
    ASSERT_NE(seen.user(), nullptr);
    EXPECT_EQ(seen.user()->friendlyUserName(), "sara");
    EXPECT_EQ(seen.user().get(), static_cast<IAccount*>(f.user.get()));
    ASSERT_NE(seen.profile(), nullptr);
    EXPECT_EQ(seen.profile()->avatarID(), 6);
    EXPECT_EQ(seen.status(), FriendStatus::Waiting) << "the name in any letter case";
    seen.status(FriendStatus::Accepted);
    EXPECT_EQ(f.storedStatus(), "Accepted");
    EXPECT_EQ(RecordJson::Write(f)["status"], "Accepted");
    EXPECT_EQ(seen.friendlyUserName(), "sara");

    const Friend none;
    EXPECT_EQ(static_cast<const IFriend&>(none).user(), nullptr);
    EXPECT_EQ(static_cast<const IFriend&>(none).profile(), nullptr);
    EXPECT_EQ(static_cast<const IFriend&>(none).status(), FriendStatus::NotFriends);
}

}  // namespace
}  // namespace oudiro
