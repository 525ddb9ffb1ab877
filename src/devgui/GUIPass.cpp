/*
 * Keeps one process-wide list of drawing callbacks, created on first use, and runs them against a
 * GUI layer.
 */
#include "devgui/GUIPass.h"

#include <algorithm>

namespace oudiro::DevGUI {

std::vector<GUIPass::Entry>& GUIPass::Drawers() {
    static std::vector<Entry> drawers;
    return drawers;
}

std::uint64_t GUIPass::Add(Drawer drawer) {
    static std::uint64_t next = 0;
    // Ids start at 1 and are not reused, so 0 never names a drawer.
    Drawers().push_back({++next, std::move(drawer)});
    return next;
}

void GUIPass::Remove(std::uint64_t id) {
    auto& d = Drawers();
    d.erase(std::remove_if(d.begin(), d.end(), [id](const Entry& e) { return e.id == id; }), d.end());
}

// A drawer removed during the pass still runs in it; an added one waits for the next.
void GUIPass::Run(IGUILayer& gui) {
    // A drawer may add or remove drawers: run a copy.
    const std::vector<Entry> now = Drawers();
    for (const Entry& e : now) e.drawer(gui);
}

bool GUIPass::Empty() {
    return Drawers().empty();
}

}  // namespace oudiro::DevGUI
