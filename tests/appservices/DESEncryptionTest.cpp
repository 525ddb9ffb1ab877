/*
 * Checks encryption and decryption of text under a password, in both directions and on damaged
 * input. A fixture made with other tools proves the format, which a round trip alone could not,
 * since a mistake shared by both directions would cancel out. The round trips then cover the
 * padding lengths, and the failure tests check that the output is emptied and how many warnings
 * are logged. The fixture class gathers those warnings for every test.
 */
#include "appservices/DESEncryption.h"

#include <gtest/gtest.h>
#include <nettle/base64.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/EngineLog.h"

namespace oudiro {
namespace {

// DESEncryptionKnownAnswer.txt was made outside our code with Debian's openssl and python3:
//   IV=8f1e2d3c4b5a6978
//   python3 -c "import hashlib; print(hashlib.pbkdf2_hmac('sha1', b'$PW', bytes.fromhex('$IV'), 1000,
//   8).hex())"
//     (the same as: openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt pass:$PW -kdfopt hexsalt:$IV
//                   -kdfopt iter:1000 PBKDF2)  -> KEY=57c03521e2976c6a
//   { printf '%s' $IV | xxd -r -p;
//     openssl enc -des-cbc -provider legacy -provider default -K $KEY -iv $IV -in plain.txt; } |
//     base64 -w0 > DESEncryptionKnownAnswer.txt
// with PW and plain.txt (no trailing newline) holding the two texts below.
constexpr const char* KnownPassword = "device-7f3a9c21-0b44-4e8e-9d6a-51c2e0f4b8aa";
// Tied to the fixture file byte for byte, so a change here needs a new fixture. The failure test
// also searches the warnings for the tok-123 inside it.
constexpr const char* KnownPlainText =
    R"({"cloudToken":"tok-123","lastUserID":42,"lastUser":"layla","sfxVolume":0.5,"Language":1})";

// A file that can't be opened yields an empty string rather than an error, so a test that relies
// on the contents has to check for that first.
std::string ReadFixture() {
    std::ifstream in(OUDIRO_TEST_DIR "/DESEncryptionKnownAnswer.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Decode(const std::string& text) {
    // The macro gives an upper bound that ignores padding; the vector is cut to the real byte
    // count once decoding is done.
    std::vector<uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t length = bytes.size();
    EXPECT_TRUE(base64_decode_update(&ctx, &length, bytes.data(), text.size(), text.data()));
    // Fails when the input stops in the middle of a group or lacks its padding, which the update
    // call alone doesn't report.
    EXPECT_TRUE(base64_decode_final(&ctx));
    bytes.resize(length);
    return bytes;
}

std::string Encode(const std::vector<uint8_t>& bytes) {
    // The raw encoder writes no terminator and no line breaks, so the string is sized exactly: 3
    // bytes take 4 characters, and so do 1 or 2 with padding.
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), bytes.data());
    return text;
}

class DESEncryptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        logs =
            EngineLog::OnMessage().Add([this](const std::string& message, const std::string&, LogType type) {
                if (type == LogType::Warning) warnings.push_back(message);
            });
    }
    ScopedSubscription logs;
    std::vector<std::string> warnings;
};

