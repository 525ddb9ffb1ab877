/*
 * Walks the snapshot's keys while erasing from the freshly built form; a nested object with one
 * changed member stays whole.
 */
#include "runtime/DiffSaveable.h"

namespace oudiro {

std::string DiffSaveable::GetDiff() const {
    nlohmann::json current = ToJsonForm();
    if (snapshotObject.is_object() && current.is_object()) {
        for (const auto& [key, value] : snapshotObject.items()) {
            auto it = current.find(key);
            if (it != current.end() && *it == value) current.erase(it);
        }
    }
    return current.dump();
}

}  // namespace oudiro
