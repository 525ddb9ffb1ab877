#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "runtime/IsoDate.h"

namespace oudiro {

// JSON helpers over the records' to_json / from_json.
class JsonHelper {
public:
    // The record as indented JSON text; "(Null)" when there is no object.
    template <class T>
    static std::string ToRawJson(const T& obj) {
        return nlohmann::json(obj).dump(2);
    }
    static std::string ToRawJson(std::nullptr_t) { return "(Null)"; }
    static std::string ToRawJson(const char* text) { return text ? nlohmann::json(text).dump(2) : "(Null)"; }
    template <class T>
    static std::string ToRawJson(const T* obj) {
        return obj ? ToRawJson(*obj) : "(Null)";
    }
    template <class T>
    static std::string ToRawJson(const std::shared_ptr<T>& obj) {
        return obj ? ToRawJson(*obj) : "(Null)";
    }
    template <class T>
    static std::string ToRawJson(const std::optional<T>& obj) {
        return obj ? ToRawJson(*obj) : "(Null)";
    }

    // A new M read from the text; a record with an after-reading hook (OnDeserializedMethod) has it
    // called. Invalid JSON, or JSON that is not an M, throws nlohmann::json::exception.
    template <class M>
    static M ToJsonObject(const std::string& json) {
        M m = nlohmann::json::parse(json).get<M>();
        if constexpr (requires { m.OnDeserializedMethod(); }) m.OnDeserializedMethod();
        return m;
    }

    // A deep copy through JSON: only what the JSON form carries survives.
    template <class M>
    static M JsonCopy(const M& obj) {
        return ToJsonObject<M>(ToRawJson(obj));
    }
};

}  // namespace oudiro
