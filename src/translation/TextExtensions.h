#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DrawList.h"
#include "text/TextProcessorBidi.h"

namespace oudiro {

class Text;
class FeltboxTextField;

enum class AlignmentType : int32_t { DontChange = 0, AutoSet = 1, RightAligned = 2, LeftAligned = 3 };

// Puts free text (player names, chat lines, server messages) into a text component: optionally
// neutralises its rich-text tags, orders it with the bidirectional processor (choosing the
// component's direction from the text when asked), strips emoji the fonts cannot show and aligns
// the component by direction. One shared builder and processor serve every call: main thread
// only, not reentrant.
//   TextExtensions::SetMultilingualText(label, message, AlignmentType::AutoSet, true, true);
class TextExtensions {
public:
    static constexpr std::u16string_view RTFTagToFind = u"<";
    static constexpr std::u16string_view RTFTagToReplace = u"<\u200B";

    // On a FeltboxTextField the field prepares the text itself (the second form).
    static void SetMultilingualText(Text& textField, std::string_view text,
                                    AlignmentType alignmentType = AlignmentType::AutoSet,
                                    bool autoDetectTextFlow = true, bool stripRTFInSource = true);
    static void SetMultilingualText(FeltboxTextField& textField, std::string_view text,
                                    AlignmentType alignmentType = AlignmentType::AutoSet,
                                    bool autoDetectTextFlow = true, bool stripRTFInSource = true);

    static TextProcessorBidi& textProcessor();
    // The alignment of the same row on the right or the left.
    static TextAnchor SidedAlignment(TextAnchor anchor, bool right);
    // Each "<" followed by a zero-width space, so the renderer reads no tag.
    static void StripRichText(std::u16string& builder);

private:
    static std::u16string& builder();
};

}  // namespace oudiro
