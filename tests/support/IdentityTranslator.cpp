/*
 * Installs itself as the localization package while it lives and then puts the former one back.
 */
#include "support/IdentityTranslator.h"

#include "runtime/TranslateUtility.h"

namespace oudiro::testsupport {

IdentityTranslator::IdentityTranslator(bool rightToLeft)
    : previous(TranslateUtility::LocalizationPackage()), rightToLeft(rightToLeft) {
    TranslateUtility::SetLocalizationPackage(this);
}

IdentityTranslator::~IdentityTranslator() {
    // A package installed since then stays in place.
    if (TranslateUtility::LocalizationPackage() == this) TranslateUtility::SetLocalizationPackage(previous);
}

}  // namespace oudiro::testsupport
