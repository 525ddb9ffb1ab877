/*
 * Exercises the preferences singleton from its defaults through JSON and encipherment to the file
 * on disk, and back again. The device identifier serves as the key, so a test changes it to make a
 * file unreadable. Loading also sets the current language in LocalizationManager, which is why the
 * fixture resets that state along with the singleton. Failed loads end in default values and a
 * logged warning, whereas failed saves throw.
 */
#include "appservices/Preferences.h"

#include <gtest/gtest.h>
#include <nettle/base64.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "appservices/DESEncryption.h"
#include "appservices/LocalizationManager.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr const char* LoadWarning = "Could not load Preferences. Reason: ";

// Binary mode keeps the bytes as they are on disk, so comparisons and rewrites see no newline
// translation.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class PreferencesTest : public ::testing::Test {
protected:
    // The singleton and the language are static and outlive a test, so both are put back before
    // and after each one. Warnings are collected from here on, which lets a test assert that a
    // load was silent.
    void SetUp() override {
        Preferences::ResetStaticState();
        LocalizationManager::SetCurrentLanguage("English");
        logs =
            EngineLog::OnMessage().Add([this](const std::string& message, const std::string&, LogType type) {
                if (type == LogType::Warning) warnings.push_back(message);
            });
    }
    void TearDown() override {
        Preferences::ResetStaticState();
        LocalizationManager::SetCurrentLanguage("English");
    }

    // Writes an enciphered file as this device would.
    void WriteEnciphered(const std::string& json) {
        WriteFile(Preferences::Path(), DESEncryption::Encrypt(json, deviceId()));
    }
    std::string deviceId() { return session.engine.DeviceUniqueIdentifier(); }
    // Dropping the static state first forces the next access to read the file; otherwise the
    // values still in memory would be returned. The result is a copy, so a later reset does not
    // affect it.
    Preferences LoadFresh() {
        Preferences::ResetStaticState();
        return Preferences::Instance();
    }

    // Preferences::Path() lies in this session's data folder, so the session has to exist before a
    // test touches the file. Being declared before the subscription, it is also destroyed after
    // it.
    HeadlessSession session;
    ScopedSubscription logs;
    std::vector<std::string> warnings;
};

TEST_F(PreferencesTest, MissingFileGivesDefaultsSilently) {
    const Preferences& p = Preferences::Instance();
    EXPECT_EQ(Preferences::Path(), (session.dataFolder / "Preferences.data").string());
    EXPECT_EQ(p.cloudToken, std::nullopt);
    EXPECT_EQ(p.lastUserID, 0);
    EXPECT_TRUE(p.autoLogin);
    EXPECT_FLOAT_EQ(p.sfxVolume, 0.35f);
    EXPECT_FLOAT_EQ(p.voicesVolume, 1.0f);
    EXPECT_EQ(p.splashTrixAnnouncerAvatar, 1);
    EXPECT_EQ(p.preferredTeamMode, TeamMode::Team);
    // Reading the defaults must not create the file; only a save does.
    EXPECT_FALSE(fs::exists(Preferences::Path()));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PreferencesTest, DefaultsWriteTheStoredFormInOrder) {
    // The comparison is on the exact text, so key order and number form count as well as values.
    // An unset guest secret has no key at all, while other unset values are written as null.
    EXPECT_EQ(
        Preferences().ToJson(),
        R"({"cloudToken":null,"lastUserID":0,"lastUser":null,"autoLogin":true,"currentCardBack":0,)"
        R"("currentCardFront":0,"currentBackgroundIdentifier":0,"sfxVolume":0.35,"voicesVolume":1.0,)"
        R"("ticketsLastUpdated":{},"splashTrixAnnouncerAvatar":1,"preferredTeamMode":1,)"
        R"("preferGoodPlusScore":false,"nextDailyRewardAvailableAt":null,"nextVideoRewardAvailableAt":null,)"
        R"("info_teamModeShown":false,"Language":0})");
}

// The guest's secret is stored once made, before "Language", and read back.
TEST_F(PreferencesTest, TheGuestSecretIsStoredOnceMade) {
    Preferences p;
    p.guestSecret = std::string(64, 'a');
    const std::string json = p.ToJson();
    EXPECT_NE(json.find(R"("guestSecret":")" + std::string(64, 'a') + R"(","Language")"), std::string::npos)
        << json;
    EXPECT_EQ(Preferences::FromJson(json)->guestSecret, p.guestSecret);
    EXPECT_FALSE(Preferences::FromJson(Preferences().ToJson())->guestSecret.has_value());
}

