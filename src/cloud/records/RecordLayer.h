#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cloud/CloudJson.h"
#include "encoding/DateTime.h"

namespace oudiro {

// The one failure a record read gives: a value of the wrong JSON type, a date that is no date, a
// required key missing. The answer then yields no record.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Dates travel as ISO 8601 texts: "2026-05-31T10:00:00" (no zone: an unspecified time),
// "...Z" (universal), "...+03:00" (an offset: read as the device's local time of that instant).
// Up to seven fraction digits are kept. The unset date (tick 0) is "0001-01-01T00:00:00".
class RecordDate {
public:
    static std::string Format(const DateTime& value);
    // Throws RecordReadError for a text that is not such a date or lies outside years 1 to 9999.
    static DateTime Parse(std::string_view text);
};

enum RecordFieldFlag : std::uint32_t {
    // Omitted from the written form when its value is null.
    NullLeftOut = 1,
    // Derived: written, never read.
    WriteOnly = 2,
    // Read, never written.
    ReadOnly = 4,
    // The read fails when the key is absent (a null value is allowed).
    Required = 8,
};

// How a member's value crosses JSON. Every kind checks the JSON type it is given.
template <class T, class Enable = void>
struct RecordValue;

template <class R>
class RecordTable;

// A record type with a field table: R::Fields(), or a RecordFields specialisation for a type
// that lives in a lower library.
template <class R>
struct RecordFields;
template <class R>
requires requires {
    R::Fields();
}
struct RecordFields<R> {
    static const RecordTable<R>& Get() { return R::Fields(); }
};

template <class R>
concept CloudRecord = requires {
    { RecordFields<R>::Get() } -> std::same_as<const RecordTable<R>&>;
};

// The declarative table of a record: one entry per JSON key, in writing order. Reading applies
// the object's own keys in the object's own order through each entry's setter, so a record whose
// setters depend on one another sees the backend's order. Open records list their unkeyed public
// members under their own names; opt-in ones list only their keys.
//
//   static const RecordTable<Balance>& Fields() {
//       static const auto table = RecordTable<Balance>().Member("gems", &Balance::gems)
//                                                       .Member("coins", &Balance::coins);
//       return table;
//   }
template <class R>
class RecordTable {
public:
    using Reader = std::function<void(R&, const CloudJson&)>;
    // nullopt leaves the key out.
    using Writer = std::function<std::optional<CloudJson>(const R&)>;

    struct Field {
        std::string key;
        std::uint32_t flags = 0;
        Reader read;
        Writer write;
    };

    RecordTable& Custom(std::string key, Reader read, Writer write, std::uint32_t flags = 0) {
        if (flags & WriteOnly) read = nullptr;
        if (flags & ReadOnly) write = nullptr;
        fields.push_back({std::move(key), flags, std::move(read), std::move(write)});
        return *this;
    }

    // A member read and written as it is (C may be a base of R).
    template <class C, class T>
    requires std::is_base_of_v<C, R> RecordTable& Member(std::string key, T C::*member,
                                                         std::uint32_t flags = 0) {
        return Custom(
            std::move(key), [member](R& r, const CloudJson& j) { RecordValue<T>::Read(j, r.*member); },
            [member](const R& r) -> std::optional<CloudJson> { return RecordValue<T>::Write(r.*member); },
            flags);
    }

    // A property: read through set (a T read from JSON), written from get.
    template <class T, class Get, class Set>
    RecordTable& Property(std::string key, Get get, Set set, std::uint32_t flags = 0) {
        return Custom(
            std::move(key),
            [set](R& r, const CloudJson& j) {
                T value{};
                RecordValue<T>::Read(j, value);
                set(r, std::move(value));
            },
            [get](const R& r) -> std::optional<CloudJson> { return RecordValue<T>::Write(get(r)); }, flags);
    }

    // A derived member, written only.
    template <class T, class Get>
    RecordTable& Derived(std::string key, Get get) {
        return Custom(
            std::move(key), nullptr,
            [get](const R& r) -> std::optional<CloudJson> { return RecordValue<T>::Write(get(r)); },
            WriteOnly);
    }

    // A key that is only read.
    template <class T, class Set>
    RecordTable& ReadOnlyKey(std::string key, Set set) {
        return Custom(
            std::move(key),
            [set](R& r, const CloudJson& j) {
                T value{};
                RecordValue<T>::Read(j, value);
                set(r, std::move(value));
            },
            nullptr, ReadOnly);
    }

