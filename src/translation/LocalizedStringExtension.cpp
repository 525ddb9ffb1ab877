/*
 * Picks between the two texts a record carries by the current language's name: exactly "English"
 * selects the English text, and any other name the Arabic one. One method returns the text, the
 * other writes it to a label.
 */
#include "translation/LocalizedStringExtension.h"

#include "appservices/LocalizationManager.h"
#include "engine/ui/Graphic.h"
#include "translation/TextExtensions.h"

namespace oudiro {

std::string LocalizedStringExtension::GetLocalizedText(const ILocalizedString& localizedString) {
    return LocalizationManager::CurrentLanguage() == "English" ? localizedString.text_en()
                                                               : localizedString.text_ar();
}

void LocalizedStringExtension::SetLocalizedString(Text& targetField,
                                                  const ILocalizedString& localizedString) {
    // English is set without the bidirectional processor and leaves the label's alignment alone;
    // the Arabic path may change both its direction and its alignment.
    if (LocalizationManager::CurrentLanguage() == "English")
        targetField.SetText(localizedString.text_en());
    else
        TextExtensions::SetMultilingualText(targetField, localizedString.text_ar(), AlignmentType::AutoSet,
                                            true, true);
}

}  // namespace oudiro
