// A player's public card on the wire.

#include <gtest/gtest.h>

#include "WireTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "cloud/records/AccountRecords.h"
#include "cloud/records/ClubhallRecords.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "gameserver/FeltboxUser.h"

namespace oudiro {
namespace {

using namespace wiretest;

FeltboxUser SampleUser() {
    FeltboxUser u;
    u.userName("Amal");
    u.userID(1001);
    u.avatarID(7);
    u.xp(500);
    u.level(12);
    u.profileID(3);
    u.rankInfo(RankInfo{120, 4, 2});
    return u;
}

TEST(FeltboxUserWire, FieldsInWireOrderWithAndWithoutClubhall) {
    FeltboxUser u = SampleUser();
    Bytes expected{4, 0, 0, 0, 'A', 'm', 'a', 'l', 0};  // name, isGuest false
    AppendInt(expected, 1001);
    expected.insert(expected.end(), {7, 0});  // avatar as int16
    AppendInt(expected, 500);
    AppendInt(expected, 12);
    AppendInt(expected, 3);
    AppendInt(expected, 120);
    AppendInt(expected, 4);
    AppendInt(expected, 2);
    Bytes without = expected;
    without.push_back(0);
    EXPECT_EQ(BytesOf(u), without);
    EXPECT_FALSE(ReadBack<FeltboxUser>(without).isInClubhall());

    auto club = std::make_shared<Clubhall>();
    club->id = 77;
    club->name = "Oasis";
    u.clubhall(club);
    Bytes with = expected;
    with.push_back(1);
    Bytes clubBytes = BytesOf(*club);
    with.insert(with.end(), clubBytes.begin(), clubBytes.end());
    EXPECT_EQ(BytesOf(u), with);
    FeltboxUser back = ReadBack<FeltboxUser>(with);
    ASSERT_TRUE(back.isInClubhall());
    EXPECT_EQ(back.clubhall()->id, 77);
    EXPECT_EQ(back.clubhall()->name, "Oasis");
    EXPECT_EQ(back.userName(), "Amal");
    EXPECT_EQ(back.userID(), 1001);
    EXPECT_EQ(back.xp(), 500);
    EXPECT_EQ(back.level(), 12);
    EXPECT_EQ(back.profileID(), 3);
    EXPECT_EQ(back.rankRecord().score, 120);
    EXPECT_EQ(back.rankRecord().seasonID, 2);
}

TEST(FeltboxUserWire, AvatarKeepsOnlyItsLow16BitsSignExtended) {
    struct Case {
        std::int32_t sent;
        std::int32_t read;
    };
    for (Case c : {Case{7, 7}, Case{-3, -3}, Case{40000, 40000 - 65536}, Case{65536 + 5, 5}}) {
        FeltboxUser u = SampleUser();
        u.avatarID(c.sent);
        EXPECT_EQ(ReadBack<FeltboxUser>(BytesOf(u)).avatarID(), c.read) << c.sent;
    }
}

TEST(FeltboxUserWire, AGuestNameIsMadeFromTheIdOnlyWhenFlagged) {
    FeltboxUser u = SampleUser();
    u.userName("Guest-1001");
    FeltboxUser back = ReadBack<FeltboxUser>(BytesOf(u));
    EXPECT_FALSE(back.isGuest());
    EXPECT_EQ(back.friendlyUserName(), "Guest-1001");
    back.isGuest(true);
    back.userName("a1b2c3d4");
    EXPECT_EQ(back.friendlyUserName(), "Guest-1001");
}

TEST(FeltboxUserWire, TheCardAnswersThroughTheAccountInterface) {
    struct Case {
        const char* name;
        bool guest;
        std::string friendly;
    };
    for (const Case& c : {Case{"Amal", false, "Amal"}, Case{"a1b2c3d4", true, "Guest-1001"}}) {
        FeltboxUser u = SampleUser();
        u.userName(c.name);
        u.isGuest(c.guest);
        const FeltboxUser back = ReadBack<FeltboxUser>(BytesOf(u));
        const IThinAccount& seen = back;
        EXPECT_EQ(seen.userID(), 1001) << c.name;
        EXPECT_EQ(seen.userName(), c.name);
        EXPECT_EQ(seen.isGuest(), c.guest) << c.name;
        EXPECT_EQ(seen.friendlyUserName(), c.friendly);
    }
    const FeltboxUser empty;
    const IUserProfile& none = empty;
    EXPECT_EQ(none.userID(), 0);
    EXPECT_EQ(none.userName(), "");
    EXPECT_FALSE(none.isGuest());
}

TEST(FeltboxUserWire, TheCardFromAProfileCarriesACopyOfItsClubhall) {
    Profile profile;
    FeltboxUser none(profile);
    EXPECT_FALSE(none.isInClubhall());

    auto club = std::make_shared<Clubhall>();
    club->id = 91;
    club->name = "Dunes";
    profile.clubhall(club);
    FeltboxUser card(profile);
    ASSERT_TRUE(card.isInClubhall());
    EXPECT_EQ(card.clubhall()->id, 91);
    EXPECT_EQ(card.clubhall()->name, "Dunes");
    // A later change of the cached record leaves the card as it was made.
    club->name = "Renamed";
    EXPECT_EQ(card.clubhall()->name, "Dunes");
    const Bytes bytes = BytesOf(card);
    EXPECT_EQ(ReadBack<FeltboxUser>(bytes).clubhall()->name, "Dunes");
    profile.clubhall(nullptr);
}

}  // namespace
}  // namespace oudiro
