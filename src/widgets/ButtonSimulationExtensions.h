#pragma once

namespace oudiro {

class Button;

// Presses a button as a finger would: a pointer-down at once, then after holdDuration seconds a
// pointer-up and a click.
struct ButtonSimulationExtensions {
    static void SimulateButtonPress(Button& button, float holdDuration = 0.4f);
};

}  // namespace oudiro
