/*
 * Mesh rebuilds only record the text, and Update shapes the latest one, so several changes between
 * updates cost one shaping.
 */
#include "translation/ArabicText.h"

#include <algorithm>

#include "text/RTLSupport.h"
#include "text/TextConvert.h"

namespace oudiro {

namespace {

// Arabic diacritics (tashkeel) and the superscript alef.
bool IsTashkeel(char16_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x06D6 && c <= 0x06ED);
}

}  // namespace

std::string ArabicText::Shape(std::string_view text) {
    std::u16string units = ToUtf16(text);
    // Dropped before ordering, so letters on either side of a mark are already adjacent there.
    std::erase_if(units, IsTashkeel);
    return RTLSupport::FixForLTRField(ToUtf8(units));
}

void ArabicText::OnMeshRebuild() {
    const std::string& current = GetText();
    // Without hasRaw, a first empty text would equal the empty initial strings and go unrecorded.
    if (hasRaw && (current == rawStr || current == shapedStr)) return;
    rawStr = current;
    hasRaw = true;
    isDirty = true;
}

void ArabicText::Update() {
    if (!isDirty) return;
    isDirty = false;
    shapedStr = Shape(rawStr);
    SetText(shapedStr);
}

}  // namespace oudiro
