/*
 * Tests the declarations a player may make before a deal, and the record that carries them as
 * bytes. One half drives DeclareParams by adding, removing and flushing entries, and checks the
 * error codes together with the list left behind. The other half converts to DeclareParamsData,
 * serializes, reads back and converts again, comparing with literal bytes. The live object checks
 * cards and contracts on each add, while the record is checked only for ranges when read and for
 * existing seats when converted.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "trix/rules/DeclareParams.h"
#include "trix/rules/DeclareParamsData.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {
namespace {

using D = Declares;

// The list points into this object's own array, in seat order. A copied Table would still point at
// the seats of the original, so it is used in place.
struct Table {
    TrixPlayer seats[4];
    std::vector<TrixPlayer*> list;
    Table() {
        for (int i = 0; i < 4; ++i) {
            seats[i].seatingIndex = i;
            list.push_back(&seats[i]);
        }
    }
    // Holding all four queens and the king keeps the card check out of the way when another error
    // is under test.
    void GiveAll(TrixPlayer& p) { p.haveSQ = p.haveHQ = p.haveCQ = p.haveDQ = p.haveK = true; }
};

std::vector<uint8_t> Bytes(const ISerializable& s) {
    SignalWriter w;
    s.Serialize(w);
    // The bytes are copied out before the writer goes out of scope and takes its buffer along.
    auto span = w.Written();
    return {span.begin(), span.end()};
}

std::vector<D> Types(const DeclareParams& p) {
    std::vector<D> out;
    for (const DeclarePair& e : p.declares) out.push_back(e.declare);
    return out;
}

TEST(DeclareParamsTest, AddDeclareErrorTable) {
    // The contract lists are named locals because DeclareParams refers to the list it is given; a
    // temporary would be gone before AddDeclare runs.
    const std::vector<Domains> kingAndQueens = {Domains::King, Domains::Queens};
    const std::vector<Domains> kingOnly = {Domains::King};
    const std::vector<Domains> queensOnly = {Domains::Queens};
    struct Case {
        const char* what;
        const std::vector<Domains>* domains;
        bool holdsCards;
        D type;
        int target;  // seat, -1 for none, 0 is the declarer
        Errors expected;
    };
    // Rows that expect another error hold the cards, and rows about missing cards are otherwise
    // valid, so each case breaks one rule. A Nothing entry is refused even though the list already
    // shows one.
    const Case cases[] = {
        {"Nothing on the fresh list", &kingAndQueens, true, D::Nothing, -1, Errors::InvalidDeclaringType},
        {"queen in a King deal", &kingOnly, true, D::NormalHQ, -1, Errors::InvalidDeclareInCurrentDomain},
        {"king in a Queens deal", &queensOnly, true, D::NormalK, -1, Errors::InvalidDeclareInCurrentDomain},
        {"super king in a Queens deal", &queensOnly, true, D::SuperK, 1,
         Errors::InvalidDeclareInCurrentDomain},
        {"super without a target", &kingAndQueens, true, D::SuperK, -1,
         Errors::SuperDiclaresNeedATargetPlayer},
        {"target on a normal declaration", &kingAndQueens, true, D::NormalK, 1,
         Errors::AtargetPlayerIsOnlyValidForSuperDiclares},
        {"super at oneself", &kingAndQueens, true, D::SuperK, 0, Errors::CannotSuperDeclareToMySelf},
        {"card not held", &kingAndQueens, false, D::NormalSQ, -1, Errors::PlayerDoesNotHaveCard},
        {"super card not held", &kingAndQueens, false, D::SuperDQ, 2, Errors::PlayerDoesNotHaveCard},
        {"normal king", &kingOnly, true, D::NormalK, -1, Errors::NoErrors},
        {"super queen", &queensOnly, true, D::SuperCQ, 3, Errors::NoErrors},
    };
    for (const Case& c : cases) {
        // Each case gets new seats and a new list, so no card flag or declaration carries over.
        Table t;
        if (c.holdsCards) t.GiveAll(t.seats[0]);
        DeclareParams params(&t.seats[0], *c.domains);
        TrixPlayer* target = c.target < 0 ? nullptr : &t.seats[c.target];
        EXPECT_EQ(params.AddDeclare(c.type, target), c.expected) << c.what;
        // A refused declaration must leave the initial Nothing entry in place, while an accepted
        // one replaces it.
        std::vector<D> expected =
            c.expected == Errors::NoErrors ? std::vector<D>{c.type} : std::vector<D>{D::Nothing};
        EXPECT_EQ(Types(params), expected) << c.what;
    }
}

TEST(DeclareParamsTest, NothingGivesWayAndComesBack) {
    Table t;
    std::vector<Domains> domains = {Domains::King, Domains::Queens};
    t.seats[1].haveK = true;
    t.seats[1].haveSQ = true;
    DeclareParams params(&t.seats[1], domains);
    EXPECT_EQ(Types(params), std::vector<D>{D::Nothing});
    EXPECT_EQ(params.AddDeclare(D::NormalK), Errors::NoErrors);
    EXPECT_EQ(Types(params), std::vector<D>{D::NormalK});
    // Adding the same type twice is refused, and Nothing cannot be added by hand at all: the
    // object puts it in itself when the list runs empty.
    EXPECT_EQ(params.AddDeclare(D::NormalK), Errors::DeclaredPreviusly);
    EXPECT_EQ(params.AddDeclare(D::Nothing), Errors::InvalidDeclaringType);
    EXPECT_EQ(params.AddDeclare(D::NormalSQ), Errors::NoErrors);
    EXPECT_TRUE(params.DidDeclare(Declarable::King));
    EXPECT_TRUE(params.DidDeclareQueen());
    // Removing a type that was not declared reports an error and leaves the other entries alone.
    EXPECT_EQ(params.RemoveDeclareOfType(D::NormalHQ), Errors::DeclareNotFound);
    EXPECT_EQ(params.RemoveDeclareOfType(D::NormalK), Errors::NoErrors);
    EXPECT_FALSE(params.DidDeclare(Declarable::King));
    EXPECT_EQ(params.RemoveDeclareOfType(D::NormalSQ), Errors::NoErrors);
    // Removing the last real entry brings Nothing back, so the list is never seen empty here.
    EXPECT_EQ(Types(params), std::vector<D>{D::Nothing});

    ASSERT_EQ(params.AddDeclare(D::NormalK), Errors::NoErrors);
    ASSERT_EQ(params.AddDeclare(D::NormalSQ), Errors::NoErrors);
    params.flushDeclares();
    EXPECT_EQ(Types(params), std::vector<D>{D::Nothing});
    EXPECT_TRUE(params.DidDeclare(Declarable::None));

    ASSERT_EQ(params.AddDeclare(D::NormalK), Errors::NoErrors);
    // Once done, the declarations are frozen: adding and removing both return DeclaredPreviusly,
    // and a flush leaves the list as it is.
    params.isDone = true;
    EXPECT_EQ(params.AddDeclare(D::NormalSQ), Errors::DeclaredPreviusly);
    EXPECT_EQ(params.RemoveDeclareOfType(D::NormalK), Errors::DeclaredPreviusly);
    params.flushDeclares();
    EXPECT_EQ(Types(params), std::vector<D>{D::NormalK});

    params.CheckForNothingDeclare();  // the first entry is not Nothing: kept
    EXPECT_EQ(Types(params), std::vector<D>{D::NormalK});
}

TEST(DeclareParamsTest, KeepsTheDealsContractListByReference) {
    Table t;
    t.GiveAll(t.seats[0]);
    // This list must outlive params, which keeps looking at it rather than at a copy.
    std::vector<Domains> domains = {Domains::King};
    DeclareParams params(&t.seats[0], domains);
    EXPECT_FALSE(params.isValidDeclare(D::NormalHQ));
    // Growing the vector may move its elements, but the reference is to the vector itself, so the
    // added contract is seen at once.
    domains.push_back(Domains::Queens);
    EXPECT_TRUE(params.isValidDeclare(D::NormalHQ));
    EXPECT_EQ(params.AddDeclare(D::NormalHQ), Errors::NoErrors);
}

TEST(DeclareParamsTest, GroupsAndDeclarables) {
    struct Case {
        D type;
        bool queen, super;
        Declarable declarable;
    };
    // The king maps to the King declarable in both its normal and super form, but super queens map
    // to None while normal queens map to Queen. Code that asks for a declared queen through
    // GetDeclarable alone will miss the super ones.
    const Case cases[] = {
        {D::Nothing, false, false, Declarable::None},  {D::NormalSQ, true, false, Declarable::Queen},
        {D::NormalHQ, true, false, Declarable::Queen}, {D::NormalCQ, true, false, Declarable::Queen},
        {D::NormalDQ, true, false, Declarable::Queen}, {D::NormalK, false, false, Declarable::King},
        {D::SuperK, false, true, Declarable::King},    {D::SuperSQ, true, true, Declarable::None},
        {D::SuperHQ, true, true, Declarable::None},    {D::SuperCQ, true, true, Declarable::None},
        {D::SuperDQ, true, true, Declarable::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeclareParams::isQDeclare(c.type), c.queen) << ToString(c.type);
        EXPECT_EQ(DeclareParams::isSuperDeclare(c.type), c.super) << ToString(c.type);
        EXPECT_EQ(DeclareParams::GetDeclarable(c.type), c.declarable) << ToString(c.type);
    }
}

TEST(DeclareParamsDataTest, NoDeclarationRoundTrip) {
    Table t;
    std::vector<Domains> domains = {Domains::Diamonds};
    DeclareParams none(&t.seats[2], domains);
    DeclareParamsData data = none.ToDeclareParamsData();
    EXPECT_EQ(data.declarerSeat, 2);
    EXPECT_EQ(data.declareTypes, std::vector<D>{D::Nothing});
    EXPECT_EQ(data.declareSeatTargets, std::vector<int32_t>{-1});
    // The seat takes two bytes, low byte first (02 00 is 2), then one byte for the number of
    // entries. Each entry is one type byte and a two-byte target, where FF FF is -1 for no target.
    const std::vector<uint8_t> bytes = {0x02, 0x00, 0x01, 0x00, 0xFF, 0xFF};
    EXPECT_EQ(Bytes(data), bytes);

    DeclareParamsData read;
    SignalReader r(bytes);
    read.Deserialize(r);
    DeclareParams back = read.ToDeclareParams(t.list, TrixOptions(), domains);
    EXPECT_EQ(back.declarer, &t.seats[2]);
    EXPECT_EQ(Types(back), std::vector<D>{D::Nothing});
    EXPECT_EQ(back.declares[0].targetPlayer, nullptr);
    // Addresses are compared, as the rebuilt object must refer to the caller's contract list and
    // not to an equal copy.
    EXPECT_EQ(&back.currentDomains(), &domains);
}

TEST(DeclareParamsDataTest, EntriesRoundTripWithoutChecks) {
    Table t;
    std::vector<Domains> domains = {Domains::King, Domains::Queens};
    DeclareParamsData data;
    data.declarerSeat = 1;
    data.declareTypes = {D::SuperSQ, D::NormalK};
    data.declareSeatTargets = {3, -1};
    // Types and targets sit in parallel vectors but are written entry by entry: 07 with seat 3,
    // then 05 with -1. The two vectors must therefore have the same length and order.
    const std::vector<uint8_t> bytes = {0x01, 0x00, 0x02, 0x07, 0x03, 0x00, 0x05, 0xFF, 0xFF};
    EXPECT_EQ(Bytes(data), bytes);

    DeclareParamsData read;
    SignalReader r(bytes);
    read.Deserialize(r);
    EXPECT_EQ(read.declarerSeat, 1);
    EXPECT_EQ(read.declareTypes, data.declareTypes);
    EXPECT_EQ(read.declareSeatTargets, data.declareSeatTargets);

    // The declarer holds none of the cards: the entries are taken as they are.
    DeclareParams params = read.ToDeclareParams(t.list, TrixOptions(), domains);
    EXPECT_EQ(Types(params), (std::vector<D>{D::SuperSQ, D::NormalK}));
    EXPECT_EQ(params.declares[0].targetPlayer, &t.seats[3]);
    EXPECT_EQ(params.declares[1].targetPlayer, nullptr);
    EXPECT_FALSE(params.isDone);
    // Converting back gives the identical bytes, so neither the order nor the targets are lost on
    // the way through the live object.
    EXPECT_EQ(Bytes(params.ToDeclareParamsData()), bytes);

    // The declarer at seat 1 exists in this shorter list, but target seat 3 does not. Reading
    // cannot catch this, as it does not know the number of players, so the conversion throws.
    std::vector<TrixPlayer*> two = {&t.seats[0], &t.seats[1]};
    EXPECT_THROW(read.ToDeclareParams(two, TrixOptions(), domains), std::out_of_range);  // target seat 3
}

TEST(DeclareParamsDataTest, RefusesBadRecords) {
    // The first records differ from a valid one in a single field: seats outside 0 to 3, targets
    // below -1 or above 3, and types 11 and 255. FE FF is -2, just below the -1 allowed for no
    // target. The last three have a wrong entry count or end too early; a count of 5 is followed
    // by the bytes of one entry.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
        {"declarer seat 4", {0x04, 0x00, 0x01, 0x00, 0xFF, 0xFF}},
        {"declarer seat -1", {0xFF, 0xFF, 0x01, 0x00, 0xFF, 0xFF}},
        {"target seat 4", {0x00, 0x00, 0x01, 0x06, 0x04, 0x00}},
        {"target seat -2", {0x00, 0x00, 0x01, 0x06, 0xFE, 0xFF}},
        {"declaration 11", {0x00, 0x00, 0x01, 0x0B, 0xFF, 0xFF}},
        {"declaration 255", {0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF}},
        {"no entries", {0x00, 0x00, 0x00}},
        {"more entries than bytes", {0x00, 0x00, 0x05, 0x00, 0xFF, 0xFF}},
        {"cut short", {0x00, 0x00, 0x01, 0x00, 0xFF}},
    };
    for (const auto& [what, bytes] : bad) {
        DeclareParamsData data;
        // A value the failing records do not contain as a seat is put in first, so a partly
        // applied read would show. Fields must be assigned only after the whole record has passed.
        data.declarerSeat = 3;
        SignalReader r(bytes);
        EXPECT_THROW(data.Deserialize(r), SignalReadError) << what;
        EXPECT_EQ(data.declarerSeat, 3) << what;  // nothing half-read is kept
        EXPECT_TRUE(data.declareTypes.empty()) << what;
    }
}

}  // namespace
}  // namespace oudiro
