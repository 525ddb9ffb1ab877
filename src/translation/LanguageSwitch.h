#pragma once

namespace oudiro {

// Installs the language switch behind TranslateUtility::ToggleLanguage and
// ToggleLanguageImmediately: the language flips and is saved with the preferences, then every live
// mirrored layout and translated component of the current scene follows. RegisterTranslationTypes
// installs it too, so a program that registers the translation components can switch languages.
void InstallLanguageSwitch();

}  // namespace oudiro
