#pragma once

#include "engine/Liveness.h"
#include "table/TrixGameAssets.h"

namespace oudiro {

// The table assets a widget was given, or else the global cache's; null when there are none.
inline TrixGameAssets* FindTrixGameAssets(const WeakRef<TrixGameAssets>& given) {
    if (TrixGameAssets* a = given.Get()) return a;
    return dynamic_cast<TrixGameAssets*>(GameAssets::Find());
}

}  // namespace oudiro
