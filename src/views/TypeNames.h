#pragma once

#include <string>
#include <typeinfo>

namespace oudiro::Loomwork {

// The full name of a C++ type with dots between its namespaces ("oudiro.Loomwork.Popup"), or the
// registry's name when the type is registered.
std::string FullNameOf(const std::type_info& type);
// The name after the last namespace.
std::string SimpleNameOf(const std::type_info& type);

template <class T>
std::string FullNameOf() {
    return FullNameOf(typeid(T));
}
template <class T>
std::string SimpleNameOf() {
    return SimpleNameOf(typeid(T));
}

}  // namespace oudiro::Loomwork
