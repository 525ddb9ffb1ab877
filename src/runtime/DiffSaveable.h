#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "runtime/IsoDate.h"

namespace oudiro {

// The base of backend records that report which of their properties changed since they were read.
// A record gives its JSON object form; reading it through JsonHelper::ToJsonObject (or calling
// OnDeserializedMethod from its from_json) remembers that form, and GetDiff() returns what differs.
//
//   struct Venue : DiffSaveable {
//     int cost = 0;
//     nlohmann::json ToJsonForm() const override;
//   };
//   void to_json(nlohmann::json& j, const Venue& v) { ... }
//   nlohmann::json Venue::ToJsonForm() const { return *this; }  // after to_json is declared
class DiffSaveable {
public:
    virtual ~DiffSaveable() = default;

    // The record as it was when read; null when no snapshot was taken.
    nlohmann::json snapshotObject;

    void TakeSnapshot() { snapshotObject = ToJsonForm(); }
    // The JSON reader's after-reading hook.
    void OnDeserializedMethod() { TakeSnapshot(); }
    // The current form as compact JSON, less every property deeply equal to the snapshot's;
    // without a snapshot, the whole record.
    std::string GetDiff() const;

    virtual nlohmann::json ToJsonForm() const = 0;
};

}  // namespace oudiro