TEST_F(DESEncryptionTest, ReadsTextMadeByAnotherImplementation) {
    const std::string fixture = ReadFixture();
    ASSERT_FALSE(fixture.empty());
    std::string plain;
    ASSERT_TRUE(DESEncryption::TryDecrypt(fixture, KnownPassword, plain));
    EXPECT_EQ(plain, KnownPlainText);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DESEncryptionTest, RoundTripsEveryPaddingLengthWithAFreshVector) {
    const std::string arabic = "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a";  // UTF-8 bytes pass through unchanged
    // Lengths 0, 7, 8, 9, 8 and 300 bytes: empty, just under, at and just over one 8-byte block,
    // then many blocks.
    for (const std::string& text : {std::string(), std::string("1234567"), std::string("12345678"),
                                    std::string("123456789"), arabic, std::string(300, 'x')}) {
        SCOPED_TRACE(text.size());
        const std::string first = DESEncryption::Encrypt(text, KnownPassword);
        const std::string second = DESEncryption::Encrypt(text, KnownPassword);
        EXPECT_NE(first, second);
        EXPECT_EQ(first.find_first_of("\r\n"), std::string::npos);

        // Vector, then whole padded blocks: a full block of padding when the text fills its blocks.
        const auto bytes = Decode(first);
        const auto other = Decode(second);
        // For 7 bytes: 8 + (0 + 1) x 8 = 16. For 8 bytes: 8 + (1 + 1) x 8 = 24. For 300 bytes: 8 +
        // 38 x 8 = 312.
        EXPECT_EQ(bytes.size(), 8 + (text.size() / 8 + 1) * 8);
        EXPECT_FALSE(std::equal(bytes.begin(), bytes.begin() + 8, other.begin()));
        for (const auto& cipher : {first, second}) {
            // Filled beforehand so that an output left untouched can't pass, least of all for the
            // empty text.
            std::string plain = "stale";
            ASSERT_TRUE(DESEncryption::TryDecrypt(cipher, KnownPassword, plain));
            EXPECT_EQ(plain, text);
        }
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DESEncryptionTest, HonoursALeadingByteOrderMark) {
    std::string plain;
    // The three mark bytes are encrypted with the text and dropped on decryption, so two
    // characters come back.
    ASSERT_TRUE(DESEncryption::TryDecrypt(DESEncryption::Encrypt("\xEF\xBB\xBF{}", "pw"), "pw", plain));
    EXPECT_EQ(plain, "{}");
}

TEST_F(DESEncryptionTest, EmptyInputFailsSilently) {
    std::string plain = "stale";
    EXPECT_FALSE(DESEncryption::TryDecrypt("", KnownPassword, plain));
    EXPECT_EQ(plain, "");
    plain = "stale";
    // The text is valid here; the empty password alone causes the failure, again without a
    // warning.
    EXPECT_FALSE(DESEncryption::TryDecrypt(ReadFixture(), "", plain));
    EXPECT_EQ(plain, "");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DESEncryptionTest, DamagedTextFailsWithOneWarningThatHoldsNoSecret) {
    const std::string fixture = ReadFixture();
    auto bytes = Decode(fixture);
    auto truncated = bytes;
    truncated.resize(truncated.size() - 3);
    auto lastBlockCut = bytes;
    // Removing 8 bytes leaves whole blocks, so the length looks right and the missing padding has
    // to give the damage away.
    lastBlockCut.resize(lastBlockCut.size() - 8);
    auto flippedLast = bytes;
    // In CBC mode one changed ciphertext byte scrambles its whole block, here the one with the
    // padding. A scrambled block can look validly padded by chance, but the fixed fixture makes
    // the outcome the same on each run.
    flippedLast.back() ^= 0x5A;

    struct Case {
        const char* name;
        std::string text;
        std::string password;
    };
    const Case cases[] = {
        {"not Base64", "not base64 at all!", KnownPassword},
        {"unpadded Base64", fixture.substr(0, fixture.size() - 1), KnownPassword},
        {"shorter than the vector", "QUJD", KnownPassword},
        {"vector only", Encode({bytes.begin(), bytes.begin() + 8}), KnownPassword},
        {"not whole blocks", Encode(truncated), KnownPassword},
        {"last block cut off", Encode(lastBlockCut), KnownPassword},
        {"last block damaged", Encode(flippedLast), KnownPassword},
        {"another password", fixture, "device-of-someone-else"},
        {"plain JSON", KnownPlainText, KnownPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        std::string plain = "stale";
        EXPECT_FALSE(DESEncryption::TryDecrypt(c.text, c.password, plain));
        EXPECT_EQ(plain, "");
        // An assertion, not an expectation, because the lines below index the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_FALSE(warnings[0].empty());
        EXPECT_EQ(warnings[0].find("tok-123"), std::string::npos);
        EXPECT_EQ(warnings[0].find(c.password), std::string::npos);
    }
}

}  // namespace
}  // namespace oudiro
