#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudJson.h"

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

template <class T>
void from_json(const CloudJson& j, ItemPage<T>& page) {
    CloudJsonUtility::ReadField(j, "count", page.totalCount);
    if (auto it = j.find("next"); it != j.end() && it->is_string())
        page.nextPageUrl = it->template get<std::string>();
    if (auto it = j.find("previous"); it != j.end() && it->is_string())
        page.previousPageUrl = it->template get<std::string>();
    CloudJsonUtility::ReadField(j, "results", page.items);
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
