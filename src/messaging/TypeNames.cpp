/*
 * Turns a std::type_info into readable text by demangling it, then splits off the namespace at the
 * last "::" before any template arguments.
 */
#include "messaging/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace oudiro::TypeNames {

std::string FullName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free. If it fails, the raw type name is
    // returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortName(const std::type_info& type) {
    std::string full = FullName(type);
    // Cut the namespaces of the outer name only; template arguments keep theirs.
    size_t end = full.find('<');
    // For "a::Box<b::C>" the search starts at "<" and finds the first "::", giving "Box<b::C>".
    size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

std::string Namespace(const std::type_info& type) {
    std::string full = FullName(type);
    size_t end = full.find('<');
    size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? std::string() : full.substr(0, cut);
}

}  // namespace oudiro::TypeNames
