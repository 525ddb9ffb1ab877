/*
 * Pins down how a set of trix options is validated, mapped to a game style and sent over the wire.
 * The option tests start from default TrixOptions, change a few fields and compare the result with
 * a fixed value. Bytes turns a serializable object into a plain vector, used both for comparing
 * the wire form and as input for a SignalReader. The last test covers the texts of the Errors
 * codes, the type that the validity check returns.
 */
#include <gtest/gtest.h>

#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "trix/rules/Errors.h"
#include "trix/rules/TrixOptions.h"

namespace oudiro {
namespace {

// The vector holds its own copy of the written bytes, so it stays usable after the local writer is
// gone.
std::vector<uint8_t> Bytes(const ISerializable& s) {
    SignalWriter w;
    s.Serialize(w);
    auto span = w.Written();
    return {span.begin(), span.end()};
}

TEST(TrixOptionsTest, DefaultsAreValidAndSumToZero) {
    TrixOptions o;
    EXPECT_EQ(o.AreOptionsValid(), Errors::NoErrors);
    EXPECT_EQ(o.getScoreSum(), 0);
    EXPECT_EQ(o.cardForFirstKingdom, Card(CardRank::Num7, CardSuit::Hearts));
    EXPECT_EQ(o.GetGameStyle(), TrixGameStyle::Mixed);
}

TEST(TrixOptionsTest, ValidityChecksInOrder) {
    struct Case {
        const char* what;
        void (*change)(TrixOptions&);
        Errors expected;
    };
    // Each change is applied to fresh defaults, so a row has to set up its whole situation itself.
    // The default king score is 75, and one point more is enough to take the sum away from zero.
    const Case cases[] = {
        {"king score 76", [](TrixOptions& o) { o.kingScore = 76; }, Errors::ScoresDontSumToZero},
        {"jack scores take no part", [](TrixOptions& o) { o.trixFirstJackScore = 5; }, Errors::NoErrors},
        {"declaring off with reductions on", [](TrixOptions& o) { o.isDeclaringEnabled = false; },
         Errors::InvalidDeclaringOptions},
        {"declaring off, all sub-switches off",
         [](TrixOptions& o) {
             // Declaring can be switched off only together with the two switches that depend on
             // it; the row above clears the first one alone and is refused.
             o.isDeclaringEnabled = false;
             o.isSuperDeclareEnabled = false;
             o.isDeclareReductionEnabled = false;
         },
         Errors::NoErrors},
        {"force complex without complex",
         [](TrixOptions& o) {
             // A king score of 1 would break the zero sum as well, so this row also proves that
             // the complex check runs before the sum check.
             o.isComplexEnabled = false;
             o.isForceComplexEnabled = true;
             o.kingScore = 1;  // later checks must not be reached
         },
         Errors::InvalidComplexOptions},
        {"first kingdom on a three",
         [](TrixOptions& o) {
             o.cardForFirstKingdom = {CardRank::Num3, CardSuit::Clubs};
         },
         Errors::InvalidCardForFirstKingdom},
        {"first kingdom on a joker",
         [](TrixOptions& o) {
             o.cardForFirstKingdom = {CardRank::Num5, CardSuit::Jokers};
         },
         Errors::InvalidCardForFirstKingdom},
        {"starter two", [](TrixOptions& o) { o.trixSuitStarter = CardRank::Num2; },
         Errors::InvalidCardForTrixSuitStarter},
        {"starter ten", [](TrixOptions& o) { o.trixSuitStarter = CardRank::Num10; }, Errors::NoErrors},
    };
    for (const Case& c : cases) {
        TrixOptions o;
        c.change(o);
        EXPECT_EQ(o.AreOptionsValid(), c.expected) << c.what;
    }
}

TEST(TrixOptionsTest, GameStyleRoundTrip) {
    TrixOptions o;
    // With both switches on, fast trix wins over forced complex, so the style is Super and not
    // Complex.
    o.isFastTrixEnabled = true;
    o.isForceComplexEnabled = true;
    EXPECT_EQ(o.GetGameStyle(), TrixGameStyle::Super);

    for (auto style :
         {TrixGameStyle::Classic, TrixGameStyle::Mixed, TrixGameStyle::Complex, TrixGameStyle::Super}) {
        TrixOptions p;
        p.SetGameStyle(style);
        EXPECT_EQ(p.GetGameStyle(), style);
    }
    TrixOptions q;
    q.SetGameStyle(TrixGameStyle::Complex);
    // A value outside the named styles is ignored, and the Complex style set just before stays in
    // force.
    q.SetGameStyle(static_cast<TrixGameStyle>(7));
    EXPECT_EQ(q.GetGameStyle(), TrixGameStyle::Complex);
    // Fast trix hides the complex switches from GetGameStyle, so leftovers from the Complex style
    // would go unnoticed unless both fields are checked directly.
    q.SetGameStyle(TrixGameStyle::Super);
    EXPECT_FALSE(q.isComplexEnabled);
    EXPECT_FALSE(q.isForceComplexEnabled);
}

TEST(TrixOptionsTest, TrixFinishScores) {
    TrixOptions o;
    // The flag doubles first place from -200 to -400. Second and fourth place are asked with the
    // flag on and still follow the steps of 50, and an abandoner scores nothing.
    EXPECT_EQ(o.GetTrixFinishScore(FinishPlace::First, false), -200);
    EXPECT_EQ(o.GetTrixFinishScore(FinishPlace::First, true), -400);
    EXPECT_EQ(o.GetTrixFinishScore(FinishPlace::Second, true), -150);
    EXPECT_EQ(o.GetTrixFinishScore(FinishPlace::Third, false), -100);
    EXPECT_EQ(o.GetTrixFinishScore(FinishPlace::Fourth, true), -50);
    EXPECT_EQ(o.GetTrixFinishScore(FinishPlace::Abandoner, true), 0);
}

TEST(TrixOptionsTest, WireFormIsFiveSwitches) {
    TrixOptions o;
    o.isDeclaringEnabled = false;
    o.isFastTrixEnabled = true;
    o.isTeamGame = true;
    o.kingScore = 1000;  // travels nowhere
    // The two zeros are isDeclaringEnabled, turned off above, and isForceComplexEnabled, off by
    // default. The ones are isComplexEnabled, on by default, and the two switches set here.
    EXPECT_EQ(Bytes(o), (std::vector<uint8_t>{0, 1, 0, 1, 1}));

    TrixOptions read;
    read.eatScore = 3;  // Deserialize leaves the other fields as they were
    SignalReader r(Bytes(o));
    read.Deserialize(r);
    EXPECT_FALSE(read.isDeclaringEnabled);
    EXPECT_TRUE(read.isComplexEnabled);
    EXPECT_FALSE(read.isForceComplexEnabled);
    EXPECT_TRUE(read.isFastTrixEnabled);
    EXPECT_TRUE(read.isTeamGame);
    EXPECT_EQ(read.kingScore, 75);
    EXPECT_EQ(read.eatScore, 3);
    EXPECT_EQ(r.Remaining(), 0u);

    // Two bytes cannot fill five switches, so reading has to throw and not fall back to defaults.
    SignalReader shortData(std::vector<uint8_t>{1, 1});
    TrixOptions bad;
    EXPECT_THROW(bad.Deserialize(shortData), SignalReadError);
}

// The texts must match the enumerator names letter for letter, so changing the spelling of a text
// breaks this test.
TEST(ErrorsTest, NamesKeepTheirSpelling) {
    EXPECT_STREQ(ToString(Errors::NoErrors), "NoErrors");
    EXPECT_STREQ(ToString(Errors::DeclaredPreviusly), "DeclaredPreviusly");
    EXPECT_STREQ(ToString(Errors::AtargetPlayerIsOnlyValidForSuperDiclares),
                 "AtargetPlayerIsOnlyValidForSuperDiclares");
    EXPECT_STREQ(ToString(Errors::SelectedPreviusly), "SelectedPreviusly");
    EXPECT_STREQ(ToString(Errors::ScoresDontSumToZero), "ScoresDontSumToZero");
    // Codes run from 0 to 26 and from 100 to 103. A number in the gap has no name and gives a null
    // pointer, which a caller must check before printing.
    EXPECT_EQ(ToString(static_cast<Errors>(50)), nullptr);
    for (int v = 0; v <= 26; ++v) EXPECT_NE(ToString(static_cast<Errors>(v)), nullptr) << v;
    for (int v = 100; v <= 103; ++v) EXPECT_NE(ToString(static_cast<Errors>(v)), nullptr) << v;
}

}  // namespace
}  // namespace oudiro
