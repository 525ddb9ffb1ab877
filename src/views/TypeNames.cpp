/*
 * Turns C++ type information into dotted names, preferring the registry's name and falling back to
 * the demangled one.
 */
#include "views/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "engine/assets/TypeRegistry.h"

namespace oudiro::Loomwork {

namespace {
std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free; if it fails, the raw type.name() is
    // used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : type.name();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "::") == 0) {
            out += '.';
            // Skips the second colon, so "a::b" gives "a.b".
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

std::string FullNameOf(const std::type_info& type) {
    if (const TypeInfo* t = TypeRegistry::Instance().Find(std::type_index(type))) return t->fullName;
    return Demangled(type);
}

std::string SimpleNameOf(const std::type_info& type) {
    const std::string full = FullNameOf(type);
    const auto dot = full.rfind('.');
    // "oudiro.Loomwork.Popup" gives "Popup"; a name without a dot is returned whole.
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace oudiro::Loomwork
