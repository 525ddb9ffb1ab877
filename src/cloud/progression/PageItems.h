#pragma once

#include <memory>

#include "cloud/APIResponse.h"
#include "cloud/ItemPage.h"

namespace oudiro {

// A fetched page's items as a list of their own, for a cached object's fetch to arrange and hand
// on; nullptr when the request failed or its page could not be read (r.isSuccess tells which).
//
//   auto table = PageItemsAs<LevelRecords>(r);
//   if (table) std::stable_sort(...);
//   done(r.isSuccess, table);
template <class List, class Item>
std::shared_ptr<List> PageItemsAs(TypedAPIResponse<ItemPage<Item>>& r) {
    if (!r.isSuccess) return nullptr;
    auto page = r.ReadSafe();
    return page ? std::make_shared<List>(page->items) : nullptr;
}

}  // namespace oudiro
