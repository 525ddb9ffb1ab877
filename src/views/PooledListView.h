#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "views/ObjectPool.h"

namespace oudiro::Loomwork {

// A list of `itemCount` rows copied from a row template into `content` through an object pool,
// as the list screens build theirs; each row's first text reads "Item {n}". Rebuild reuses the
// rows it made before.
class PooledListView : public Component, public IObjectPoolProvider<EngineObject*> {
public:
    WeakRef<EngineObject> cellTemplate;
    WeakRef<EngineObject> content;
    int itemCount = 0;

    void Rebuild();
    const ObjectPool<EngineObject*>& Pool() const { return pool; }

    EngineObject* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(EngineObject* obj) override { obj->SetActive(true); }
    void OnPoolWillPool(EngineObject* obj) override { obj->SetActive(false); }

protected:
    void Start() override { Rebuild(); }

private:
    ObjectPool<EngineObject*> pool{*this};
};

}  // namespace oudiro::Loomwork
