/*
 * Drives the diagnostics writer through its static calls and checks the exact bytes that reach the
 * data folder. Most tests initialise the log, run one write inside Appended() and compare only the
 * bytes that write added. Session records hold a type byte, an optional version, a UTC date and
 * the event; the other records start with a type byte, a four-byte float time and a sub type. The
 * writer and its verbosity flag are static, so the fixture resets both after each test. Rotation,
 * export, masking of secrets and the closed state are covered too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DiagBytes.h"
#include "clientplatform/FeltboxDiag.h"
#include "encoding/DateTime.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "runtime/Log.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::ReadFileBytes;
using testsupport::ReadLE;

class FeltboxDiagTest : public ::testing::Test {
protected:
    HeadlessSession session{0.1};

    // This body runs before `session` is destroyed, so the log is closed while the session that
    // supplies the data folder still exists. The verbosity flag is static and would otherwise
    // carry over into the next test.
    ~FeltboxDiagTest() override {
        FeltboxDiag::CloseWriter();
        FeltboxDiag::EnableVerboseLogging = false;
    }
    fs::path Current() const { return session.dataFolder / "diag.data"; }
    fs::path Old() const { return session.dataFolder / "diag.data.old"; }
    Bytes File() const { return ReadFileBytes(Current()); }
    // The bytes appended by `write`.
    template <class F>
    Bytes Appended(F&& write) const {
        // A missing file counts as length 0, so a write that creates the log returns all of it.
        // `write` must not shorten the file, or the start iterator below would lie past its end.
        // The size is taken from disk while the writer is open, so a record has to be flushed by
        // the time `write` returns.
        const std::size_t before = fs::exists(Current()) ? fs::file_size(Current()) : 0;
        write();
        const Bytes all = File();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    // The date is 64 bits wide: the top two hold the kind, where 0b01 means UTC, and the lower 62
    // hold the ticks.
    static std::uint8_t TimeKind(const Bytes& b, std::size_t at) {
        return static_cast<std::uint8_t>(ReadLE(b, at, 8) >> 62);
    }
};

TEST_F(FeltboxDiagTest, FirstRunStartsWithTheSessionStartedRecord) {
    const std::int64_t before = DateTime::UtcNow().ticks;
    FeltboxDiag::Initialize("1.4.2");
    const std::int64_t after = DateTime::UtcNow().ticks;
    // The offsets used below: type at 0, the int32 at 1 to 4, the text length at 5, the text at 6
    // to 10, the date at 11 to 18 and the event at 19, which makes 20 bytes.
    const Bytes b = File();
    // type 0, int32 2, text "1.4.2", int64 UTC date, Started 0
    ASSERT_EQ(b.size(), 1u + 4 + 1 + 5 + 8 + 1);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(ReadLE(b, 1, 4), 2u);
    EXPECT_EQ(b[5], 5);
    EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 11), "1.4.2");
    EXPECT_EQ(TimeKind(b, 11), 0b01);
    // The two kind bits are masked off first; left in, they would add 2^62 to the ticks and break
    // the upper bound.
    const auto ticks = static_cast<std::int64_t>(ReadLE(b, 11, 8) & ((std::uint64_t{1} << 62) - 1));
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
    EXPECT_EQ(b.back(), 0);
}

TEST_F(FeltboxDiagTest, SessionRecordsWithoutVersionAndOnPauseAndResume) {
    // An empty version is stored as "0.00", so the text is four characters long and ends before
    // offset 10.
    FeltboxDiag::Initialize("");
    const Bytes started = File();
    EXPECT_EQ(std::string(started.begin() + 6, started.begin() + 10), "0.00");
    for (SessionEvent e : {SessionEvent::Backgrounded, SessionEvent::Returned}) {
        const Bytes b = Appended([&] { FeltboxDiag::WriteSessionEvent(e); });
        ASSERT_EQ(b.size(), 10u);  // type, date, event: no version, no relative time
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(TimeKind(b, 1), 0b01);
        EXPECT_EQ(b[9], static_cast<std::uint8_t>(e));
    }
}

TEST_F(FeltboxDiagTest, RotatesOnlyAboveTheLimitAndReplacesAnOlderOldLog) {
    struct Case {
        std::uint64_t existing;
        bool rotates;
    };
    // The two sizes sit on either side of the limit: 0x4FFFFF is 5,242,879 bytes and is appended
    // to, while 0x500000, exactly 5 MiB, already rotates.
    for (Case c : {Case{0x4FFFFF, false}, Case{0x500000, true}}) {
        SCOPED_TRACE(c.existing);
        // The ten 0xEE bytes stand for an earlier rotated log. They must survive when nothing
        // rotates and be replaced as a whole, not appended to, when the current log moves over
        // them.
        testsupport::WriteFileBytes(Old(), Bytes(10, 0xEE));
        testsupport::WriteFileBytes(Current(), Bytes(c.existing, 0xAB));
        FeltboxDiag::Initialize("2.0");
        FeltboxDiag::CloseWriter();
        if (c.rotates) {
            EXPECT_EQ(fs::file_size(Old()), c.existing);
            EXPECT_EQ(ReadFileBytes(Old()).front(), 0xAB);
            // 18 bytes is 1 + 4 + 1 + 3 + 8 + 1, with "2.0" as the three-character text.
            EXPECT_EQ(fs::file_size(Current()), 18u);  // a new log with its Started record
        } else {
            EXPECT_EQ(fs::file_size(Old()), 10u);
            EXPECT_EQ(fs::file_size(Current()), c.existing + 18);
        }
        fs::remove(Current());
        fs::remove(Old());
    }
}

TEST_F(FeltboxDiagTest, EventRecordsByteForByte) {
    FeltboxDiag::Initialize("1");
    session.engine.StepFrames(7);
    // No frame is stepped after this read, so every record below must carry this same time. The
    // double is narrowed to float here as well, which is what makes an exact comparison possible.
    const float now = static_cast<float>(session.engine.RealTimeSinceStartup());
    struct Case {
        const char* name;
        std::function<void()> write;
        Bytes expectedTail;  // after type, time and sub type
        std::uint8_t type, sub;
    };
    // Integers in the tails are little-endian and four bytes wide: 258 is 0x0102 and gives 2, 1,
    // 0, 0; 504 is 0x01F8 and gives F8, 1, 0, 0; -2 gives FE FF FF FF. Texts carry a length byte
    // in front. The connect record leaves out the 255 it was passed, while the disconnect record
    // keeps its 3 as a single byte.
    const std::vector<Case> cases = {
        {"connect", [] { FeltboxDiag::WriteNetworkEvent(NetworkEvent::ConnectedGameServer, 255); }, {}, 4, 0},
        {"disconnect",
         [] { FeltboxDiag::WriteNetworkEvent(NetworkEvent::DisconnectedGameServer, 3); },
         {3},
         4,
         1},
        {"log-in", [] { FeltboxDiag::WriteLoggedInEvent(258, "Ali"); }, {2, 1, 0, 0, 3, 'A', 'l', 'i'}, 1, 0},
        {"log-out", [] { FeltboxDiag::WriteLoggedOutEvent(); }, {}, 1, 1},
        {"menu offline",
         [] { FeltboxDiag::WriteNavigationEvent(NavigationEvent::MainMenuOffline); },
         {},
         2,
         2},
        {"multi", [] { FeltboxDiag::WriteGameEventStarted(GameEvent::Multi); }, {}, 3, 3},
        {"continue",
         [] { FeltboxDiag::WriteSingleGameEventStarted(GameEvent::SingleContinue, -2); },
         {0xFE, 0xFF, 0xFF, 0xFF},
         3,
         2},
        {"won", [] { FeltboxDiag::WriteGameEventFinished(true); }, {1}, 3, 5},
        {"place", [] { TrixDiag::WriteGameEventFinished(3); }, {3}, 3, 5},
        {"exited", [] { FeltboxDiag::WriteGameEventExited(); }, {}, 3, 4},
        {"api",
         [] { FeltboxDiag::WriteAPIEvent(APIEvent::Failed, "u", 504, "x"); },
         {1, 'u', 0xF8, 1, 0, 0, 1, 'x'},
         5,
         1},
        {"popup",
         [] { FeltboxDiag::WritePopupEventShown("PopupView"); },
         {9, 'P', 'o', 'p', 'u', 'p', 'V', 'i', 'e', 'w'},
         8,
         0},
        {"popup closed", [] { FeltboxDiag::WritePopupEventClosed(); }, {}, 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes b = Appended(c.write);
        ASSERT_EQ(b.size(), 6 + c.expectedTail.size());
        EXPECT_EQ(b[0], c.type);
        EXPECT_EQ(testsupport::ReadFloatLE(b, 1), now);
        EXPECT_EQ(b[5], c.sub);
        EXPECT_EQ(Bytes(b.begin() + 6, b.end()), c.expectedTail);
    }
}

TEST_F(FeltboxDiagTest, TextLengthsUseTheSevenBitForm) {
    // Each byte carries seven bits, lowest group first, and its top bit says that another follows.
    // 300 is 2 * 128 + 44, so the first byte is 44 + 0x80 = 0xAC and the second is 2. The cases at
    // 127 and 128 mark where a second byte begins.
    const std::vector<std::pair<std::uint32_t, Bytes>> cases = {
        {0, {0x00}},         {1, {0x01}},         {127, {0x7F}},
        {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& [length, encoded] : cases)
        EXPECT_EQ(FeltboxDiag::EncodeLength(length), encoded) << length;
    FeltboxDiag::Initialize("1");
    const std::string name(200, 'n');
    const Bytes b = Appended([&] { FeltboxDiag::WriteLoggedInEvent(1, name); });
    // After the six leading bytes and the four-byte id, the length starts at offset 10. 200 is 128
    // + 72, so it is written as 72 + 0x80 = 0xC8 and then 1.
    EXPECT_EQ(b.size(), 6u + 4 + 2 + 200);
    EXPECT_EQ(b[10], 0xC8);
    EXPECT_EQ(b[11], 0x01);
}

TEST_F(FeltboxDiagTest, AdvertRecordsWaitForTheNextFrame) {
    FeltboxDiag::Initialize("1");
    const Bytes b = Appended([&] {
        FeltboxDiag::WriteAdsEvent(AdsEvent::Shown);
        EXPECT_EQ(fs::file_size(Current()), 16u);  // the Started record alone
        // The step has to stay inside the lambda, because the record reaches the file during that
        // frame and Appended() measures the size as soon as the lambda returns.
        session.engine.StepFrames(1);
    });
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0], 6);
    EXPECT_EQ(b[5], 2);
}

TEST_F(FeltboxDiagTest, LogMessagesByLevelAndVerbosity) {
    FeltboxDiag::Initialize("1");
    FeltboxDiag::Initialize("1");  // hooked once, however often initialised
    // Removing the file and initialising again lets the cases run on a fresh log. With a log hook
    // added on each of the three calls, one error would give 30 bytes instead of 10.
    fs::remove(Current());
    FeltboxDiag::Initialize("1");
    struct Case {
        LogType type;
        bool verbose;
        int records;
        std::uint8_t sub;
    };
    // Errors and exceptions are recorded at either verbosity, warnings and plain logs only when
    // verbose. Error has sub type 0; the other three levels share sub type 1.
    for (Case c : {Case{LogType::Warning, false, 0, 0}, Case{LogType::Log, false, 0, 0},
                   Case{LogType::Error, false, 1, 0}, Case{LogType::Exception, false, 1, 1},
                   Case{LogType::Warning, true, 1, 1}, Case{LogType::Log, true, 1, 1}}) {
        FeltboxDiag::EnableVerboseLogging = c.verbose;
        const Bytes b = Appended([&] { EngineLog::Write(c.type, "m", "s"); });
        // One record takes 10 bytes: six leading ones, then "m" and "s" with a length byte each.
        ASSERT_EQ(b.size(), c.records * 10u) << static_cast<int>(c.type) << " verbose " << c.verbose;
        if (c.records) {
            EXPECT_EQ(b[0], 7);
            EXPECT_EQ(b[5], c.sub);
            EXPECT_EQ(Bytes(b.begin() + 6, b.end()), (Bytes{1, 'm', 1, 's'}));
        }
    }
}

TEST_F(FeltboxDiagTest, NoCredentialReachesTheFileEvenWhenVerbose) {
    FeltboxDiag::Initialize("1");
    // Plain logs and warnings are dropped unless verbose is on, so without this line two of the
    // four messages would never be put to the test.
    FeltboxDiag::EnableVerboseLogging = true;
    const std::string token = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b";
    EngineLog::Log("Sending with header Authorization: token " + token);
    EngineLog::Warning(R"(Body {"username":"ali","password":"s3cret-Pass"})");
    EngineLog::Error("token=abcDEF123 was refused");
    FeltboxDiag::WriteAPIEvent(APIEvent::Failed, "https://x.test/api?token=abcDEF123", 401,
                               "password: hunter22");
    const Bytes b = File();
    for (const std::string& secret :
         {token, std::string("s3cret-Pass"), std::string("abcDEF123"), std::string("hunter22")})
        EXPECT_FALSE(testsupport::Contains(b, secret)) << secret;
    // These two show that the messages did reach the file with their harmless words intact; an
    // empty log would also pass the loop above.
    EXPECT_TRUE(testsupport::Contains(b, "Authorization"));
    EXPECT_TRUE(testsupport::Contains(b, "was refused"));
}

TEST(ScrubSecretsTest, MasksValuesAfterSecretNamesOnly) {
    // The word "token" alone masks nothing; a value has to follow it in a form such as "token=" or
    // "Authorization: token". The last case has no name in front, yet its run of 36 hex digits is
    // masked, while an address with a port is left as it is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Authorization: token abc123", "Authorization: token ***"},
        {R"({"token": "abc"})", R"({"token": "***"})"},
        {"password=p4ss&user=ali", "password=***&user=ali"},
        {"Authenticated with the stored token", "Authenticated with the stored token"},
        {"the token was refused", "the token was refused"},
        {"Connected to 127.0.0.1:5055", "Connected to 127.0.0.1:5055"},
        {"id 0123456789abcdef0123456789abcdef0123", "id ***"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ScrubSecrets(in), out) << in;
}

TEST_F(FeltboxDiagTest, ExportJoinsTheOldLogOnlyBelowTheLimit) {
    // 0xFFFFF is one byte below 1 MiB and gets the old log placed in front of the current one. At
    // exactly 1 MiB the current log is exported alone.
    for (std::size_t size : {std::size_t{0xFFFFF}, std::size_t{0x100000}}) {
        SCOPED_TRACE(size);
        testsupport::WriteFileBytes(Old(), Bytes(5, 0x01));
        testsupport::WriteFileBytes(Current(), Bytes(size, 0x02));
        auto exported = FeltboxDiag::GetDiagFile();
        ASSERT_TRUE(exported);
        if (size < 0x100000) {
            ASSERT_EQ(exported->size(), size + 5);
            EXPECT_EQ(exported->front(), 0x01);
            EXPECT_EQ(exported->back(), 0x02);
        } else {
            ASSERT_EQ(exported->size(), size);
            EXPECT_EQ(exported->front(), 0x02);
        }
    }
    fs::remove(Current());
    fs::remove(Old());
    // With neither file on disk there is no export at all, rather than an empty one.
    EXPECT_FALSE(FeltboxDiag::GetDiagFile());
}

TEST_F(FeltboxDiagTest, RecordsStillAppendAfterAnExport) {
    FeltboxDiag::Initialize("1");
    ASSERT_TRUE(FeltboxDiag::GetDiagFile());
    EXPECT_TRUE(FeltboxDiag::CanWrite());
    const Bytes b = Appended([] { FeltboxDiag::WriteLoggedOutEvent(); });
    EXPECT_EQ(b.size(), 6u);
    // The 16 bytes are the Started record with a one-character version, and the 6 are the log-out
    // record, so the export left the existing content in place.
    EXPECT_EQ(fs::file_size(Current()), 16u + 6);
}

TEST_F(FeltboxDiagTest, NothingIsWrittenAfterCloseWriter) {
    FeltboxDiag::Initialize("1");
    FeltboxDiag::CloseWriter();
    EXPECT_FALSE(FeltboxDiag::CanWrite());
    const auto size = fs::file_size(Current());
    FeltboxDiag::EnableVerboseLogging = true;
    FeltboxDiag::WriteNetworkEvent(NetworkEvent::DisconnectedGameServer, 0);
    FeltboxDiag::WriteLoggedInEvent(1, "a");
    FeltboxDiag::WriteSessionEvent(SessionEvent::Backgrounded);
    FeltboxDiag::WriteSingleGameEventStarted(GameEvent::SingleNew, 4);
    TrixDiag::WriteGameEventFinished(1);
    FeltboxDiag::WriteAPIEvent(APIEvent::Failed, "u", 1, "x");
    FeltboxDiag::WriteAdsEvent(AdsEvent::Loaded);
    FeltboxDiag::WritePopupEventShown("P");
    EngineLog::Error("after quit");
    // Advert records are written a frame late, so frames must pass before the size is compared;
    // otherwise a late write would go unnoticed.
    session.engine.StepFrames(2);
    EXPECT_EQ(fs::file_size(Current()), size);
    ASSERT_TRUE(FeltboxDiag::GetDiagFile());
    EXPECT_FALSE(FeltboxDiag::CanWrite());  // an export does not reopen a closed log
}

}  // namespace
}  // namespace oudiro
