/*
 * Matches replies to waiting requests by id: enqueuing picks a free id, and a reply with that id
 * runs its promise and then removes it.
 */
#include "messaging/NetworkPromise.h"

#include <string>

namespace oudiro {

int32_t NetworkPromiseHandler::EnqueuePromise(std::shared_ptr<INetworkPromise> promise) {
    int32_t id = GenerateUniqueKey();
    pendingPromises[id] = std::move(promise);
    return id;
}

int32_t NetworkPromiseHandler::GenerateUniqueKey() const {
    // With ids 1 and 2 pending the search starts at 2, finds it taken and returns 3.
    auto key = static_cast<int32_t>(pendingPromises.size());
    while (pendingPromises.count(key) != 0) ++key;
    return key;
}

void NetworkPromiseHandler::DequeueAndReceivePromise(int32_t promiseID, ISignalReader& reader) {
    auto it = pendingPromises.find(promiseID);
    if (it == pendingPromises.end()) {
        WirefoldDebug::Log("Could not call previously registered promise with id " +
                           std::to_string(promiseID) + ".");
        return;
    }
    // This copy keeps the promise alive if its callback clears the table.
    std::shared_ptr<INetworkPromise> promise = it->second;
    promise->Receive(reader);
    // The callback may have left the scope and made new requests: forget only this promise.
    auto after = pendingPromises.find(promiseID);
    if (after != pendingPromises.end() && after->second == promise) pendingPromises.erase(after);
}

}  // namespace oudiro
