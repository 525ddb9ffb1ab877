/*
 * Builds a character's display name by translating a key made from the avatar identifier, such as
 * "Character_4" for 4.
 */
#include "trix/catalogue/FeltboxCharacter.h"

#include "runtime/StringFormattingExtensions.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

std::string FeltboxCharacter::MakeCharacterName(int32_t avatarId) {
    return TranslateUtility::Translate(StringFormattingExtensions::Format("Character_{0}", avatarId));
}

}  // namespace oudiro
