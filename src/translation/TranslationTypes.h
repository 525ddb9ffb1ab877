#pragma once

namespace oudiro {

class TypeRegistry;

// Registers the text components and mirroring components for templates ("oudiro.Localize", ...).
void RegisterTranslationTypes(TypeRegistry& registry);

}  // namespace oudiro
