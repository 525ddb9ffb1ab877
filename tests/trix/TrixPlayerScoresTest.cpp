/*
 * Exercises a player's score sheet, which keeps a running total per round next to an ordered map
 * of the details behind it. A round is opened with its king, a zero round score and its contract;
 * later calls amend the last entry, and the total, the round score and the last delta have to move
 * together. Further tests send the sheet and the end-of-game rewards through SignalWriter and
 * SignalReader and compare exact bytes. Detail keys travel as numbers, so the values of
 * ScoreDetails are pinned as well.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "cards/Player.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "trix/rules/TrixPlayerRewards.h"
#include "trix/rules/TrixPlayerScores.h"

namespace oudiro {
namespace {

using K = ScoreDetails;

std::vector<uint8_t> Bytes(const ISerializable& s) {
    SignalWriter w;
    s.Serialize(w);
    auto span = w.Written();
    return {span.begin(), span.end()};
}

// Copies the details in iteration order, so that a comparison checks the order of the keys and not
// just their values.
std::vector<std::pair<K, int32_t>> Entries(const ScoreDetailMap& m) {
    return {m.begin(), m.end()};
}

// The walk-through of one round: open, merge a queen, add a trick, double the queen.
TEST(TrixPlayerScoresTest, AmendingTheLastEntry) {
    TrixPlayerScores sheet;
    Player king(2, 13);
    sheet.setKing(king);
    sheet.AppendToLastScore(K::RoundScore, 0);
    // This has to stop the test on failure: GetLastScoreDetails returns null for a sheet without
    // entries, and it is dereferenced below.
    ASSERT_EQ(sheet.GetNumScores(), 1);
    EXPECT_EQ(sheet.GetLastScore(), 0);
    EXPECT_EQ(Entries(*sheet.GetLastScoreDetails()),
              (std::vector<std::pair<K, int32_t>>{{K::KingIndex, 2}, {K::RoundScore, 0}}));

    // In the map form the caller supplies the amount under RoundScore, and that amount is what the
    // total grows by. The other keys only explain it.
    ScoreDetailMap queen{{K::HQNormal, 25}, {K::RoundScore, 25}};
    sheet.AppendToLastScore(queen);
    EXPECT_EQ(sheet.GetLastScore(), 25);
    // RoundScore is updated in place and keeps its position, while the new key goes to the end.
    EXPECT_EQ(
        Entries(*sheet.GetLastScoreDetails()),
        (std::vector<std::pair<K, int32_t>>{{K::KingIndex, 2}, {K::RoundScore, 25}, {K::HQNormal, 25}}));
    EXPECT_EQ(sheet.GetLastScoreDelta(), queen);

    // The single-key form works out the round score itself: 25 + 15 = 40. The delta then carries
    // the new round score of 40, not the 15 that was added.
    sheet.AppendToLastScore(K::Eats, 15);
    EXPECT_EQ(sheet.GetLastScore(), 40);
    EXPECT_EQ(sheet.GetLastScoreDetails()->at(K::Eats), 15);
    EXPECT_EQ(sheet.GetRoundScoreAtIndex(0), 40);
    EXPECT_EQ(Entries(sheet.GetLastScoreDelta()),
              (std::vector<std::pair<K, int32_t>>{{K::Eats, 15}, {K::RoundScore, 40}}));

    // Doubling 25 to 50 adds the difference of 25 to both the round score and the total, 40 + 25 =
    // 65.
    sheet.MultiplyLastScore(K::HQNormal, 2);
    EXPECT_EQ(sheet.GetLastScoreDetails()->at(K::HQNormal), 50);
    EXPECT_EQ(sheet.GetRoundScoreAtIndex(0), 65);
    EXPECT_EQ(sheet.GetLastScore(), 65);

    sheet.AppendToLastScore(K::RoundScore, 5);  // the one key holds the new round score
    EXPECT_EQ(Entries(sheet.GetLastScoreDelta()), (std::vector<std::pair<K, int32_t>>{{K::RoundScore, 70}}));
    EXPECT_EQ(sheet.GetLastScore(), 70);

    sheet.AddProcessedScores(100, {{K::RoundScore, 30}});
    EXPECT_EQ(sheet.GetLastScore(), 100);  // the total itself, not added
    EXPECT_EQ(sheet.GetScoreAtIndex(0), 70);
}

// A deal's opening in one step leaves the sheet, the delta and the totals as the three steps do,
// on a fresh sheet and after a scored round, for one contract, several, and none.
TEST(TrixPlayerScoresTest, OpenRoundIsTheThreeOpeningSteps) {
    // The empty contract is included because a round opened without domains must still get its
    // king and its zero round score.
    const std::vector<DomainMultiplierMap> contracts = {
        {{Domains::King, 1}},
        {{Domains::Eats, 2}, {Domains::Queens, 1}, {Domains::Diamonds, 3}},
        {},
    };
    Player king(3, 13);
    for (const DomainMultiplierMap& domains : contracts) {
        for (const bool scoredBefore : {false, true}) {
            TrixPlayerScores steps;
            TrixPlayerScores oneStep;
            // A sheet that already holds a round shows that opening the next one carries the total
            // on and leaves the earlier entry alone.
            if (scoredBefore) {
                for (TrixPlayerScores* sheet : {&steps, &oneStep}) {
                    sheet->setKing(Player(1, 13));
                    sheet->AppendToLastScore(ScoreDetailMap{{K::Eats, 30}, {K::RoundScore, 30}});
                }
            }
            // The contract goes in last because setDomains needs an entry to write to and throws
            // on an empty sheet.
            steps.setKing(king);
            steps.AppendToLastScore(K::RoundScore, 0);
            steps.setDomains(domains);
            oneStep.OpenRound(king, domains);
            EXPECT_EQ(oneStep.scoreDetails, steps.scoreDetails) << domains.size() << scoredBefore;
            EXPECT_EQ(oneStep.scores, steps.scores);
            EXPECT_EQ(oneStep.GetLastScoreDelta(), steps.GetLastScoreDelta());
            // Equal bytes also prove that the detail keys were inserted in the same order.
            EXPECT_EQ(Bytes(oneStep), Bytes(steps));
        }
    }
}

TEST(TrixPlayerScoresTest, EmptySheetAndFailures) {
    TrixPlayerScores sheet;
    EXPECT_EQ(sheet.GetLastScore(), 0);
    EXPECT_EQ(sheet.GetLastScoreDetails(), nullptr);
    EXPECT_THROW(sheet.GetScoreAtIndex(0), std::out_of_range);
    EXPECT_THROW(sheet.GetScoreDetailAtIndex(-1), std::out_of_range);
    EXPECT_THROW(sheet.MultiplyLastScore(K::KNormal, 2), std::out_of_range);
    EXPECT_THROW(sheet.setDomains(std::vector<Domains>{Domains::King}), std::out_of_range);
    // The map has no RoundScore, so there is no amount to add. The call fails before it opens an
    // entry, as the count of 0 below shows.
    EXPECT_THROW(sheet.AppendToLastScore(ScoreDetailMap{{K::KNormal, 75}}), std::out_of_range);
    EXPECT_EQ(sheet.GetNumScores(), 0);
    sheet.RemoveLastScore();  // nothing to remove

    // Amending an empty sheet opens the entry.
    sheet.AppendToLastScore(K::Trix1st, -200);
    EXPECT_EQ(sheet.GetLastScore(), -200);
    EXPECT_EQ(Entries(*sheet.GetLastScoreDetails()),
              (std::vector<std::pair<K, int32_t>>{{K::Trix1st, -200}}));

    EXPECT_THROW(sheet.MultiplyLastScore(K::KNormal, 2), std::out_of_range);
    EXPECT_THROW(sheet.GetRoundScoreAtIndex(0), std::out_of_range);
    EXPECT_EQ(sheet.GetLastScore(), -200);

    // AddProcessedScore adds to the previous total, -200 + 10 = -190, unlike AddProcessedScores,
    // which takes the total as given. Without a detail the new entry gets an empty map, not a null
    // one.
    sheet.AddProcessedScore(10, std::nullopt);
    EXPECT_EQ(sheet.GetLastScore(), -190);
    EXPECT_TRUE(sheet.GetLastScoreDetails()->empty());
    sheet.RemoveLastScore();
    EXPECT_EQ(sheet.GetNumScores(), 1);
    // Removing an entry also drops the delta, which would otherwise describe a change that is no
    // longer on the sheet.
    EXPECT_TRUE(sheet.GetLastScoreDelta().empty());

    sheet.Flush();
    EXPECT_EQ(sheet.GetNumScores(), 0);
    EXPECT_TRUE(sheet.scoreDetails.empty());
}

TEST(TrixPlayerScoresTest, ContractKeysAndMultipliers) {
    TrixPlayerScores sheet;
    Player king(1, 13);
    sheet.setKing(king);
    sheet.AppendToLastScore(K::RoundScore, 0);
    // A list counts repeats as the multiplier, so Queens given twice becomes 2. The keys are
    // stored in domain order, not in the order of the list.
    sheet.setDomains(std::vector<Domains>{Domains::Trix, Domains::Queens, Domains::King, Domains::Queens});
    EXPECT_EQ(Entries(*sheet.GetLastScoreDetails()),
              (std::vector<std::pair<K, int32_t>>{
                  {K::KingIndex, 1}, {K::RoundScore, 0}, {K::DomainK, 1}, {K::DomainQ, 2}, {K::DomainT, 1}}));
    EXPECT_EQ(sheet.getDomainsAtIndex(0),
              (std::vector<Domains>{Domains::King, Domains::Queens, Domains::Trix}));

    // Setting a contract again replaces the old domain keys and leaves the king and round score in
    // place. A map keeps its own order, here Eats before Diamonds.
    sheet.setDomains(DomainMultiplierMap{{Domains::Eats, 1}, {Domains::Diamonds, 3}});
    EXPECT_EQ(sheet.getDomainsAtIndex(0), (std::vector<Domains>{Domains::Eats, Domains::Diamonds}));
    EXPECT_EQ(Entries(*sheet.GetLastScoreDetails()),
              (std::vector<std::pair<K, int32_t>>{
                  {K::KingIndex, 1}, {K::RoundScore, 0}, {K::DomainE, 1}, {K::DomainD, 3}}));
    DomainMultiplierMap multipliers = sheet.getDomainMultipliersAtIndex(0);
    EXPECT_EQ(std::vector<Domains>(multipliers.Keys()),
              (std::vector<Domains>{Domains::Eats, Domains::Diamonds}));
    EXPECT_EQ(multipliers.at(Domains::Diamonds), 3);

    // The round score of 35 is 20 + 15; the two count keys are not points and stay out of it.
    sheet.AppendToLastScore(
        {{K::Diamonds, 20}, {K::DiamondsCount, 2}, {K::Eats, 15}, {K::EatsCount, 1}, {K::RoundScore, 35}});
    sheet.ApplyLastScoreMultiplier(Domains::Diamonds, 1);  // below 2: no change
    EXPECT_EQ(sheet.GetLastScore(), 35);
    // Diamonds go from 20 to 60, and the extra 40 lifts the total from 35 to 75.
    sheet.ApplyLastScoreMultiplier(Domains::Diamonds, 3);  // only the points, not the count
    EXPECT_EQ(sheet.GetLastScoreDetails()->at(K::Diamonds), 60);
    EXPECT_EQ(sheet.GetLastScoreDetails()->at(K::DiamondsCount), 2);
    EXPECT_EQ(sheet.GetLastScore(), 75);
    EXPECT_EQ(sheet.GetRoundScoreAtIndex(0), 75);

    // A second round; the contract sums run over all entries.
    sheet.AddProcessedScore(0, K::RoundScore);
    // The round score is again the sum of the point keys: 150 - 25 - 150 = -25.
    sheet.AppendToLastScore(
        {{K::KDouble, 150}, {K::SQReductionByMe, -25}, {K::Trix2nd, -150}, {K::RoundScore, -25}});
    // The sums are built from the point keys, not from the stored contract: this second round
    // names no domains, yet King, Queens and Trix appear. Diamonds give 60, so the count of 2 is
    // left out.
    auto sums = sheet.GetDomainScores();
    EXPECT_EQ(sums.Keys(), (std::vector<Domains>{Domains::Diamonds, Domains::Eats, Domains::King,
                                                 Domains::Queens, Domains::Trix}));
    EXPECT_EQ(sums.Values(), (std::vector<int32_t>{60, 15, 150, -25, -150}));
}

TEST(TrixPlayerScoresTest, WireFormExample) {
    TrixPlayerScores sheet;
    sheet.AddProcessedScores(25, {{K::KingIndex, 2}, {K::RoundScore, 25}});
    // Numbers are 16 bits, low byte first, and keys are one byte. In order: one entry, total 25,
    // two keys, then 0x30 (KingIndex) with 2 and 0x2F (RoundScore) with 25.
    const std::vector<uint8_t> expected = {0x01, 0x00, 0x19, 0x00, 0x02, 0x00,
                                           0x30, 0x02, 0x00, 0x2F, 0x19, 0x00};
    EXPECT_EQ(Bytes(sheet), expected);

    TrixPlayerScores read;
    SignalReader r(expected);
    read.Deserialize(r);
    EXPECT_EQ(read.scores, sheet.scores);
    EXPECT_EQ(read.scoreDetails, sheet.scoreDetails);
    // The delta is not part of the wire form, so a sheet that was just read has none.
    EXPECT_TRUE(read.GetLastScoreDelta().empty());
    EXPECT_EQ(Bytes(read), expected);
}

TEST(TrixPlayerScoresTest, RoundTripKeepsKeyOrderAndLowSixteenBits) {
    TrixPlayerScores sheet;
    Player king(3, 13);
    sheet.setKing(king);
    sheet.AppendToLastScore(K::RoundScore, 0);
    sheet.AppendToLastScore({{K::KSuperToMe, 300}, {K::RoundScore, 300}});
    sheet.AddProcessedScore(0, K::RoundScore);
    sheet.AppendToLastScore({{K::Trix1stJack, -400}, {K::RoundScore, -400}});
    // The total of 70000 arrives as 70000 - 65536 = 4464.
    sheet.AddProcessedScores(70000, {});  // only the low 16 bits travel

    SignalReader r(Bytes(sheet));
    TrixPlayerScores read;
    read.Deserialize(r);
    // The lines below index three entries, so a wrong count has to end the test here.
    ASSERT_EQ(read.GetNumScores(), 3);
    EXPECT_EQ(read.scores[0], 300);
    // Totals run on across rounds: 300 - 400 = -100.
    EXPECT_EQ(read.scores[1], -100);
    EXPECT_EQ(read.scores[2], static_cast<int16_t>(70000));
    EXPECT_EQ(read.scoreDetails[0], sheet.scoreDetails[0]);
    EXPECT_EQ(read.scoreDetails[1], sheet.scoreDetails[1]);
    EXPECT_TRUE(read.scoreDetails[2].empty());
    EXPECT_EQ(r.Remaining(), 0u);

    // Reading appends; a count below 1 reads nothing more.
    SignalReader again(Bytes(sheet));
    read.Deserialize(again);
    EXPECT_EQ(read.GetNumScores(), 6);
    // The count is signed, so FF FF reads as -1. The third byte is left in the reader for whatever
    // follows.
    SignalReader none(std::vector<uint8_t>{0xFF, 0xFF, 0x01});
    read.Deserialize(none);
    EXPECT_EQ(read.GetNumScores(), 6);
    EXPECT_EQ(none.Remaining(), 1u);
}

TEST(TrixPlayerScoresTest, RefusesCountsBeyondTheData) {
    // The rows break off at successively deeper points. The last one promises one key but supplies
    // a single byte of its two-byte value.
    const std::vector<std::vector<uint8_t>> bad = {
        {0x10, 0x00, 0x01, 0x00},                    // 16 entries in 2 bytes
        {0x01, 0x00, 0x05, 0x00, 0x09, 0x00, 0x30},  // 9 keys in 1 byte
        {0x01, 0x00, 0x05, 0x00, 0xFF, 0xFF},        // a negative key count
        {0x01, 0x00, 0x05, 0x00, 0x01, 0x00, 0x30, 0x02},
    };
    for (const auto& bytes : bad) {
        TrixPlayerScores sheet;
        SignalReader r(bytes);
        // A count is checked against the bytes that remain, and a failure must leave the sheet
        // empty even when a total was already read.
        EXPECT_THROW(sheet.Deserialize(r), SignalReadError);
        EXPECT_EQ(sheet.GetNumScores(), 0);  // nothing half-read is kept
        EXPECT_TRUE(sheet.scoreDetails.empty());
    }
}

// Seven bytes: one for the place, then coins, experience and rank as 16-bit numbers, low byte
// first. 500 is 0x01F4 and travels as F4 01, and -2 as FE FF. Of 65543 only the low half survives,
// so the reader gets 7.
TEST(TrixPlayerRewardsTest, WireForm) {
    TrixPlayerRewards rewards;
    EXPECT_EQ(Bytes(rewards), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0}));
    rewards.finishPlace = FinishPlace::Second;
    rewards.coinReward = 500;
    rewards.xpReward = -2;
    rewards.rankReward = 65536 + 7;
    const std::vector<uint8_t> expected = {0x02, 0xF4, 0x01, 0xFE, 0xFF, 0x07, 0x00};
    EXPECT_EQ(Bytes(rewards), expected);
    TrixPlayerRewards read;
    SignalReader r(expected);
    read.Deserialize(r);
    EXPECT_EQ(read.finishPlace, FinishPlace::Second);
    EXPECT_EQ(read.coinReward, 500);
    EXPECT_EQ(read.xpReward, -2);
    EXPECT_EQ(read.rankReward, 7);
}

// The values fit blocks of seven, one block per queen and one for the king: SQSuperByMe is 6 and
// KSuperByMe is 34, four blocks further on. The numbers are also the key bytes on the wire, so
// inserting an enumerator in the middle would change the meaning of sent data.
TEST(ScoreDetailsTest, GridValuesAndNames) {
    EXPECT_EQ(static_cast<int>(K::SQSuperByMe), 6);
    EXPECT_EQ(static_cast<int>(K::HQNormal), 8);
    EXPECT_EQ(static_cast<int>(K::CQReductionSuper), 18);
    EXPECT_EQ(static_cast<int>(K::DQSuperToMe), 26);
    EXPECT_EQ(static_cast<int>(K::KNormal), 29);
    EXPECT_EQ(static_cast<int>(K::KSuperByMe), 34);
    EXPECT_STREQ(ToString(K::CQReductionSuper), "CQReductionSuper");
    EXPECT_STREQ(ToString(K::KSuperByMe), "KSuperByMe");
    EXPECT_STREQ(ToString(K::Diamonds), "Diamonds");
    EXPECT_STREQ(ToString(K::Unknown), "Unknown");
    // A number without an enumerator gives null, whereas Unknown is a real key with a name of its
    // own.
    EXPECT_EQ(ToString(static_cast<K>(55)), nullptr);
}

}  // namespace
}  // namespace oudiro
