/*
 * Prepares free text for display and sets it on a text component. For a plain Text the work
 * happens at once in a shared UTF-16 buffer: tags are broken up, the processor orders the text,
 * emoji are cleaned and the result is set. A FeltboxTextField only receives options and the raw
 * text here, and does the same kind of work at its mesh rebuild.
 */
#include "translation/TextExtensions.h"

#include "engine/ui/Graphic.h"
#include "text/EmojiUtility.h"
#include "text/TextConvert.h"
#include "translation/FeltboxTextField.h"

namespace oudiro {

TextAnchor TextExtensions::SidedAlignment(TextAnchor anchor, bool right) {
    const int row = static_cast<int>(anchor) / 3;
    // The column is replaced whatever it was, so centred value 4 becomes 5 or 3; callers that want
    // to keep centring must test for it first.
    return static_cast<TextAnchor>(row * 3 + (right ? 2 : 0));
}

TextProcessorBidi& TextExtensions::textProcessor() {
    // FeltboxTextField keeps a pointer to this processor from its construction, so it has to be
    // one lasting object.
    static TextProcessorBidi processor;
    return processor;
}

std::u16string& TextExtensions::builder() {
    static std::u16string shared;
    return shared;
}

void TextExtensions::StripRichText(std::u16string& text) {
    for (size_t at = text.find(RTFTagToFind); at != std::u16string::npos;
         at = text.find(RTFTagToFind, at + 2))
        text.insert(at + 1, 1, u'\u200B');
}

void TextExtensions::SetMultilingualText(Text& textField, std::string_view text, AlignmentType alignmentType,
                                         bool autoDetectTextFlow, bool stripRTFInSource) {
    // A field held as a plain Text reference arrives here too; prepared text set on it would be
    // processed a second time at its rebuild.
    if (auto* field = dynamic_cast<FeltboxTextField*>(&textField)) {
        SetMultilingualText(*field, text, alignmentType, autoDetectTextFlow, stripRTFInSource);
        return;
    }
    std::u16string& b = builder();
    b = ToUtf16(text);
    if (stripRTFInSource) StripRichText(b);
    // The direction must be settled before the alignment switch below, because AutoSet reads
    // isRightToLeftText.
    if (autoDetectTextFlow)
        textField.isRightToLeftText = textProcessor().ProcessTextForDualField(b) == TextFlow::RTL;
    else if (textField.isRightToLeftText)
        textProcessor().ProcessTextForRTLField(b);
    else
        textProcessor().ProcessTextForLTRField(b);
    EmojiUtility::CleanEmoji(b);
    textField.SetText(ToUtf8(b));
    switch (alignmentType) {
        case AlignmentType::LeftAligned:
            textField.alignment = TextAnchor::MiddleLeft;
            break;
        case AlignmentType::RightAligned:
            textField.alignment = TextAnchor::MiddleRight;
            break;
        case AlignmentType::AutoSet:
            textField.alignment =
                textField.isRightToLeftText ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
            break;
        case AlignmentType::DontChange:
            break;
    }
}

void TextExtensions::SetMultilingualText(FeltboxTextField& textField, std::string_view text,
                                         AlignmentType alignmentType, bool autoDetectTextFlow,
                                         bool stripRTFInSource) {
    textField.RTLEnabled(true);
    textField.stripRTFInSource = stripRTFInSource;
    if (autoDetectTextFlow != textField.autoSetFlowEnabled())
        textField.autoSetFlowEnabled(autoDetectTextFlow);
    if (alignmentType == AlignmentType::AutoSet) {
        // The field aligns itself at rebuild and keeps its row, whereas AutoSet on a plain Text
        // moves it to the middle row.
        textField.autoAlignEnabled(true);
    } else {
        // Turned off before a fixed side is set, since the rebuild would otherwise replace that
        // side with the one matching the text's direction.
        textField.autoAlignEnabled(false);
        if (alignmentType == AlignmentType::LeftAligned) textField.alignment = TextAnchor::MiddleLeft;
        if (alignmentType == AlignmentType::RightAligned) textField.alignment = TextAnchor::MiddleRight;
    }
    textField.SetText(std::string(text));
}

}  // namespace oudiro
