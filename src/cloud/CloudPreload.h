#pragma once

#include <memory>
#include <vector>

#include "cloud/CloudCachedObject.h"
#include "engine/EngineRoutine.h"
#include "engine/RoutineHandle.h"

namespace oudiro {

// The objects a preload or an update pass walks, in order; a required one that fails stops the
// preload, an optional one is dropped from it.
class CloudCachedObjectImportanceList {
public:
    struct Entry {
        ICloudCachedObject* cco = nullptr;
        bool required = false;
    };

    CloudCachedObjectImportanceList() { entries.reserve(16); }
    void Add(ICloudCachedObject& cco, bool required) { entries.push_back({&cco, required}); }

    std::vector<Entry> entries;
};

// What a preload reports to (the log-in flow).
class ICloudPreloader {
public:
    virtual ~ICloudPreloader() = default;
    virtual void OnCloudDataProgressChanged(float progress, bool animate) = 0;
    virtual void OnCloudDataPreloadFinished(bool success) = 0;
};

// Loads a list of cached objects across frames on the global routine runner, against a deadline
// on the frame clock: progress 0, a Fetch(Cached) of each, then once per frame the failed and the
// loaded leave the list (progress each time a value arrives); success when none is left, failure
// when a required one failed (logged) or at the deadline (silently).
class CloudPreload {
public:
    static RoutineHandle Start(CloudCachedObjectImportanceList list, float timeoutInSeconds,
                               std::shared_ptr<ICloudPreloader> preloader);
    static EngineRoutine Run(CloudCachedObjectImportanceList list, float timeoutInSeconds,
                             std::shared_ptr<ICloudPreloader> preloader);
};

}  // namespace oudiro
