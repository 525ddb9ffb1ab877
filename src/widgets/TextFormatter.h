/*
 * Provides stateless helpers that wrap text in markup tags and map numbers between ranges.
 */
#pragma once

#include <cmath>
#include <string>

namespace oudiro {

// Rich-text markup of the text renderer.
struct TextFormatter {
    static std::string Colorize(const std::string& text, const std::string& colorName) {
        return "<color=" + colorName + ">" + text + "</color>";
    }
    static std::string Boldify(const std::string& text) { return "<b>" + text + "</b>"; }
    static std::string ColorizeAndBoldify(const std::string& text, const std::string& color) {
        // The colour tags end up inside the bold ones, so the pairs nest properly.
        return Boldify(Colorize(text, color));
    }
};

// Linear mapping of a value from one range onto another.
struct MathExtensions {
    // Results are not clamped: from 0..10 onto 100..200, 5 gives 150 and 15 gives 250. The source
    // ends must differ, as their distance is the divisor.
    static float Map(float value, float minSource, float maxSource, float minValue, float maxValue) {
        return minValue + (value - minSource) / (maxSource - minSource) * (maxValue - minValue);
    }
    // The percentage is a fraction: 0.25 between 10 and 20 gives 12.5.
    static float Map(float percentage, float minValue, float maxValue) {
        return minValue + (maxValue - minValue) * percentage;
    }
};

struct FloatExtensions {
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
    }
    // Computed on floats, then truncated toward zero.
    static int Remap(int value, int from1, int to1, int from2, int to2) {
        // The float casts select the other overload. Mapping 1 from 0..3 onto 0..10 gives 3.33,
        // returned as 3.
        return static_cast<int>(
            std::trunc(Remap(static_cast<float>(value), static_cast<float>(from1), static_cast<float>(to1),
                             static_cast<float>(from2), static_cast<float>(to2))));
    }
    // Both ends count as inside; with from above to, no value matches.
    static bool Between(float value, float from, float to) { return from <= value && value <= to; }
};

}  // namespace oudiro
