#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"

namespace oudiro {

class EngineObject;

// A bounded first-in first-out list of objects under this one, copies of `itemTemplate` (kept
// inactive as the pattern). Below capacity Add makes a new copy; at capacity it takes the oldest
// back, moves it to the end and returns it for refilling, so a long chat reuses a fixed set.
//   EngineObject& line = chat.Add();
//   line.FindChild("Text")->GetComponent<Text>()->SetText(message);
class PooledList : public Component {
public:
    int capacity = 50;
    WeakRef<EngineObject> itemTemplate;

    // The newest item, active and last among its siblings.
    EngineObject& Add();
    // Oldest first.
    std::vector<EngineObject*> Items() const;
    std::size_t Count() const { return Items().size(); }
    // Hides every item for reuse.
    void Clear();

private:
    std::vector<WeakRef<EngineObject>> items;  // oldest first, in use
    std::vector<WeakRef<EngineObject>> spare;  // hidden by Clear
};

}  // namespace oudiro
