/*
 * Pins the bytes that a Trix match exchanges and stores: the ids of its signals, the encoding of
 * arguments, scores and snapshots, and the layout of the match log. Tests compare encoded values
 * with hand-written byte lists and read them back, or change and cut the bytes and expect the read
 * to throw. The positions used in the log tests follow from the 14-byte header and the records
 * written before, so a changed layout shifts them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "encoding/HashExtensions.h"
#include "encoding/SignalArguments.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "engine/HeadlessSession.h"
#include "trix/rules/TrixPlayer.h"
#include "trixmatch/TrixMatchHistory.h"
#include "trixmatch/TrixMatchPayloads.h"
#include "trixmatch/TrixMatchProtocol.h"

namespace oudiro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the arguments one after another in the order given, with nothing between them. The bytes
// are copied out because the writer ends with the function.
template <class... A>
Bytes Encode(const A&... args) {
    SignalWriter writer;
    (SignalArguments::Write(writer, args), ...);
    return Bytes(writer.Written().begin(), writer.Written().end());
}

// T has to be default-constructible. Bytes left over fail the test although the value is still
// returned; a read that throws leaves before that check, which is what the EXPECT_THROW cases rely
// on.
template <class T>
T Decode(const Bytes& bytes) {
    SignalReader reader(bytes);
    T value;
    value.Deserialize(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    return value;
}

TEST(TrixMatchProtocol, EverySignalIdIsTheHashOfItsNameAndEachHalfReceivesItsOwn) {
    // The order counts: the first six are requests that the server receives, the other 29 go to
    // the client. The loop below picks the receiver table by index, so a new request has to go in
    // before InitializeGame and raise the 6.
    const std::vector<std::pair<std::string, std::uint32_t>> signals = {
        {"VoteStartMatch", 0x14827F7B},
        {"RejoinAfterTimeout", 0xE2D6DDEA},
        {"SetDomains", 0xBB96D681},
        {"Declare", 0xFB1EFBCD},
        {"PlayCard", 0x5E87AA8E},
        {"LeaveMatch", 0x30DB3712},
        {"InitializeGame", 0x5FACE8BE},
        {"RevertGame", 0x4230B842},
        {"SitIn", 0x3D05C183},
        {"SitOut", 0x9AC3BE8A},
        {"SetComputerPlayer", 0x21538CB4},
        {"GameWillStart", 0xE95A0680},
        {"StartDealing", 0xC3501CAC},
        {"GameWillRedeal", 0xED535FAB},
        {"PlayersRevealedTwos", 0x7D8DCDC0},
        {"PlayerWillSelectDomains", 0x7805CB45},
        {"PlayerDidSelectDomains", 0xE6AC3759},
        {"PlayersWillDeclare", 0x6602619E},
        {"PlayerDidDeclare", 0xB5713112},
        {"RemotePlayerWillPlayCard", 0xC992E319},
        {"LocalPlayerWillPlayCard", 0xEF1673B4},
        {"PlayerDidPlayCard", 0xA14F100C},
        {"PlayerWillPass", 0x07B88712},
        {"PlayerDidFinishTrix", 0x0245D11C},
        {"DiamondsDidBreak", 0x4C0FF815},
        {"GattaDidEnd", 0x72FD2381},
        {"RoundWillEnd", 0x4939C723},
        {"NewRoundWillStart", 0xEB78CB64},
        {"GameDidEnd", 0x75C4854E},
        {"MissionProgressChanged", 0x82C1F0A7},
        {"LocalPlayerKicked", 0xE7331F95},
        {"PlayerReadied", 0x10AAF8B9},
        {"MatchWillStart", 0x6158B319},
        {"PlayerEnteredTimeout", 0xA1922F75},
        {"PlayerExitedTimeout", 0x6D090D1D},
    };
    const ReceiverTable& server = SignalMethodBinder::TableOf<TrixServerMatchScope_Abstract>();
    using ClientHalf = TrixClientMatchScope_Abstract<ClientScope<TrixMatchClientSender>>;
    const ReceiverTable& client = SignalMethodBinder::TableOf<ClientHalf>();
    // With every name found below, the exact counts leave no room for an extra receiver on either
    // half.
    EXPECT_EQ(server.Count(), 6u);
    EXPECT_EQ(client.Count(), 29u);
    for (size_t i = 0; i < signals.size(); ++i) {
        const auto& [name, id] = signals[i];
        // Ids are int32 on the wire, so a hash above 0x7FFFFFFF, such as 0xE2D6DDEA, becomes
        // negative here with its bits unchanged.
        const auto signalId = static_cast<std::int32_t>(id);
        EXPECT_EQ(SignalName::FromRuntime(name).id, signalId) << name;
        const ReceiverTable& receiving = i < 6 ? server : client;
        const SignalReceiver* receiver = receiving.Find(signalId);
        ASSERT_NE(receiver, nullptr) << name;
    }
}

TEST(TrixMatchProtocol, ArgumentsTravelInTheirWireForms) {
    // Empty contract lists and ready lists are an int32 0 and nothing more.
    EXPECT_EQ(Encode(TrixDomainList{}), (Bytes{0, 0, 0, 0}));
    // An int32 count, low byte first, then one byte per contract: Trix is 4 and King is 0.
    EXPECT_EQ(Encode(TrixDomainList{{Domains::Trix, Domains::King}}), (Bytes{2, 0, 0, 0, 4, 0}));
    EXPECT_EQ(Encode(0.5f, std::vector<std::int32_t>{}), (Bytes{0, 0, 0, 0x3F, 0, 0, 0, 0}));
    EXPECT_EQ(Encode(std::vector<TrixTwoHolder>{}), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Encode(Card(CardRank::Queen, CardSuit::Spades)), (Bytes{26, 0}));
    TrixOptions options;
    options.isTeamGame = true;
    EXPECT_EQ(Encode(options), (Bytes{1, 1, 0, 0, 1}));

    // A contract list from the wire is checked before it is kept.
    EXPECT_THROW(Decode<TrixDomainList>(Bytes{1, 0, 0, 0, 5}), SignalReadError);
    // The count claims 2147483647 contracts with one byte behind it; the read has to end in
    // SignalReadError and not in a failed attempt to make room for them.
    EXPECT_THROW(Decode<TrixDomainList>(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1}), SignalReadError);
    EXPECT_EQ(Decode<TrixDomainList>(Bytes{1, 0, 0, 0, 3}).domains, (std::vector<Domains>{Domains::Eats}));
}

TEST(TrixMatchPayloads, EmptyRecordsAreOneZeroByteAndRecordsRoundTrip) {
    EXPECT_EQ(Encode(TrixScoreDelta{}), (Bytes{0}));
    EXPECT_EQ(Encode(RedealReasonsData{}), (Bytes{0}));
    EXPECT_EQ(Encode(TrixRoundScores{}), (Bytes{0}));

    TrixScoreDelta delta;
    delta.deltas[2] = ScoreDetailMap{{ScoreDetails::RoundScore, -75}};
    const Bytes deltaBytes = Encode(delta);
    // One seat entry, seat 2, one detail, key 47 for RoundScore, then -75 as an int32: 0xFFFFFFB5,
    // low byte first.
    EXPECT_EQ(deltaBytes, (Bytes{1, 2, 1, 47, 0xB5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Decode<TrixScoreDelta>(deltaBytes).deltas.at(2).at(ScoreDetails::RoundScore), -75);

    RedealReasonsData reasons;
    reasons.reasons[1][Domains::King] = {Card(CardRank::King, CardSuit::Hearts)};
    const Bytes reasonBytes = Encode(reasons);
    // One seat, seat 1, one contract, King as 0, one card, then the King of Hearts as the int16
    // 11.
    EXPECT_EQ(reasonBytes, (Bytes{1, 1, 1, 0, 1, 11, 0}));
    EXPECT_EQ(Decode<RedealReasonsData>(reasonBytes).reasons.at(1).at(Domains::King).at(0),
              Card(CardRank::King, CardSuit::Hearts));

    TrixRoundScores rounds;
    rounds.playerScoresArr.push_back({{40}, {ScoreDetailMap{{ScoreDetails::RoundScore, 40}}}});
    const Bytes roundBytes = Encode(rounds);
    // One round with one score, 40, then that player's detail count 1, key 47 and value 40. The
    // list of detail maps has no count of its own, as there is one map per score.
    EXPECT_EQ(roundBytes, (Bytes{1, 1, 40, 0, 0, 0, 1, 47, 40, 0, 0, 0}));
    EXPECT_EQ(Decode<TrixRoundScores>(roundBytes).playerScoresArr.at(0).score, (std::vector<int32_t>{40}));

    // Seats and keys from the wire are range-checked; one key twice in a round fails the read.
    EXPECT_THROW(Decode<TrixScoreDelta>(Bytes{1, 7, 0}), SignalReadError);
    EXPECT_THROW(Decode<TrixScoreDelta>(Bytes{1, 0, 1, 99, 0, 0, 0, 0}), SignalReadError);
    EXPECT_THROW(Decode<RedealReasonsData>(Bytes{1, 4, 0}), SignalReadError);
    EXPECT_THROW(Decode<TrixRoundScores>(Bytes{1, 1, 0, 0, 0, 0, 2, 47, 1, 0, 0, 0, 47, 1, 0, 0, 0}),
                 SignalReadError);
    EXPECT_THROW(Decode<TrixScoreDelta>(Bytes{200, 0}), SignalReadError);
}

TEST(TrixMatchPayloads, AScoreDeltaAddsToTheLastRoundAndNeedsTheRoundScore) {
    std::vector<TrixPlayer> seats(4);
    std::vector<TrixPlayer*> players;
    for (int i = 0; i < 4; ++i) {
        seats[i].seatingIndex = i;
        players.push_back(&seats[i]);
    }
    // Just seat 1 starts with a round: its total of 40 plus the delta's 15 gives 55, while Eats
    // and EatsCount, new to that round, take the delta's values as they are.
    seats[1].scores.AddProcessedScores(40, ScoreDetailMap{{ScoreDetails::RoundScore, 40}});
    TrixScoreDelta delta;
    delta.deltas[1] = ScoreDetailMap{
        {ScoreDetails::Eats, 15}, {ScoreDetails::EatsCount, 1}, {ScoreDetails::RoundScore, 15}};
    delta.appendPlayerSocres(players);
    EXPECT_EQ(seats[1].scores.GetLastScore(), 55);
    const ScoreDetailMap& last = *seats[1].scores.GetLastScoreDetails();
    EXPECT_EQ(last.at(ScoreDetails::Eats), 15);
    EXPECT_EQ(last.at(ScoreDetails::EatsCount), 1);
    EXPECT_EQ(last.at(ScoreDetails::RoundScore), 55);

    TrixScoreDelta broken;
    broken.deltas[0] = ScoreDetailMap{{ScoreDetails::RoundScore, 5}};
    // Seat 2 has no RoundScore, so the call throws. Nothing is rolled back: seat 0, which had no
    // score, keeps its 5.
    broken.deltas[2] = ScoreDetailMap{{ScoreDetails::Eats, 15}};
    EXPECT_THROW(broken.appendPlayerSocres(players), std::invalid_argument);
    EXPECT_EQ(seats[0].scores.GetLastScore(), 5);  // the entry before stays applied
    TrixScoreDelta foreign;
    foreign.deltas[3] = ScoreDetailMap{{ScoreDetails::RoundScore, 5}};
    EXPECT_THROW(foreign.appendPlayerSocres(std::span<TrixPlayer* const>(players.data(), 2)),
                 std::out_of_range);
}

TEST(TrixMatchPayloads, SnapshotWritesTheKingAsFFFFBeforeTheFirstChoiceAndReadsBackItsFields) {
    TrixDetailedState fresh;
    const Bytes freshBytes = Encode(fresh);
    ASSERT_GE(freshBytes.size(), 3u);
    // The king's seat is an int16, and -1 is FF FF.
    EXPECT_EQ(freshBytes[0], 0xFF);
    EXPECT_EQ(freshBytes[1], 0xFF);
    EXPECT_EQ(freshBytes[3], 0);  // no contracts
    EXPECT_EQ(Decode<TrixDetailedState>(freshBytes).kingPlayerIndex, -1);

    TrixDetailedState state;
    TrixPlayer seat;
    seat.seatingIndex = 2;
    state.kingPlayerIndex = 1;
    state.currentDomains = {Domains::Queens};
    // Playing a card also takes one off the count of the seat named by seatingIndex, from 13 to
    // 12, as the read below shows.
    state.AddPlayedCard(Card(CardRank::Ace, CardSuit::Clubs), seat);
    state.playerStates[2].scores().AddProcessedScores(-25, ScoreDetailMap{{ScoreDetails::RoundScore, -25}});
    state.gameOptions().isTeamGame = true;
    TrixDetailedState read = Decode<TrixDetailedState>(Encode(state));
    EXPECT_EQ(read.kingPlayerIndex, 1);
    EXPECT_EQ(read.currentDomains, state.currentDomains);
    EXPECT_EQ(read.playerStates[2].numCardsInHand, 12);
    EXPECT_EQ(read.playerStates[2].scores().GetLastScore(), -25);
    ASSERT_EQ(read.playedCards.size(), 1u);
    EXPECT_EQ(read.playedCards[0], (std::pair<int32_t, Card>{2, Card(CardRank::Ace, CardSuit::Clubs)}));
    EXPECT_TRUE(read.gameOptions().isTeamGame);
    state.ResetRound();
    EXPECT_EQ(state.playerStates[2].numCardsInHand, 13);

    Bytes badKing = freshBytes;
    // Together the two bytes make the int16 9, which is neither -1 nor a seat at a table of four.
    badKing[0] = 9;
    badKing[1] = 0;
    EXPECT_THROW(Decode<TrixDetailedState>(badKing), SignalReadError);
}

TEST(TrixMatchHistoryLog, RecordsHaveTheirByteLayoutsAndReadBack) {
    HeadlessSession session(0.5);
    TrixMatchHistoryWriter log(-7, 3, false, true);
    // Fourteen header bytes: version 4 as an int32, 1 for time stamps on, seed -7, venue 3, and 0
    // for no legacy AI.
    EXPECT_EQ(log.GetBytes(), (Bytes{4, 0, 0, 0, 1, 0xF9, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0}));
    session.engine.RunUntil(12.5);
    log.AddPlayerPlayCard(2, Card(CardRank::Queen, CardSuit::Spades), PlaySource::RemotePlayer);
    Bytes bytes = log.GetBytes();
    // Kind 6, the time 12.5 as a float (0x41480000), seat 2, the card as 0x1A 0, source 2: nine
    // bytes, so the next record starts at 23.
    EXPECT_EQ(Bytes(bytes.begin() + 14, bytes.end()), (Bytes{6, 0, 0, 0x48, 0x41, 2, 0x1A, 0, 2}));
    log.AddPlayerSetDomains(0, {Domains::Trix, Domains::King}, PlaySource::AIPlayer);
    bytes = log.GetBytes();
    // Kind 4, the time, seat 0, two contracts, 4 and 0, and source 0: ten bytes, so the next
    // record starts at 33.
    EXPECT_EQ(Bytes(bytes.begin() + 23, bytes.end()), (Bytes{4, 0, 0, 0x48, 0x41, 0, 2, 4, 0, 0}));
    const std::string text(200, 'x');
    log.WriteLog(text);
    bytes = log.GetBytes();
    // Kind and time of the text record fill positions 33 to 37. The length comes in groups of
    // seven bits, lowest first: 0xC8 gives 72 with more to follow, 0x01 adds 128, together 200.
    EXPECT_EQ(bytes[38], 0xC8);
    EXPECT_EQ(bytes[39], 0x01);
    log.AddSeatPlayer(41, 3, 1);
    log.AddUnseatPlayer(41, true, false, true);
    log.AddTimeout(1);
    log.AddStartMatch();

    TrixMatchHistory read = TrixMatchHistory::FromBytes(log.GetBytes());
    EXPECT_EQ(read.gameSeed, -7);
    EXPECT_EQ(read.venueID, 3);
    ASSERT_EQ(read.matchEvents.size(), 7u);
    EXPECT_EQ(read.matchEvents[0].GetParameter<Card>(1), Card(CardRank::Queen, CardSuit::Spades));
    EXPECT_EQ(read.matchEvents[1].GetParameter<std::vector<Domains>>(1),
              (std::vector<Domains>{Domains::Trix, Domains::King}));
    EXPECT_EQ(read.matchEvents[2].GetParameter<std::string>(), text);
    EXPECT_EQ(read.matchEvents[3].GetParameter<std::int32_t>(2), 1);
    EXPECT_TRUE(read.matchEvents[4].GetParameter<bool>(3));
    EXPECT_EQ(read.matchEvents[5].GetParameter<std::int32_t>(), 1);
    EXPECT_FLOAT_EQ(read.matchEvents[6].eventTime, 12.5f);

    // A cut log or a seat outside the table is refused.
    Bytes cut = log.GetBytes();
    // Taking two bytes off leaves the last record, the match start, incomplete.
    cut.pop_back();
    cut.pop_back();
    EXPECT_THROW(TrixMatchHistory::FromBytes(cut), std::runtime_error);
    Bytes badSeat = log.GetBytes();
    // Position 19 is the seat of the first record: 14 header bytes, the kind and four bytes of
    // time come before it.
    badSeat[19] = 9;
    EXPECT_THROW(TrixMatchHistory::FromBytes(badSeat), std::runtime_error);
}

// A declaration record keeps each declaration with its target's seat (0xFF for none); a version-3
// record, without targets, still reads, its targets all none.
TEST(TrixMatchHistoryLog, DeclarationsKeepTheirTargetsAndVersionThreeStillReads) {
    TrixPlayer declarer, target;
    declarer.seatingIndex = 1;
    target.seatingIndex = 3;
    const std::vector<Domains> domains{Domains::King, Domains::Queens};
    DeclareParams dp(&declarer, domains);
    dp.declares = {DeclarePair(Declares::NormalSQ, nullptr), DeclarePair(Declares::SuperK, &target)};
    TrixMatchHistoryWriter log(5, 3, false, false);
    log.AddPlayerDeclare(1, dp, PlaySource::RemotePlayer);
    Bytes bytes = log.GetBytes();
    // No time here, as stamps are off: kind 5, seat 1, two declarations, NormalSQ (1) with no
    // target as 0xFF, SuperK (6) aimed at seat 3, and source 2.
    EXPECT_EQ(Bytes(bytes.begin() + 14, bytes.end()), (Bytes{5, 1, 2, 1, 0xFF, 6, 3, 2}));
    TrixMatchHistory read = TrixMatchHistory::FromBytes(bytes);
    ASSERT_EQ(read.matchEvents.size(), 1u);
    EXPECT_EQ(read.matchEvents[0].GetParameter<std::vector<Declares>>(1),
              (std::vector<Declares>{Declares::NormalSQ, Declares::SuperK}));
    EXPECT_EQ(read.matchEvents[0].GetParameter<PlaySource>(2), PlaySource::RemotePlayer);
    EXPECT_EQ(read.matchEvents[0].GetParameter<std::vector<std::int32_t>>(3),
              (std::vector<std::int32_t>{-1, 3}));

    Bytes badTarget = bytes;
    // Position 20 is SuperK's target; 4 is the first value past the four seats.
    badTarget[20] = 4;
    EXPECT_THROW(TrixMatchHistory::FromBytes(badTarget), std::runtime_error);

    // The 14-byte header is reused with its version byte set to 3; the record then holds two bare
    // types, 1 and 6, with no target byte behind either.
    Bytes v3(bytes.begin(), bytes.begin() + 14);
    v3[0] = 3;
    for (std::uint8_t b : {5, 1, 2, 1, 6, 2}) v3.push_back(b);
    read = TrixMatchHistory::FromBytes(v3);
    EXPECT_EQ(read.version, 3);
    ASSERT_EQ(read.matchEvents.size(), 1u);
    EXPECT_EQ(read.matchEvents[0].GetParameter<std::vector<Declares>>(1),
              (std::vector<Declares>{Declares::NormalSQ, Declares::SuperK}));
    EXPECT_EQ(read.matchEvents[0].GetParameter<std::vector<std::int32_t>>(3),
              (std::vector<std::int32_t>{-1, -1}));
    v3[0] = 2;
    EXPECT_THROW(TrixMatchHistory::FromBytes(v3), std::runtime_error);
}

TEST(TrixMatchHistoryLog, WithoutTimeStampsNoRecordCarriesATime) {
    TrixMatchHistoryWriter log(1, 2, true, false);
    log.AddTimeout(3);
    log.AddRejoinAfterTimeout(3);
    const Bytes bytes = log.GetBytes();
    // The slice starts at 13 to take in the legacy AI flag, 1. Each record is then two bytes: kind
    // 7 or 8 and seat 3.
    EXPECT_EQ(Bytes(bytes.begin() + 13, bytes.end()), (Bytes{1, 7, 3, 8, 3}));
    TrixMatchHistory read = TrixMatchHistory::FromBytes(bytes);
    EXPECT_TRUE(read.isLegacyAI);
    EXPECT_EQ(read.matchEvents.size(), 2u);
    EXPECT_EQ(read.TotalDuration(), 0);
}

}  // namespace
}  // namespace oudiro
