#pragma once

namespace oudiro::Loomwork {

// Enters the framework's component types, with their stored fields, in the type registry, so
// templates of views can be read and copied. Safe to call more than once.
void RegisterViewTypes();

}  // namespace oudiro::Loomwork