// Ticket times are date-times with their offset; the two reward times are round-trip texts.
TEST_F(PreferencesTest, DatesAreWrittenInTheirStoredForms) {
    Preferences p;
    const auto when = sys_days{year{2024} / 3 / 5} + hours{14} + minutes{7} + seconds{9};
    p.ticketsLastUpdated = {{42, when}};
    p.nextDailyRewardAvailableAt = when;
    const std::string json = p.ToJson();
    EXPECT_NE(json.find(R"("ticketsLastUpdated":{"42":"2024-03-05T14:07:09+00:00"})"), std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("nextDailyRewardAvailableAt":"2024-03-05T14:07:09Z")"), std::string::npos) << json;
    EXPECT_EQ(Preferences::FromJson(json)->ticketsLastUpdated, p.ticketsLastUpdated);
}

TEST_F(PreferencesTest, SavedSettingsReadBackFromAnEncipheredFile) {
    Preferences& p = Preferences::Instance();
    p.cloudToken = "secret-token-abc";
    p.lastUserID = 77;
    // An empty name is distinct from no name: it must come back as "" and not as null.
    p.lastUser = "";
    p.autoLogin = false;
    p.currentCardBack = 3;
    p.currentCardFront = 1;
    p.currentBackgroundIdentifier = 9;
    p.sfxVolume = 0.8f;
    p.voicesVolume = 0.25f;
    const auto read = sys_days{year{2024} / 3 / 5} + hours{14} + minutes{7};
    // One ticket id exceeds 32 bits and one is negative, so a narrower or unsigned key type would
    // fail the comparison below.
    p.ticketsLastUpdated = {{123456789012LL, read}, {-4, read + seconds{1}}};
    p.splashTrixAnnouncerAvatar = 5;
    p.preferredTeamMode = TeamMode::Solo;
    p.preferGoodPlusScore = true;
    p.nextDailyRewardAvailableAt = read + hours{24};
    p.info_teamModeShown = true;
    p.Language(Language::AR);
    p.Save();

    // One line of Base64, holding neither the token nor the device identifier in clear.
    const std::string file = ReadFile(Preferences::Path());
    // A line break or any JSON punctuation would also be found here, since only the Base64
    // alphabet and its padding sign are accepted.
    EXPECT_EQ(file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // Saving goes through a temporary file that is renamed over the real one, so none may be left
    // after success.
    EXPECT_FALSE(fs::exists(Preferences::Path() + ".tmp"));

    // Setting the language back to English means that the Arabic seen below can come only from the
    // file.
    LocalizationManager::SetCurrentLanguage("English");
    const Preferences back = LoadFresh();
    EXPECT_EQ(back.cloudToken, "secret-token-abc");
    EXPECT_EQ(back.lastUserID, 77);
    EXPECT_EQ(back.lastUser, "");
    EXPECT_FALSE(back.autoLogin);
    EXPECT_EQ(back.currentCardBack, 3);
    EXPECT_EQ(back.currentCardFront, 1);
    EXPECT_EQ(back.currentBackgroundIdentifier, 9);
    EXPECT_EQ(back.sfxVolume, 0.8f);
    EXPECT_EQ(back.voicesVolume, 0.25f);
    EXPECT_EQ(back.ticketsLastUpdated, p.ticketsLastUpdated);
    EXPECT_EQ(back.splashTrixAnnouncerAvatar, 5);
    EXPECT_EQ(back.preferredTeamMode, TeamMode::Solo);
    EXPECT_TRUE(back.preferGoodPlusScore);
    EXPECT_EQ(back.nextDailyRewardAvailableAt, read + hours{24});
    EXPECT_EQ(back.nextVideoRewardAvailableAt, std::nullopt);
    EXPECT_TRUE(back.info_teamModeShown);
    EXPECT_EQ(back.Language(), Language::AR);
    EXPECT_EQ(back.LanguageCode(), "ar");
    EXPECT_FALSE(back.isEnglish());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PreferencesTest, EachSaveUsesAFreshVector) {
    Preferences::Instance().lastUserID = 5;
    Preferences::Instance().Save();
    const std::string first = ReadFile(Preferences::Path());
    Preferences::Instance().Save();
    const std::string second = ReadFile(Preferences::Path());
    // The contents are the same in both saves, so the difference comes from the vector alone. Each
    // text is then put back in turn to show that it can still be read.
    EXPECT_NE(first, second);
    for (const auto& file : {first, second}) {
        WriteFile(Preferences::Path(), file);
        EXPECT_EQ(LoadFresh().lastUserID, 5);
    }
}

TEST_F(PreferencesTest, ReadsAFileEncipheredOutsideOurCode) {
    // The cipher's known-answer text doubles as a whole preferences file.
    Preferences::ResetStaticState("device-7f3a9c21-0b44-4e8e-9d6a-51c2e0f4b8aa");
    // The identifier set just above is the one this text was enciphered with; any other would end
    // in the defaults.
    const Preferences p = Preferences::LoadFrom(OUDIRO_TEST_DIR "/DESEncryptionKnownAnswer.txt");
    EXPECT_EQ(p.cloudToken, "tok-123");
    EXPECT_EQ(p.lastUserID, 42);
    EXPECT_EQ(p.lastUser, "layla");
    EXPECT_EQ(p.sfxVolume, 0.5f);
    EXPECT_TRUE(p.autoLogin);  // absent keys keep their defaults
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PreferencesTest, AFileFromAnotherDeviceGivesDefaultsAndWarnings) {
    // Another device's file and this device's key, both fixed: the cipher's known answer read under
    // another identifier. A fresh vector or a session's own identifier would leave padding that
    // looks valid about once in 256 runs, and the load would then fail later, with other warnings.
    WriteFile(Preferences::Path(), ReadFile(OUDIRO_TEST_DIR "/DESEncryptionKnownAnswer.txt"));
    Preferences::ResetStaticState("some-other-device");

    const Preferences p = Preferences::Instance();
    EXPECT_EQ(p.lastUserID, 0);
    // One failed load logs two warnings here, and the second is the one that Preferences adds with
    // its own prefix.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1], std::string(LoadWarning) + "Could not decrypt Preferences");
    EXPECT_TRUE(fs::exists(Preferences::Path()));  // kept until the next save
}

TEST_F(PreferencesTest, LanguageIsSetOnlyByAFileThatHoldsIt) {
    LocalizationManager::SetCurrentLanguage("Arabic");
    // Without a "Language" key the load must leave the manager alone, so the Arabic set beforehand
    // survives even though the default value is English.
    WriteEnciphered(R"({"lastUserID":3})");
    EXPECT_EQ(LoadFresh().lastUserID, 3);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");

    LocalizationManager::SetCurrentLanguage("English");
    // Unknown keys are skipped without a warning, whatever type they hold.
    WriteEnciphered(R"({"Language":1,"unknownKey":[1,2]})");
    EXPECT_EQ(LoadFresh().Language(), Language::AR);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
    EXPECT_TRUE(warnings.empty());
}

// A file that deciphers to JSON null counts as holding no settings, unlike an array, which is
// reported as damage in the cases further down.
TEST_F(PreferencesTest, JsonNullGivesDefaultsWithoutAWarning) {
    WriteEnciphered("null");
    EXPECT_EQ(LoadFresh().lastUserID, 0);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PreferencesTest, EmptyDeviceIdentifierStillWritesButNeverReads) {
    Preferences::ResetStaticState("");
    Preferences::Instance().lastUserID = 8;
    Preferences::Instance().Save();
    ASSERT_TRUE(fs::exists(Preferences::Path()));

    // The reset drops the 8 held in memory, so the 0 below shows that the file could not be read
    // back with an empty identifier.
    Preferences::ResetStaticState("");
    EXPECT_EQ(Preferences::Instance().lastUserID, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], std::string(LoadWarning) + "Could not decrypt Preferences");
}

TEST_F(PreferencesTest, DamagedFilesGiveDefaultsAndAWarningNeverACrash) {
    Preferences::Instance().cloudToken = "secret-token-abc";
    Preferences::Instance().Save();
    const std::string good = ReadFile(Preferences::Path());
    std::string flipped = good;
    // Four Base64 characters hold three bytes, so character 12 starts at byte 12 / 4 * 3 = 9 of
    // the decoded data. Choosing between 'A' and 'B' guarantees that the character really changes.
    flipped[12] =
        flipped[12] == 'A' ? 'B' : 'A';  // inside the first cipher block: padding survives, JSON does not

    struct Case {
        const char* name;
        std::string file;
        bool enciphered;  // the text is JSON to encipher first
    };
    // The rows fail at different stages: Base64 or cipher, JSON syntax, then types and ranges.
    // 5000000000 does not fit 32 bits, and 0xC3 opens a two-byte UTF-8 sequence that 0x28 cannot
    // continue. The junk row passes its length because its first byte is zero, which would
    // otherwise end the text at once.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), false},
        {"empty file", "", false},
        {"older plain form", R"({"cloudToken":"secret-token-abc"})", false},
        {"binary junk", std::string("\x00\xff\x10\x80", 4), false},
        {"damaged first block", flipped, false},
        {"malformed JSON", R"({"lastUserID":1 "cloudToken":"secret-token-abc)", true},
        {"unterminated text", R"({"cloudToken":"secret-token-abc)", true},
        {"not an object", "[1,2,3]", true},
        {"wrong value type", R"({"autoLogin":"yes"})", true},
        {"number out of range", R"({"lastUserID":5000000000})", true},
        {"fraction for a whole number", R"({"lastUserID":1.5})", true},
        {"bad date", R"({"nextDailyRewardAvailableAt":"tomorrow"})", true},
        {"bad ticket id", R"({"ticketsLastUpdated":{"abc":"2024-01-01T00:00:00Z"}})", true},
        {"invalid UTF-8", "{\"lastUser\":\"\xc3\x28\"}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        if (c.enciphered)
            WriteEnciphered(c.file);
        else
            WriteFile(Preferences::Path(), c.file);
        const Preferences p = LoadFresh();
        EXPECT_EQ(p.cloudToken, std::nullopt);
        EXPECT_EQ(p.lastUserID, 0);
        ASSERT_FALSE(warnings.empty());
        // A result of 0 from rfind with start 0 means that the text begins with the prefix. Only
        // the last warning is held to it, as earlier ones may come from other code.
        EXPECT_EQ(warnings.back().rfind(LoadWarning, 0), 0u) << warnings.back();
        // No warning may quote the file's contents or the key. Several rows carry a token for this
        // reason, since a parser's message could repeat the text near the error.
        for (const auto& w : warnings) {
            EXPECT_EQ(w.find("secret"), std::string::npos) << w;
            EXPECT_EQ(w.find(deviceId()), std::string::npos) << w;
        }
    }
}

TEST_F(PreferencesTest, SaveFailuresReachTheCaller) {
    // A folder where the file should be: the rename over it fails.
    fs::create_directories(fs::path(Preferences::Path()) / "inside");
    EXPECT_ANY_THROW(Preferences().Save());
    // The temporary file has to be removed on the failure path as well, before the exception
    // reaches the caller.
    EXPECT_FALSE(fs::exists(Preferences::Path() + ".tmp"));
}

TEST_F(PreferencesTest, ResetToDefaultsReplacesOnlyTheSingleton) {
    Preferences& old = Preferences::Instance();
    old.lastUserID = 12;
    old.Save();
    old.ResetToDefaults();
    EXPECT_EQ(old.lastUserID, 12);  // still valid, and unchanged
    // A reset installs a new object and does not overwrite the old one, so references taken
    // earlier keep the old values, and code that wants the defaults must call Instance() again.
    EXPECT_NE(&Preferences::Instance(), &old);
    EXPECT_EQ(Preferences::Instance().lastUserID, 0);
    EXPECT_EQ(LoadFresh().lastUserID, 12);  // nothing was written
}

TEST_F(PreferencesTest, DeleteRemovesTheFileAndOptionallyResets) {
    Preferences::Instance().lastUserID = 4;
    Preferences::Instance().Save();
    Preferences::Delete(false);
    EXPECT_FALSE(fs::exists(Preferences::Path()));
    // With false only the file goes; the loaded object keeps its 4, and the save below can write
    // it out again.
    EXPECT_EQ(Preferences::Instance().lastUserID, 4);

    Preferences::Instance().Save();
    Preferences::Delete(true);
    EXPECT_FALSE(fs::exists(Preferences::Path()));
    EXPECT_EQ(Preferences::Instance().lastUserID, 0);

    // With nothing loaded it only removes the file; the next access finds none.
    Preferences::Instance().lastUserID = 6;
    Preferences::Instance().Save();
    Preferences::ResetStaticState();
    Preferences::Delete(true);
    EXPECT_FALSE(fs::exists(Preferences::Path()));
    EXPECT_EQ(Preferences::Instance().lastUserID, 0);
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace oudiro
