#include "cloud/CloudPreload.h"

#include "runtime/Routine.h"

namespace oudiro {

RoutineHandle CloudPreload::Start(CloudCachedObjectImportanceList list, float timeoutInSeconds,
                                  std::shared_ptr<ICloudPreloader> preloader) {
    return Routine::GlobalStartRoutine(Run(std::move(list), timeoutInSeconds, std::move(preloader)));
}

EngineRoutine CloudPreload::Run(CloudCachedObjectImportanceList list, float timeoutInSeconds,
                                std::shared_ptr<ICloudPreloader> preloader) {
    preloader->OnCloudDataProgressChanged(0.0f, true);
    const float deadline = Routine::currentTime() + timeoutInSeconds;
    auto& entries = list.entries;
    for (auto it = entries.begin(); it != entries.end();) {
        it->cco->Fetch(FetchStyle::Cached);
        it = it->cco->hasValue() ? entries.erase(it) : it + 1;
    }
    const float total = static_cast<float>(entries.size());
    for (;;) {
        if (entries.empty()) {
            preloader->OnCloudDataProgressChanged(1.0f, true);
            preloader->OnCloudDataPreloadFinished(true);
            co_return;
        }
        for (std::size_t i = 0; i < entries.size();) {
            const auto entry = entries[i];
            if (entry.cco->hasError()) {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                if (entry.required) {
                    EngineLog::Log("Could not load CloudCachedObject " + entry.cco->valueTypeQualifiedName() +
                                   ".");
                    preloader->OnCloudDataPreloadFinished(false);
                    co_return;
                }
                continue;
            }
            if (entry.cco->hasValue()) {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                preloader->OnCloudDataProgressChanged(1.0f - static_cast<float>(entries.size()) / total,
                                                      true);
                continue;
            }
            ++i;
        }
        // Everything arrived: success in this frame, also when it is the deadline's.
        if (entries.empty()) continue;
        if (Routine::currentTime() >= deadline) {
            preloader->OnCloudDataPreloadFinished(false);
            co_return;
        }
        co_await WaitForNextFrame{};
    }
}

}  // namespace oudiro