    // The entries of a base record, first in the writing order.
    template <class B>
    requires std::is_base_of_v<B, R> RecordTable& Inherit(const RecordTable<B>& base) {
        for (const auto& f : base.fields) {
            Reader read;
            Writer write;
            if (f.read) read = [r = f.read](R& rec, const CloudJson& j) { r(static_cast<B&>(rec), j); };
            if (f.write) write = [w = f.write](const R& rec) { return w(static_cast<const B&>(rec)); };
            fields.push_back({f.key, f.flags, std::move(read), std::move(write)});
        }
        if (base.afterRead) afterRead = [a = base.afterRead](R& rec) { a(static_cast<B&>(rec)); };
        return *this;
    }

    // Runs after every key is applied (defaults that depend on the whole object, snapshots).
    RecordTable& AfterRead(std::function<void(R&)> hook) {
        if (afterRead) {
            afterRead = [first = afterRead, second = std::move(hook)](R& r) {
                first(r);
                second(r);
            };
        } else {
            afterRead = std::move(hook);
        }
        return *this;
    }

    // The entry for a key: an exact match, else one that differs only in letter case.
    const Field* Find(std::string_view key, std::size_t* index = nullptr) const;

    std::vector<Field> fields;
    std::function<void(R&)> afterRead;
};

namespace records_detail {
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string JsonTypeName(const CloudJson& j);
[[noreturn]] void WrongType(const char* expected, const CloudJson& j);
}  // namespace records_detail

template <class R>
const typename RecordTable<R>::Field* RecordTable<R>::Find(std::string_view key, std::size_t* index) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].key == key) {
            if (index) *index = i;
            return &fields[i];
        }
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (records_detail::EqualsIgnoringCase(fields[i].key, key)) {
            if (index) *index = i;
            return &fields[i];
        }
    return nullptr;
}

// Reading and writing through the tables.
class RecordJson {
public:
    template <CloudRecord R>
    static void Read(const CloudJson& j, R& record) {
        if (!j.is_object()) records_detail::WrongType("an object", j);
        const RecordTable<R>& table = RecordFields<R>::Get();
        std::vector<bool> seen(table.fields.size(), false);
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::size_t index = 0;
            const auto* field = table.Find(it.key(), &index);
            if (!field || !field->read) continue;
            seen[index] = true;
            if (it->is_null()) continue;
            try {
                field->read(record, *it);
            } catch (const RecordReadError& e) {
                throw RecordReadError("\"" + it.key() + "\": " + e.what());
            }
        }
        for (std::size_t i = 0; i < table.fields.size(); ++i)
            if ((table.fields[i].flags & Required) && !seen[i])
                throw RecordReadError("the required key \"" + table.fields[i].key + "\" is missing");
        if (table.afterRead) table.afterRead(record);
    }

    template <CloudRecord R>
    static R Read(const CloudJson& j) {
        R record{};
        Read(j, record);
        return record;
    }

    // Parses the text first; text that is not JSON is a read error too.
    template <CloudRecord R>
    static R Parse(std::string_view text) {
        CloudJson j = CloudJsonUtility::TryParse(text);
        if (j.is_discarded()) throw RecordReadError("the text is not JSON");
        return Read<R>(j);
    }

    // Without derived members: the form a change-tracked record compares (a PATCH carries only
    // members the backend keeps, never a derived one such as a localized name).
    template <CloudRecord R>
    static CloudJson Write(const R& record, bool withDerived = true) {
        CloudJson j = CloudJson::object();
        for (const auto& field : RecordFields<R>::Get().fields) {
            if (!field.write || (!withDerived && (field.flags & WriteOnly))) continue;
            std::optional<CloudJson> value = field.write(record);
            if (!value) continue;
            if (value->is_null() && (field.flags & NullLeftOut)) continue;
            j[field.key] = std::move(*value);
        }
        return j;
    }
};

// nlohmann's own conversions (get<T>, CloudJson(value)) go through the tables, so the cloud
// core's responses and disk copies read and write records by the same rules.
template <CloudRecord R>
void to_json(CloudJson& j, const R& record) {
    j = RecordJson::Write(record);
}
template <CloudRecord R>
void from_json(const CloudJson& j, R& record) {
    RecordJson::Read(j, record);
}

// ---- value kinds ----

