/*
 * Checks the Clubhall rule functions and the badge editor model directly on values built in
 * memory, mostly as tables that put the expected answer beside each input. Small builder functions
 * make the roles, members, Clubhalls, users and messages, setting only the fields the rules under
 * test read. Tests about roles share the static table ClubhallRole::AllRoles, which the RolesTable
 * fixture fills before each of its tests and sets back to null afterwards. The badge editor takes
 * its random source as a callable, so a test can script the draws or use a seeded generator that
 * repeats exactly.
 */
#include <gtest/gtest.h>

#include <random>

#include "appservices/LocalizationManager.h"
#include "cloud/records/StoreRecords.h"
#include "clubhall/BadgeEditorModel.h"
#include "clubhall/ClubhallRules.h"
#include "text/TextConvert.h"

namespace oudiro {
namespace {

using namespace ClubhallRules;

// The id is not stored as a field here: it goes into the url as the last path segment and into the
// English name. Tests that look a role up by number or call id() depend on that url form, so keep
// the segment numeric and the slash after it.
ClubhallRole Role(int id, ClubhallRoleType type, std::vector<std::string> permissions) {
    ClubhallRole r;
    r.url = "http://backend.test/api/trix/clubhallrole/" + std::to_string(id) + "/";
    r.nameEN = "role" + std::to_string(id);
    r.type = static_cast<int32_t>(type);
    r.permissions = std::move(permissions);
    return r;
}

// The user id is always the member id plus 100, so Member(2, 2) is user 102. The role-change test
// counts on this when it addresses users 101 and 102. The role id is a bare number and need not
// exist in the role table.
ClubhallMember Member(int memberID, int roleID,
                      ClubhallMemberStatus status = ClubhallMemberStatus::Accepted) {
    ClubhallMember m;
    m.member_id = memberID;
    m.userID = 100 + memberID;
    m.roleID = roleID;
    m.status = status;
    return m;
}

class RolesTable : public ::testing::Test {
protected:
    // Each test gets a new vector, so a role that one test appends cannot leak into the next.
    // Roles 4 and 6 hold one permission each, which shows that kicking and role changing are
    // granted separately; role 2 holds both and role 3 none.
    RolesTable() {
        ClubhallRole::AllRoles = std::make_shared<std::vector<ClubhallRole>>(std::vector<ClubhallRole>{
            Role(1, ClubhallRoleType::leader, {"set-role", "kick-user", "invite-user", "set-emblem"}),
            Role(2, ClubhallRoleType::coLeader, {"set-role", "kick-user"}),
            Role(3, ClubhallRoleType::standard, {}),
            Role(4, ClubhallRoleType::standard, {"kick-user"}),
            // Near misses of the permission names: none counts.
            Role(5, ClubhallRoleType::standard, {"Set-Role", "kick-user ", "set-roles"}),
            Role(6, ClubhallRoleType::standard, {"set-role"}),
        });
    }
    // The table is static and outlives the fixture object, so without this reset later tests would
    // still see these roles.
    ~RolesTable() override { ClubhallRole::AllRoles = nullptr; }
};

// Both actions need their own permission on the viewer's role, and neither is offered on the
// leader or on the viewer's own entry. The profile opens directly exactly when no action is left
// to offer.
TEST_F(RolesTable, MemberActionsFollowTheViewersPermissionsAndSpareTheLeader) {
    struct Case {
        int viewerRole;
        int targetRole;
        bool own;
        bool changeRole;
        bool kick;
    };
    // Columns are viewer role, target role, own entry, change role, kick. In {2, 1} the co-leader
    // has both permissions, yet the leader as target blocks both. In {3, 4} the target's kick
    // permission gives the viewer nothing. In {2, 99} the target's role is missing from the table,
    // and the member can still be acted on.
    const Case cases[] = {
        {1, 2, false, true, true},  {1, 3, false, true, true},   {2, 1, false, false, false},
        {1, 1, true, false, false}, {2, 2, true, false, false},  {4, 3, false, false, true},
        {6, 3, false, true, false}, {3, 4, false, false, false}, {5, 3, false, false, false},
        {2, 99, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.viewerRole << " on " << c.targetRole << (c.own ? " own" : ""));
        const ClubhallMember viewer = Member(1, c.viewerRole);
        // For the own case the target is a copy, so it matches the viewer by its ids and not by
        // its address.
        const ClubhallMember target = c.own ? viewer : Member(2, c.targetRole);
        const MemberActionOffer offer = OfferedMemberActions(&viewer, target);
        EXPECT_EQ(offer.changeRole, c.changeRole);
        EXPECT_EQ(offer.kick, c.kick);
        EXPECT_EQ(offer.openProfileDirectly(), !c.changeRole && !c.kick);
    }
}

// Requested and invited entries count as pending. They are shown to a viewer whose role may answer
// join requests and hidden from one whose role may not, while accepted members are shown to both.
TEST_F(RolesTable, PendingMembersShowOnlyToThoseWhoMayAnswerThem) {
    // Role 7 exists for this test alone; no role in the fixture's table has this permission.
    ClubhallRole::AllRoles->push_back(Role(7, ClubhallRoleType::standard, {"accept-reject-request-join"}));
    const ClubhallMember requested = Member(9, 3, ClubhallMemberStatus::Requested);
    const ClubhallMember invited = Member(10, 3, ClubhallMemberStatus::Invited);
    const ClubhallMember accepted = Member(11, 3);
    const ClubhallMember plain = Member(1, 3);
    const ClubhallMember answerer = Member(2, 7);
    for (const ClubhallMember* m : {&requested, &invited, &accepted}) {
        // With no viewer at all nothing is filtered, pending entries included.
        EXPECT_TRUE(MemberShown(*m, nullptr));
        EXPECT_TRUE(MemberShown(*m, &answerer));
        EXPECT_EQ(MemberShown(*m, &plain), m == &accepted);
    }
}

// The sort counts the permission strings as they stand, known or not: role 1 has four, role 5
// three near misses, role 2 two, roles 4 and 6 one each and role 3 none. That puts role 5 ahead of
// role 2, and the tie between 4 and 6 goes to the lower id. A co-leader gets the same order
// without role 1.
TEST_F(RolesTable, RolesOrderedByPermissionCountThenIdWithTheLeaderOnlyForALeader) {
    const ClubhallMember leader = Member(1, 1);
    const ClubhallMember coLeader = Member(2, 2);
    auto ids = [](const std::vector<const ClubhallRole*>& roles) {
        std::vector<int> out;
        for (const ClubhallRole* r : roles) out.push_back(r->id());
        return out;
    };
    EXPECT_EQ(ids(RolesOffered(*ClubhallRole::AllRoles, &leader)), (std::vector<int>{1, 5, 2, 4, 6, 3}));
    EXPECT_EQ(ids(RolesOffered(*ClubhallRole::AllRoles, &coLeader)), (std::vector<int>{5, 2, 4, 6, 3}));
}

// Only the stored member count is set and the member list stays unloaded, so the rules have to
// fall back on the stored number. A test that needs a loaded list assigns members itself.
Clubhall MakeClubhall(int id, bool isPrivate, int members, bool autoApprove = false) {
    Clubhall c;
    c.id = id;
    c.isPrivate = isPrivate;
    c.storedMemberCount = members;
    c.autoApproveMemberRequests = autoApprove;
    return c;
}

// The id is a user id, not a member id, so it has to follow the 100 plus member id pattern of
// Member() to match an entry in a Clubhall.
std::shared_ptr<SuperThinProfile> User(int id, const std::string& name) {
    auto p = std::make_shared<SuperThinProfile>();
    p->user = std::make_shared<ThinAccount>();
    p->user->userID = id;
    p->user->userName = name;
    return p;
}

// A role change names the new role from the event's role ids, and without them (the event of a
// backend that sends none, or ids the table lacks) from the member's role now.
TEST_F(RolesTable, ARoleChangeReadsAsOneWithOrWithoutTheRolesItNames) {
    // The expected sentences come from the real term tables, so the test stops here if they cannot
    // be loaded; every later comparison would fail for that reason alone.
    ASSERT_TRUE(LocalizationManager::LoadTermTables(OUDIRO_DATA_DIR "/localization"));
    LocalizationManager::SetCurrentLanguage("English");
    Clubhall club;
    // User 101 holds role 1 and user 102 role 2. Role 2 is therefore the name to expect whenever
    // the event itself does not supply a usable one.
    club.members = std::vector<ClubhallMember>{Member(1, 1), Member(2, 2)};
    struct Case {
        const char* name;
        // An absent value and an empty JSON object are different inputs, and both must lead to the
        // member's present role.
        std::optional<CloudJson> actions;
        int target;
        const char* text;
    };
    // Id 77 is not in the role table, so the text falls back to omar's present role, role2. User
    // 150 is not in the member list either, which leaves no role to name, and the sentence ends
    // after the user name.
    const Case cases[] = {
        {"both ids", CloudJson{{"old_role", 3}, {"new_role", 2}}, 102, "layla made omar role2"},
        {"no ids", CloudJson::object(), 102, "layla made omar role2"},
        {"no actions", std::nullopt, 102, "layla made omar role2"},
        {"unknown new id", CloudJson{{"old_role", 3}, {"new_role", 77}}, 102, "layla made omar role2"},
        {"no longer a member", CloudJson::object(), 150, "layla made omar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClubhallMessage m;
        m.type = ClubhallMessageType::MemberRoleChanged;
        m.fromUser = User(101, "layla");
        m.toUser = User(c.target, "omar");
        m.messageActions = c.actions;
        EXPECT_EQ(EventText(m, &club), c.text);
    }
    ClubhallMessage joined;
    joined.type = ClubhallMessageType::MemberJoined;
    joined.fromUser = User(101, "layla");
    EXPECT_EQ(EventText(joined, &club), "layla joined the Clubhall");
    // The term tables are static state shared by the whole test program, so they are emptied again
    // for the tests that follow.
    LocalizationManager::ClearTermTables();
}

// The limit is tested on both sides: Clubhall 1 with 19 members is offered, while Clubhall 2 with
// 20 is not, even though it approves automatically. Clubhall 3 has room but is private. An empty
// one, Clubhall 4, is joinable.
TEST(ClubhallRulesTest, JoinableArePublicWithAtMostNineteenMembersAutoApproveFirst) {
    const std::vector<Clubhall> offered = {
        MakeClubhall(1, false, 19),        MakeClubhall(2, false, 20, true), MakeClubhall(3, true, 2, true),
        MakeClubhall(4, false, 0, true),   MakeClubhall(5, false, 5),        MakeClubhall(6, false, 18, true),
        MakeClubhall(7, false, 400, true),
    };
    std::vector<int> ids;
    for (const auto& c : JoinableClubhalls(offered)) ids.push_back(c->id);
    // Auto-approving ones first, each group in the order offered.
    EXPECT_EQ(ids, (std::vector<int>{4, 6, 1, 5}));
    // A loaded member list counts, not the stored count.
    Clubhall loaded = MakeClubhall(8, false, 3);
    // The stored count of 3 would pass; the twenty loaded entries must win and make the Clubhall
    // full.
    loaded.members = std::vector<ClubhallMember>(20);
    EXPECT_FALSE(IsJoinable(loaded));
    EXPECT_TRUE(JoinableClubhalls({MakeClubhall(9, true, 1), MakeClubhall(10, false, 25)}).empty());
}

// Without a loaded list the answer is no, because nothing shows that the player is the last one.
TEST(ClubhallRulesTest, LeavingTheLastEntryDeletes) {
    Clubhall c;
    EXPECT_FALSE(LeaveDeletes(c));  // no list loaded
    c.members = std::vector<ClubhallMember>{Member(1, 1)};
    EXPECT_TRUE(LeaveDeletes(c));
    // An invited entry counts as well. Only one member has accepted at this point, yet two entries
    // are enough for leaving not to delete the Clubhall.
    c.members->push_back(Member(2, 3, ClubhallMemberStatus::Invited));
    EXPECT_FALSE(LeaveDeletes(c));
}

// The online number is held between 0 and the member count: 10 of 8 reads 8/8 and -4 reads 0/8.
// The colour goes into the tag as given and covers the online number only.
TEST(ClubhallRulesTest, OnlineMembersClampedToTheMemberCount) {
    EXPECT_EQ(OnlineMembersText("#8CF93AFF", 10, 8), "<color=#8CF93AFF>8</color>/8");
    EXPECT_EQ(OnlineMembersText("#8CF93AFF", 3, 8), "<color=#8CF93AFF>3</color>/8");
    EXPECT_EQ(OnlineMembersText("#7AFF2DFF", -4, 8), "<color=#7AFF2DFF>0</color>/8");
}

// A description has each run of white space, line breaks and tabs included, reduced to one space
// and its ends trimmed. A name has only its ends trimmed and keeps its inner spacing, but loses
// emoji. The name "Cedars " keeps its last space, so the ends are not trimmed again once the emoji
// is gone.
TEST(ClubhallRulesTest, CreateTextsCollapseAndTrimTheNameLosesEmoji) {
    struct Case {
        const char* typed;
        const char* description;
        const char* name;
    };
    const Case cases[] = {
        {"  a  b\n\tc  ", "a b c", "a  b\n\tc"},
        {"\xC2\xA0x\xE3\x80\x80y\xE2\x80\x83", "x y", "x\xE3\x80\x80y"},
        {"   ", "", ""},
        {"Cedars \xF0\x9F\x8C\xB2", "Cedars \xF0\x9F\x8C\xB2", "Cedars "},
        {"\xD8\xA3\xD8\xB1\xD8\xB2  \xD9\x84\xD8\xA8\xD9\x86\xD8\xA7\xD9\x86",
         "\xD8\xA3\xD8\xB1\xD8\xB2 \xD9\x84\xD8\xA8\xD9\x86\xD8\xA7\xD9\x86",
         "\xD8\xA3\xD8\xB1\xD8\xB2  \xD9\x84\xD8\xA8\xD9\x86\xD8\xA7\xD9\x86"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CreateDescription(c.typed), c.description);
        EXPECT_EQ(CreateName(c.typed), c.name);
    }
}

// An empty field in the patch means the value stays as it is. A Clubhall that is or becomes
// private gets autoApprove false whatever the toggle says, as in the "to private" case with the
// toggle on. It is sent even when only the badge changes.
TEST(ClubhallRulesTest, APatchCarriesOnlyWhatChangedAndPrivateNeverAutoApproves) {
    Clubhall pub;
    pub.description = "old";
    pub.emblem = std::make_shared<ClubhallEmblem>();
    Clubhall priv = pub;
    priv.isPrivate = true;
    ClubhallEmblem other;
    other.iconIndex = 3;
    struct Case {
        const char* name;
        const Clubhall* current;
        std::string description;
        bool makePrivate;
        bool toggle;
        const ClubhallEmblem* emblem;
        ClubhallPatch expected;
    };
    // A default emblem has the same contents as the one set on pub, though it is another object,
    // so the comparison must go by value and not by address.
    const ClubhallEmblem same;
    const Case cases[] = {
        {"nothing", &pub, "old", false, false, &same, {}},
        {"badge of a public one", &pub, "old", false, false, &other, {{}, {}, {}, other}},
        {"badge of a private one", &priv, "old", true, false, &other, {{}, {}, false, other}},
        {"to private", &pub, "old", true, true, &same, {{}, true, false, {}}},
        {"to public", &priv, "old", false, true, &same, {{}, false, true, {}}},
        {"auto-approve on", &pub, "old", false, true, &same, {{}, {}, true, {}}},
        {"description kept untrimmed",
         &pub,
         "  new \n\n text ",
         false,
         false,
         &same,
         {" new text ", {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The description is compared after its white space is reduced, but its ends are not
        // trimmed: "  new \n\n text " becomes " new text " with one space left on either side.
        const ClubhallPatch p = ComputePatch(*c.current, c.description, c.makePrivate, c.toggle, c.emblem);
        EXPECT_EQ(p.description, c.expected.description);
        EXPECT_EQ(p.isPrivate, c.expected.isPrivate);
        EXPECT_EQ(p.autoApprove, c.expected.autoApprove);
        EXPECT_EQ(p.emblem.has_value(), c.expected.emblem.has_value());
        // The contents are compared only when both sides hold an emblem; the check above already
        // reports a mismatch in presence.
        if (p.emblem && c.expected.emblem) {
            EXPECT_TRUE(p.emblem->Equals(&*c.expected.emblem));
        }
    }
    EXPECT_FALSE(EditHasChanges(pub, "old", false, false, &same));
    EXPECT_TRUE(EditHasChanges(pub, "old", false, false, &other));
    EXPECT_FALSE(EditHasChanges(pub, "", false, true, &other));  // an empty description blocks saving
    // A single space is not empty and differs from "old", so it counts as a change that can be
    // saved.
    EXPECT_TRUE(EditHasChanges(pub, " ", false, false, &same));
}

ChatMessage Chat(int id, int64_t seconds) {
    ChatMessage m;
    m.id = id;
    m.senderUserID = 5;
    m.timestamp = DateTime::FromUnixSeconds(seconds);
    return m;
}

ClubhallMessage Event(int id, int64_t seconds) {
    ClubhallMessage m;
    m.id = id;
    m.timestamp = DateTime::FromUnixSeconds(seconds);
    return m;
}

// Chat messages fall on the even seconds 1000 to 1198 and events on the odd seconds 1001 to 1197,
// so no two entries share a time and the strict comparison below can hold. Of the 150 entries 120
// stay.
TEST(ClubhallRulesTest, ChatListMergesByTimeAndKeepsTheNewest120) {
    ChatHistory history;
    for (int i = 0; i < 100; ++i) history.messages.push_back(Chat(i + 1, 1000 + 2 * i));  // even seconds
    std::vector<ClubhallMessage> events;
    for (int i = 0; i < 50; ++i) events.push_back(Event(i + 1, 1001 + 4 * i));  // odd seconds, sparser
    const std::vector<ChatObject> list = MergeChatObjects(&events, &history);
    ASSERT_EQ(list.size(), 120u);
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(TimestampTicks(list[i - 1]), TimestampTicks(list[i]));
    // The 30 oldest of 150 dropped: the newest entry is the last chat message, the oldest kept is
    // the 31st oldest overall.
    EXPECT_EQ(std::get<ChatMessage>(list.back()).id, 100);
    std::vector<int64_t> all;
    for (const auto& m : history.messages) all.push_back(m.timestamp.ToUnixSeconds());
    for (const auto& m : events) all.push_back(m.timestamp.ToUnixSeconds());
    std::sort(all.begin(), all.end());
    // Every four seconds hold three entries, so index 30 of the sorted times is second 1040, the
    // first entry to survive the cut.
    EXPECT_EQ(TimestampTicks(list.front()), DateTime::FromUnixSeconds(all[30]).ticks);
    // A null list counts as an empty one, on either side.
    EXPECT_TRUE(MergeChatObjects(nullptr, nullptr).empty());
    EXPECT_EQ(MergeChatObjects(&events, nullptr).size(), 50u);
}

// The limit of 192 is counted in UTF-16 code units although the text is passed as UTF-8, so
// neither bytes nor characters can stand in for it. White space at the ends is removed, and text
// made of nothing else becomes empty.
TEST(ClubhallRulesTest, ChatTextTrimmedAndCutTo192UnitsWithoutSplittingAPair) {
    EXPECT_EQ(ChatTextToSend("   \n "), "");
    EXPECT_EQ(ChatTextToSend("  hi  "), "hi");
    const std::string twoHundred(200, 'a');
    EXPECT_EQ(ChatTextToSend(twoHundred), std::string(192, 'a'));
    // 191 letters, then an emoji of two units: the pair would straddle the cut, so it goes.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string straddle = std::string(191, 'b') + emoji + "c";
    EXPECT_EQ(ChatTextToSend(straddle), std::string(191, 'b'));
    // 190 letters and the emoji fit exactly.
    EXPECT_EQ(ChatTextToSend(std::string(190, 'b') + emoji + "c"), std::string(190, 'b') + emoji);
    // Arabic letters are one unit each (two UTF-8 bytes).
    std::string arabic;
    for (int i = 0; i < 200; ++i) arabic += "\xD8\xB3";
    EXPECT_EQ(ToUtf16(ChatTextToSend(arabic)).size(), 192u);
}

// Badge editor fixture: three shapes with three decals each, four icons, a palette of five.
BadgeEditorModel Model() {
    // No decal or icon has a store item, which makes all of them free until a test assigns one.
    // The number given to each equals its index, so positions and product identifiers can be used
    // interchangeably in the tests.
    BadgeEditorModel m;
    for (int s = 0; s < 3; ++s) {
        BadgeEditorModel::Shape shape;
        for (int d = 0; d < 3; ++d) shape.decals.push_back({d, nullptr, nullptr});
        m.shapes.push_back(shape);
    }
    for (int i = 0; i < 4; ++i) m.icons.push_back({i, nullptr, nullptr});
    m.paletteSize = 5;
    return m;
}

// Each call builds a separate store item that starts as not bought. Giving the same identifier to
// a decal in three shapes therefore makes three items, not a shared one.
std::shared_ptr<StoreItem> Paid(ItemType type, int identifier, int gems) {
    auto product = std::make_shared<Product>();
    product->type(type);
    product->Identifier = identifier;
    product->priceInGems = gems;
    return std::make_shared<StoreItem>(product, false);
}

// A random source that answers from a script and then always 0.
struct ScriptedDice {
    std::vector<int32_t> values;
    std::size_t next = 0;
    // The modulo keeps a scripted value inside the list: 3 asked of a list of three gives 0. It
    // also requires n to be above zero.
    int32_t operator()(int32_t n) {
        const int32_t v = next < values.size() ? values[next++] : 0;
        return v % n;
    }
};

TEST(BadgeEditorModelTest, RandomTakesAvailableElementsAndThreeDistinctColours) {
    BadgeEditorModel m = Model();
    // Decal 2 is paid in every shape, icons 1 and 2 paid, icon 3 already bought.
    for (auto& s : m.shapes) s.decals[2].storeItem = Paid(ItemType::ClubhallBadgeDecal, 2, 40);
    m.icons[1].storeItem = Paid(ItemType::ClubhallBadgeIcon, 1, 10);
    m.icons[2].storeItem = Paid(ItemType::ClubhallBadgeIcon, 2, 10);
    m.icons[3].storeItem = Paid(ItemType::ClubhallBadgeIcon, 3, 10);
    m.icons[3].storeItem->isPurchased(true);

    ClubhallEmblem e;  // colours 0, 1, 2
    // shape 1; decal search from 2 (paid) wraps to 0; icon search from 1 passes 1, 2 to 3 (bought);
    // shape colour from 1: 1 is the decal's, 2 the icon's, 3 free; decal colour from 3: taken by
    // the shape now, 4 free; icon colour from 3 (taken), 4 (taken), 0 free.
    ScriptedDice dice{{1, 2, 1, 1, 3, 3}};
    // The draws come in the order shape, decal, icon, shape colour, decal colour, icon colour, and
    // the script must follow it. std::ref passes this very object, so the position in the script
    // stays one state even if the callable is copied on the way.
    m.Randomise(e, std::ref(dice));
    EXPECT_EQ(e.frameIndex, 1);
    EXPECT_EQ(e.maskIndex, 0);
    EXPECT_EQ(e.iconIndex, 3);
    EXPECT_EQ(e.shapeColor, 3);
    EXPECT_EQ(e.maskColor, 4);
    EXPECT_EQ(e.iconColor, 0);
    EXPECT_FALSE(m.HoldsUnpurchased(e));

    // Over many random draws: never a paid part, never two parts in one colour.
    std::mt19937 rng(7);
    // The emblem is carried from one round to the next, so each round starts from the colours of
    // the last and not from the defaults. The fixed seed makes a failure repeatable.
    for (int i = 0; i < 300; ++i) {
        m.Randomise(e, [&rng](int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(rng); });
        EXPECT_FALSE(m.HoldsUnpurchased(e));
        EXPECT_NE(e.shapeColor, e.maskColor);
        EXPECT_NE(e.shapeColor, e.iconColor);
        EXPECT_NE(e.maskColor, e.iconColor);
    }
}

// A search goes round its list at most once, so it must end even if every element is paid or every
// colour is taken.
TEST(BadgeEditorModelTest, SearchesEndWhenNothingIsFreeOrTheColoursRunOut) {
    BadgeEditorModel m = Model();
    for (auto& s : m.shapes)
        for (auto& d : s.decals) d.storeItem = Paid(ItemType::ClubhallBadgeDecal, d.productIdentifier, 5);
    for (auto& i : m.icons) i.storeItem = Paid(ItemType::ClubhallBadgeIcon, i.productIdentifier, 5);
    m.paletteSize = 3;
    ClubhallEmblem e;
    // Starting from 2 makes the fall back to 0 visible; with the default of 0 the checks would
    // pass without any change.
    e.maskIndex = 2;
    e.iconIndex = 2;
    std::mt19937 rng(1);
    m.Randomise(e, [&rng](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); });
    EXPECT_EQ(e.maskIndex, 0);  // nothing available: no decal, no icon
    EXPECT_EQ(e.iconIndex, 0);
    // Three colours in a palette of three: each part keeps its own.
    EXPECT_EQ(e.shapeColor, 0);
    EXPECT_EQ(e.maskColor, 1);
    EXPECT_EQ(e.iconColor, 2);
    m.paletteSize = 0;
    m.shapes.clear();
    m.icons.clear();
    // Empty lists must be skipped before a number is drawn, since no index into them exists. The
    // return type is spelled out because a lambda that only throws would otherwise return void.
    m.Randomise(e, [](int32_t) -> int32_t { throw std::logic_error("no draw from an empty list"); });
    EXPECT_EQ(e.frameIndex, 0);
}

// A colour used by any of the three parts is blocked for all of them: the default emblem uses 0, 1
// and 2, which leaves 3 and 4 of five.
TEST(BadgeEditorModelTest, ColoursInUseCannotBePickedAndABoughtDecalCountsInEveryShape) {
    ClubhallEmblem e;  // 0, 1, 2
    std::vector<bool> pickable;
    for (int i = 0; i < 5; ++i) pickable.push_back(BadgeEditorModel::ColourPickable(e, i));
    EXPECT_EQ(pickable, (std::vector<bool>{false, false, false, true, true}));

    BadgeEditorModel m = Model();
    for (auto& s : m.shapes) s.decals[1].storeItem = Paid(ItemType::ClubhallBadgeDecal, 1, 30);
    m.icons[1].storeItem = Paid(ItemType::ClubhallBadgeIcon, 1, 30);
    EXPECT_EQ(m.shapes[0].decals[1].PriceInGems(), 30);
    // The purchase is matched by type and identifier across all shapes, because each shape holds
    // its own store item for decal 1.
    m.MarkPurchased(ItemType::ClubhallBadgeDecal, 1);
    for (const auto& s : m.shapes) EXPECT_FALSE(s.decals[1].Unpurchased());
    EXPECT_TRUE(m.icons[1].Unpurchased());  // a decal purchase leaves the icon of that number
    m.MarkPurchased(ItemType::ClubhallBadgeIcon, 1);
    EXPECT_FALSE(m.icons[1].Unpurchased());
}

}  // namespace
}  // namespace oudiro
