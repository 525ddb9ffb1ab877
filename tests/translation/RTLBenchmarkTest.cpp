/*
 * Runs RTLBenchmark through five kinds of text processing and checks the string it leaves in its
 * target, then checks when its repeating run fires. The fixture's object starts inactive, so
 * nothing runs until a test calls RunBenchmark or activates it. Expected strings come from calling
 * the same processors directly. Time is the session's game time, moved on with RunUntil, so the
 * interval test does not wait on a real clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "text/TextConvert.h"
#include "text/TextProcessorBidi.h"
#include "translation/ArabicText.h"
#include "translation/RTLBenchmark.h"

namespace oudiro {
namespace {

// Mixes Arabic, a Latin name and a digit, so that processing really has to reorder something.
const std::string Source = "فاز Ali بـ 3 جولات";

// The processor rewrites the UTF-16 buffer in place, so the result is read back from the same
// buffer.
std::string Dual(const std::string& text) {
    std::u16string builder = ToUtf16(text);
    TextProcessorBidi processor;
    processor.ProcessTextForDualField(builder);
    return ToUtf8(builder);
}

// Members are initialised in the order they are declared, and each one needs those above it: the
// session makes the object, and the object makes both components. Reordering them would use
// references before they are bound.
struct BenchmarkFixture {
    HeadlessSession session;
    EngineObject& object = session.engine.GetScene().CreateObject("Benchmark", nullptr, false);
    Text& target = object.AddComponent<Text>();
    RTLBenchmark& benchmark = object.AddComponent<RTLBenchmark>();

    BenchmarkFixture() {
        benchmark.sourceText = Source;
        // The expected strings come from a single direct call, so the result must not depend on
        // this count.
        benchmark.loopBenchmark = 3;
        // Held weakly, so the target can be taken away; a test does this by assigning an empty
        // handle.
        benchmark.targetTextField = MakeWeak(&target);
    }
};

TEST(RTLBenchmarkTest, EveryKindSetsItsProcessedText) {
    // Shared by the plain and the caching kind: caching may change the time taken but not the
    // text.
    const std::string ltr = TextProcessorBidi::ProcessTextForLTRField(std::string_view(Source));
    const struct {
        BenchmarkType type;
        std::string expected;
    } cases[] = {
        {BenchmarkType::BidiProcessor, ltr},
        {BenchmarkType::BidiProcessor_Caching, ltr},
        {BenchmarkType::BidiProcessor_Dual, Dual(Source)},
        {BenchmarkType::BidiProcessor_Caching_Dual, Dual(Source)},
        {BenchmarkType::ShapingPackage, ArabicText::Shape(Source)},
    };
    BenchmarkFixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        f.benchmark.benchmarkType = c.type;
        // Neighbouring kinds expect the same string, so without clearing it a run that set nothing
        // would still pass.
        f.target.SetText("");
        f.benchmark.RunBenchmark();
        EXPECT_EQ(f.target.GetText(), c.expected);
        // Wide bounds that only rule out a nonsensical value; no speed is being judged here.
        EXPECT_GE(f.benchmark.msTaken, 0);
        EXPECT_LT(f.benchmark.msTaken, 1000);
    }
    EXPECT_NE(ltr, Source) << "the text is really processed";

    f.benchmark.benchmarkType = static_cast<BenchmarkType>(5);
    EXPECT_THROW(f.benchmark.RunBenchmark(), std::out_of_range);
    f.benchmark.targetTextField = {};
    // A valid kind again, so that only the empty target is under test and not the unknown kind
    // above.
    f.benchmark.benchmarkType = BenchmarkType::BidiProcessor;
    EXPECT_NO_THROW(f.benchmark.RunBenchmark()) << "no target: nothing to set";
}

TEST(RTLBenchmarkTest, RunsWhenActivatedThenEveryIntervalWhileActive) {
    BenchmarkFixture f;
    f.benchmark.repeatBenchmarkEverySeconds = 1;
    EXPECT_EQ(f.target.GetText(), "") << "inactive: not run";
    // Activation runs the benchmark itself, before any frame is stepped.
    f.object.SetActive(true);
    const std::string ltr = TextProcessorBidi::ProcessTextForLTRField(std::string_view(Source));
    EXPECT_EQ(f.target.GetText(), ltr) << "run at once";

    f.target.SetText("");
    f.session.engine.RunUntil(f.session.engine.GameTime() + 0.5);
    EXPECT_EQ(f.target.GetText(), "") << "not before the interval";
    // 0.5 and 0.6 add up to 1.1 seconds since the first run, just past the interval of 1.
    f.session.engine.RunUntil(f.session.engine.GameTime() + 0.6);
    EXPECT_EQ(f.target.GetText(), ltr) << "again after a second";

    f.object.SetActive(false);
    f.target.SetText("");
    // Long enough for two more runs if the timer went on after deactivation.
    f.session.engine.RunUntil(f.session.engine.GameTime() + 2.5);
    EXPECT_EQ(f.target.GetText(), "") << "not while inactive";

    // An unknown kind in the repeating run is logged, not thrown through the frame loop.
    std::vector<std::string> errors;
    // Declared after the list its callback writes to, so the subscription ends before the list is
    // destroyed.
    ScopedSubscription logs =
        EngineLog::OnMessage().Add([&](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(message);
        });
    f.benchmark.benchmarkType = static_cast<BenchmarkType>(9);
    // Reactivating starts a run at once with the unknown kind. The direct call above throws for
    // such a value, but here the error must end in the log.
    f.object.SetActive(true);
    f.session.engine.StepFrames(2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unknown benchmark type 9"), std::string::npos);
}

}  // namespace
}  // namespace oudiro
