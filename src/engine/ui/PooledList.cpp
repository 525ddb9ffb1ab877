/*
 * Hands out list items while keeping the number in use bounded. Add looks for an object in a fixed
 * order: one hidden by Clear, then a new one while there is room, then the oldest in use. Objects
 * are held weakly, so ones destroyed elsewhere are pruned before counting.
 */
#include "engine/ui/PooledList.h"

#include <algorithm>

#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "engine/assets/TemplateIO.h"

namespace oudiro {

namespace {
void Prune(std::vector<WeakRef<EngineObject>>& list) {
    list.erase(std::remove_if(
                   list.begin(), list.end(),
                   [](const WeakRef<EngineObject>& w) { return !w.Get() || w.Get()->IsDestroyRequested(); }),
               list.end());
}
}  // namespace

EngineObject& PooledList::Add() {
    Prune(items);
    Prune(spare);
    EngineObject* item = nullptr;
    if (!spare.empty()) {
        item = spare.front().Get();
        spare.erase(spare.begin());
    } else if (static_cast<int>(items.size()) < std::max(1, capacity)) {
        if (const EngineObject* pattern = itemTemplate.Get())
            item = &Instantiate(*pattern, &Object());
        else
            item = &Object().GetScene().CreateObject("Item", &Object());
    } else {
        // The limit is at least 1, so items is not empty here, and Prune has just removed dead
        // references.
        item = items.front().Get();
        items.erase(items.begin());
    }
    item->SetActive(true);
    item->SetAsLastSibling();
    items.push_back(WeakRef<EngineObject>(item, item->Watch()));
    return *item;
}

std::vector<EngineObject*> PooledList::Items() const {
    std::vector<EngineObject*> out;
    for (const auto& w : items)
        if (EngineObject* o = w.Get(); o && !o->IsDestroyRequested()) out.push_back(o);
    return out;
}

void PooledList::Clear() {
    // Items returns a separate vector of live objects, oldest first, so spare is refilled in that
    // order.
    for (EngineObject* o : Items()) {
        o->SetActive(false);
        spare.push_back(WeakRef<EngineObject>(o, o->Watch()));
    }
    items.clear();
}

}  // namespace oudiro
