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

void ArabicText::OnMeshRebuild() {
    const std::string& current = GetText();
    if (hasRaw && (current == rawStr || current == shapedStr)) return;
    rawStr = current;
    hasRaw = true;
    isDirty = true;
}

void ArabicText::Update() {
    if (!isDirty) return;
    isDirty = false;
    std::u16string units = ToUtf16(rawStr);
    std::erase_if(units, IsTashkeel);
    shapedStr = RTLSupport::FixForLTRField(ToUtf8(units));
    SetText(shapedStr);
}

}  // namespace oudiro
