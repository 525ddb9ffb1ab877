#pragma once

namespace oudiro {

class TypeRegistry;

// Registers the text components and mirroring components for templates ("oudiro.Localize", ...)
// and installs the language switch.
void RegisterTranslationTypes(TypeRegistry& registry);

}  // namespace oudiro
