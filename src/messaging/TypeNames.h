#pragma once

#include <string>
#include <typeinfo>

namespace oudiro::TypeNames {

// The readable name of a type, namespace included: "oudiro::TrixServerMatchScope".
std::string FullName(const std::type_info& type);
// The name without its namespaces: "TrixServerMatchScope".
std::string ShortName(const std::type_info& type);
// The namespace of the type's name: "oudiro"; empty for a type outside any namespace.
std::string Namespace(const std::type_info& type);

}  // namespace oudiro::TypeNames
