/*
 * Checks how a number of seconds becomes the text of a timer label, first for fixed values and
 * then for a countdown that runs with the engine's frames. The fixture loads an English term table
 * whose texts spell out their own key and arguments, so an expected string shows both which term
 * was picked and which number went in. The term tables are static and must be cleared after each
 * test, while the session and its scene are new each time.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "appservices/LocalizationManager.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "translation/TextCounterExtensions.h"

namespace oudiro {
namespace {

class CountdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationManager::ClearTermTables();
        LocalizationManager::SetCurrentLanguage("English");
        // Each term shows its own name and arguments, so the table below reads key and number.
        std::string table = R"({"ago": "ago", "TimePeriod/MomentsPostfix": "Moments|{0}")";
        // The JSON object stays open while the loops add entries, each starting with a comma; the
        // load call adds the closing brace. {0} receives the number and {1} the translated
        // postfix.
        for (const char* unit : {"Months", "Days", "Hours", "Minutes"})
            for (const char* c : {"1", "2", "Few", "Many"})
                table += std::string(R"(, "TimePeriod/Num)") + unit + "Postfix_" + c + R"(": ")" + unit +
                         "_" + c + R"(|{0}|{1}")";
        for (const char* c : {"1", "2", "Few", "Many"})
            table += std::string(R"(, "TimePeriod/HourAndXMinutesPostfix_)") + c + R"(": "HourAnd_)" + c +
                     R"(|{0}|{1}")";
        ASSERT_TRUE(LocalizationManager::LoadTermTable("English", table + "}"));
        // Reached only if the table loaded: a failed ASSERT_TRUE leaves SetUp, and gtest then
        // skips the test body, so label is not used while null.
        label = &session.engine.GetScene().CreateObject("Label").AddComponent<Text>();
    }
    void TearDown() override { LocalizationManager::ClearTermTables(); }

    HeadlessSession session;
    Text* label = nullptr;
};

TEST_F(CountdownTest, Table) {
    struct Case {
        double seconds;
        CountdownFormat format;
        std::string postfix;
        std::string shown;
    };
    const double hour = 3600, day = 86400;
    // In the Words rows a larger unit starts at two of it: 47 hours stay hours, 48 become 2 days,
    // and 60 days become 2 months. Between one and two hours the number is the minutes past the
    // hour, so 7199 s gives 59.
    const std::vector<Case> cases = {
        {0, CountdownFormat::Words, "ago", "Moments|ago"},
        {90, CountdownFormat::Words, "ago", "Moments|ago"},
        {120, CountdownFormat::Words, "ago", "Minutes_2|2|ago"},
        {59 * 60, CountdownFormat::Words, "", "Minutes_Many|59|"},
        {hour, CountdownFormat::Words, "", "HourAnd_Few|0|"},
        {hour + 60, CountdownFormat::Words, "", "HourAnd_1|1|"},
        {7199, CountdownFormat::Words, "", "HourAnd_Many|59|"},
        {2 * hour, CountdownFormat::Words, "", "Hours_2|2|"},
        {30 * hour, CountdownFormat::Words, "", "Hours_Many|30|"},
        {47 * hour + 3599, CountdownFormat::Words, "", "Hours_Many|47|"},
        {48 * hour, CountdownFormat::Words, "", "Days_2|2|"},
        {3 * day, CountdownFormat::Words, "", "Days_Few|3|"},
        {10 * day, CountdownFormat::Words, "", "Days_Few|10|"},
        {11 * day, CountdownFormat::Words, "", "Days_Many|11|"},
        {59 * day, CountdownFormat::Words, "", "Days_Many|59|"},
        {60 * day, CountdownFormat::Words, "", "Months_2|2|"},
        {400 * day, CountdownFormat::Words, "", "Months_Many|13|"},
        {-5 * 60, CountdownFormat::Words, "", "Moments|"},
        {100000, CountdownFormat::FullDigits, "ago", "27:46:40 ago"},
        {59.9, CountdownFormat::FullDigits, "", "00:00:59 "},
        {3725, CountdownFormat::DigitsMaxMinutes, "", "62:05 "},
        {3725, CountdownFormat::DigitsMaxHours, "", "01:02 "},
        // Two days and more: the digits keep counting whole hours.
        {3 * day + 5 * hour + 61, CountdownFormat::DigitsMaxHours, "", "77:01 "},
        {3 * day + 5 * hour + 61, CountdownFormat::FullDigits, "missing", "77:01:01 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, format " << static_cast<int>(c.format));
        TextCounterExtensions::SetTimerLabel(*label, c.seconds, c.format, c.postfix);
        EXPECT_EQ(label->GetText(), c.shown);
    }
    EXPECT_THROW(TextCounterExtensions::SetTimerLabel(*label, 1, static_cast<CountdownFormat>(7), ""),
                 std::invalid_argument);
    // Zero falls under Few, which is why exactly one hour above reads HourAnd_Few|0.
    EXPECT_EQ(TextCounterExtensions::TimePeriodPostfixer(-1), "Few");
    EXPECT_EQ(TextCounterExtensions::TimePeriodPostfixer(0), "Few");
}

TEST_F(CountdownTest, LiveCountdownRewritesTheLabelUntilZero) {
    session.clock.SetDeltaTime(0.5);
    Tween tween = TextCounterExtensions::StartCountdownTimer(*label, std::chrono::seconds(3),
                                                             CountdownFormat::FullDigits, "");
    EXPECT_EQ(label->GetText(), "00:00:03 ");
    // Three frames of 0.5 s leave 1.5 s, shown as 1 because fractions are cut; four more pass the
    // end, and the text stops at zero.
    session.engine.StepFrames(3);
    EXPECT_EQ(label->GetText(), "00:00:01 ");
    session.engine.StepFrames(4);
    EXPECT_EQ(label->GetText(), "00:00:00 ");
    // Holds both for a tween that is gone and for one that still exists but has stopped.
    EXPECT_FALSE(tween.IsActive() && tween.IsPlaying());

    // The countdown dies with its label.
    Tween other = TextCounterExtensions::StartCountdownTimer(*label, std::chrono::seconds(10),
                                                             CountdownFormat::Words, "");
    label->Object().Destroy();
    session.engine.StepFrames(2);
    EXPECT_FALSE(other.IsPlaying());
}

}  // namespace
}  // namespace oudiro
