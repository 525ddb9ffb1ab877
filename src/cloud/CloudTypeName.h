#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "messaging/TypeNames.h"

namespace oudiro {

// The short name of a value type as log lines write it: "StoreItem", a list as "StoreItem[]".
template <class T>
struct CloudTypeName {
    static std::string Short() { return TypeNames::ShortName(typeid(T)); }
    static std::string Qualified() { return TypeNames::FullName(typeid(T)); }
};
// A record held by pointer is named as the record.
template <class T>
struct CloudTypeName<std::shared_ptr<T>> : CloudTypeName<std::remove_const_t<T>> {};
template <class T>
struct CloudTypeName<std::vector<T>> {
    static std::string Short() { return CloudTypeName<T>::Short() + "[]"; }
    static std::string Qualified() { return CloudTypeName<T>::Qualified() + "[]"; }
};

}  // namespace oudiro