template <class T>
struct RecordValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const CloudJson& j, T& out) {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            if (j.is_number_unsigned()) {
                auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    throw RecordReadError("the number " + j.dump() + " is out of range");
                out = static_cast<T>(v);
                return;
            }
            auto v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 &&
                 static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                throw RecordReadError("the number " + j.dump() + " is out of range");
            out = static_cast<T>(v);
            return;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max())) ||
                std::trunc(d) != d)
                throw RecordReadError("the number " + j.dump() + " is not an integer in range");
            out = static_cast<T>(d);
            return;
        }
        records_detail::WrongType("an integer", j);
    }
    static CloudJson Write(T value) { return value; }
};

template <>
struct RecordValue<bool> {
    static void Read(const CloudJson& j, bool& out) {
        if (!j.is_boolean()) records_detail::WrongType("a boolean", j);
        out = j.get<bool>();
    }
    static CloudJson Write(bool value) { return value; }
};

template <>
struct RecordValue<float> {
    static void Read(const CloudJson& j, float& out) {
        if (!j.is_number()) records_detail::WrongType("a number", j);
        const double d = j.get<double>();
        // Beyond single precision the value would become infinity, which JSON cannot carry back.
        if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
            throw RecordReadError("the number " + j.dump() + " is out of range");
        out = static_cast<float>(d);
    }
    static CloudJson Write(float value) { return value; }
};

// A text member also takes a number or a boolean as its JSON text (the backend sends some ids as
// numbers where a record keeps text).
template <>
struct RecordValue<std::string> {
    static void Read(const CloudJson& j, std::string& out) {
        if (j.is_string()) {
            out = j.get<std::string>();
        } else if (j.is_number() || j.is_boolean()) {
            out = j.dump();
        } else {
            records_detail::WrongType("a text", j);
        }
    }
    static CloudJson Write(const std::string& value) { return value; }
};

template <>
struct RecordValue<DateTime> {
    static void Read(const CloudJson& j, DateTime& out) {
        if (!j.is_string()) records_detail::WrongType("a date text", j);
        out = RecordDate::Parse(j.get_ref<const std::string&>());
    }
    static CloudJson Write(const DateTime& value) { return RecordDate::Format(value); }
};

template <>
struct RecordValue<CloudJson> {
    static void Read(const CloudJson& j, CloudJson& out) { out = j; }
    static CloudJson Write(const CloudJson& value) { return value; }
};

template <class T>
struct RecordValue<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Read(const CloudJson& j, T& out) {
        U raw{};
        RecordValue<U>::Read(j, raw);
        out = static_cast<T>(raw);
    }
    static CloudJson Write(T value) { return static_cast<std::int64_t>(value); }
};

template <class T>
struct RecordValue<std::optional<T>> {
    static void Read(const CloudJson& j, std::optional<T>& out) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        T value{};
        RecordValue<T>::Read(j, value);
        out = std::move(value);
    }
    static CloudJson Write(const std::optional<T>& value) {
        return value ? RecordValue<T>::Write(*value) : CloudJson(nullptr);
    }
};

template <class T>
struct RecordValue<std::shared_ptr<T>> {
    static void Read(const CloudJson& j, std::shared_ptr<T>& out) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        auto value = std::make_shared<T>();
        RecordValue<T>::Read(j, *value);
        out = std::move(value);
    }
    static CloudJson Write(const std::shared_ptr<T>& value) {
        return value ? RecordValue<T>::Write(*value) : CloudJson(nullptr);
    }
};

template <class T>
struct RecordValue<std::vector<T>> {
    static void Read(const CloudJson& j, std::vector<T>& out) {
        if (!j.is_array()) records_detail::WrongType("an array", j);
        std::vector<T> items;
        items.reserve(j.size());
        for (const auto& element : j) {
            T value{};
            if (!element.is_null()) RecordValue<T>::Read(element, value);
            items.push_back(std::move(value));
        }
        out = std::move(items);
    }
    static CloudJson Write(const std::vector<T>& values) {
        CloudJson j = CloudJson::array();
        for (const auto& v : values) j.push_back(RecordValue<T>::Write(v));
        return j;
    }
};

template <CloudRecord T>
struct RecordValue<T> {
    static void Read(const CloudJson& j, T& out) { RecordJson::Read(j, out); }
    static CloudJson Write(const T& value) { return RecordJson::Write(value); }
};

}  // namespace oudiro
