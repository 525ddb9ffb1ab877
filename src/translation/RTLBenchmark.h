#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"
#include "text/TextProcessorBidi.h"

namespace oudiro {

enum class BenchmarkType : int32_t {
    BidiProcessor = 0,
    BidiProcessor_Caching = 1,
    BidiProcessor_Dual = 2,
    BidiProcessor_Caching_Dual = 3,
    ShapingPackage = 4,
};

// A developer component that times the text processors: while active it runs RunBenchmark at once
// and again every repeatBenchmarkEverySeconds, each run preparing sourceText loopBenchmark times
// and setting it on targetTextField. It compares a new processor per call against a reused one
// (the "_Caching" kinds) and against the legacy shaping routine.
class RTLBenchmark : public Component {
public:
    std::string sourceText;
    int32_t loopBenchmark = 1000;
    WeakRef<Text> targetTextField;
    BenchmarkType benchmarkType = BenchmarkType::BidiProcessor;
    TextProcessorBidi textProcessorBidi;
    // The milliseconds part (0 to 999) of the last run's time.
    int32_t msTaken = 0;
    int32_t repeatBenchmarkEverySeconds = 1;

    // Throws std::out_of_range for a benchmarkType outside the enumeration.
    void RunBenchmark();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void RunLogged();
    void SetTarget(std::string_view text);

    double nextRunAt = 0;
};

}  // namespace oudiro
