#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "devgui/GUILayer.h"

namespace oudiro::DevGUI {

// The developer GUI pass: whatever draws with the immediate-mode layer (the overlay, debuggers)
// adds itself here, and the window's overlay (or a test) runs every drawer once per pass, in the
// order they were added.
class GUIPass {
public:
    using Drawer = std::function<void(IGUILayer&)>;
    // Returns the id to remove it with.
    static std::uint64_t Add(Drawer drawer);
    static void Remove(std::uint64_t id);
    static void Run(IGUILayer& gui);
    static bool Empty();

private:
    struct Entry {
        std::uint64_t id;
        Drawer drawer;
    };
    static std::vector<Entry>& Drawers();
};

}  // namespace oudiro::DevGUI
