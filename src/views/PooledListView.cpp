/*
 * Refills a list by pooling its shown rows and requesting one per item, so a row is instantiated
 * only when the pool is empty.
 */
#include "views/PooledListView.h"

#include <stdexcept>
#include <string>

#include "engine/assets/TemplateIO.h"
#include "engine/ui/Graphic.h"

namespace oudiro::Loomwork {

EngineObject* PooledListView::OnPoolNeedsNewObject() {
    EngineObject* t = cellTemplate.Get();
    if (!t) throw std::logic_error("The list has no row template");
    EngineObject* parent = content.Get() ? content.Get() : &Object();
    EngineObject& row = oudiro::Instantiate(*t, parent, false);
    row.SetActive(true);
    return &row;
}

void PooledListView::Rebuild() {
    pool.PoolAllActiveObjects();
    for (int i = 0; i < itemCount; ++i) {
        EngineObject* row = pool.RequestObject();
        // Makes the sibling order follow the index whatever order the pool hands rows out; unused
        // rows stay in front, inactive.
        row->SetAsLastSibling();
        row->SetName("Row" + std::to_string(i));
        if (Text* text = row->GetComponentInChildren<Text>()) text->SetText("Item " + std::to_string(i + 1));
    }
}

}  // namespace oudiro::Loomwork
