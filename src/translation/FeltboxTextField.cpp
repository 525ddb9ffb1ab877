#include "translation/FeltboxTextField.h"

#include "text/EmojiUtility.h"
#include "text/TextConvert.h"
#include "translation/TextExtensions.h"

namespace oudiro {

FeltboxTextField::FeltboxTextField() : textProcessor(&TextExtensions::textProcessor()) {}

void FeltboxTextField::emojiEnabled(bool value) {
    emoji = value;
    if (value != emojiEnabledOldVal) SetMeshDirty();
}

void FeltboxTextField::RTLEnabled(bool value) {
    rtl = value;
    if (value != RTLEnabledOldVal) SetMeshDirty();
}

void FeltboxTextField::autoAlignEnabled(bool value) {
    if (value && !autoAlign) {
        autoAlign = true;
        if (rtl) SetMeshDirty();
    } else if (!value) {
        autoAlign = false;
    }
}

void FeltboxTextField::autoSetFlowEnabled(bool value) {
    if (value == autoSetFlow) return;
    autoSetFlow = value;
    if (value) {
        outerFlow = flow;
        if (rtl) SetMeshDirty();
    }
}

unsigned FeltboxTextField::Options() const {
    return (emoji ? 1u : 0u) | (rtl ? 2u : 0u) | (autoSetFlow ? 4u : 0u) | (stripRTFInSource ? 8u : 0u) |
           (isRightToLeftText ? 16u : 0u) | (autoAlign ? 32u : 0u);
}

void FeltboxTextField::OnMeshRebuild() {
    // A text set since the last preparation is the new original; otherwise the shown text is the
    // prepared one and the original stays.
    if (GetText() != fixedText || fixedText.empty()) proccessedText = GetText();
    if (proccessedText == preparedFrom && Options() == preparedOptions) {
        if (GetText() != fixedText) SetShownText(fixedText);
        return;
    }
    std::u16string builder = ToUtf16(proccessedText);
    if (stripRTFInSource) TextExtensions::StripRichText(builder);
    if (emoji) {
        std::u16string withSprites;
        EmojiUtility::ProcessEmoji(builder, withSprites);
        builder.swap(withSprites);
    }
    // Emoji the table does not know, or all of them when emoji are off, would show as boxes.
    EmojiUtility::CleanEmoji(builder);
    if (rtl) {
        ++processCount;
        if (autoSetFlow) {
            flow = textProcessor->ProcessTextForDualField(builder);
            isRightToLeftText = flow == TextFlow::RTL;
        } else {
            flow = isRightToLeftText ? textProcessor->ProcessTextForRTLField(builder)
                                     : textProcessor->ProcessTextForLTRField(builder);
        }
        if (autoAlign) alignment = TextExtensions::SidedAlignment(alignment, isRightToLeftText);
    }
    fixedText = ToUtf8(builder);
    preparedFrom = proccessedText;
    preparedOptions = Options();  // after the flow was chosen
    SetShownText(fixedText);
}

}  // namespace oudiro
