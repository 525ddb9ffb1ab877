#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudJson.h"
#include "cloud/records/RecordLayer.h"

namespace oudiro {

// One page of a backend list in its envelope {"count", "next", "previous", "results"}. Services
// ask for large pages and read the first one only.
template <class T>
struct ItemPage {
    std::int32_t totalCount = 0;  // over all pages
    std::optional<std::string> nextPageUrl;
    std::optional<std::string> previousPageUrl;
    std::vector<T> items;

    // Throws std::out_of_range outside the page.
    const T& Item(std::size_t index) const { return items.at(index); }
    T& Item(std::size_t index) { return items.at(index); }
    const T& operator[](std::size_t index) const { return items.at(index); }
    std::int32_t Count() const { return static_cast<std::int32_t>(items.size()); }

    template <class U>
    ItemPage<U> Convert(const std::function<U(const T&)>& converter) const {
        ItemPage<U> page;
        page.totalCount = totalCount;
        page.nextPageUrl = nextPageUrl;
        page.previousPageUrl = previousPageUrl;
        page.items.reserve(items.size());
        for (const auto& item : items) page.items.push_back(converter(item));
        return page;
    }
};

// Read with the record layer's checks: the envelope must be an object, "count" an integer within
// range, "next" and "previous" texts or null; each failure throws RecordReadError.
template <class T>
void from_json(const CloudJson& j, ItemPage<T>& page) {
    if (!j.is_object()) records_detail::WrongType("an object", j);
    auto read = [&j](const char* key, auto& member) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;
        try {
            RecordValue<std::decay_t<decltype(member)>>::Read(*it, member);
        } catch (const RecordReadError& e) {
            throw RecordReadError(std::string("\"") + key + "\": " + e.what());
        }
    };
    read("count", page.totalCount);
    read("next", page.nextPageUrl);
    read("previous", page.previousPageUrl);
    if (auto it = j.find("results"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) records_detail::WrongType("an array", *it);
        if constexpr (requires(T & item) { RecordValue<T>::Read(*it, item); }) {
            read("results", page.items);
        } else {
            it->get_to(page.items);
        }
    }
}

template <class T>
void to_json(CloudJson& j, const ItemPage<T>& page) {
    j = CloudJson::object();
    j["count"] = page.totalCount;
    j["next"] = page.nextPageUrl ? CloudJson(*page.nextPageUrl) : CloudJson(nullptr);
    j["previous"] = page.previousPageUrl ? CloudJson(*page.previousPageUrl) : CloudJson(nullptr);
    j["results"] = page.items;
}

}  // namespace oudiro
