#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "text/TextFlow.h"

namespace oudiro {

class TextProcessorBidi;

// A text component that prepares its own text for display at its mesh rebuild: rich-text tags
// neutralised when stripRTFInSource, emoji as inline sprites (emojiEnabled) or stripped, and the
// bidirectional processor of the text helpers for its direction (RTLEnabled; with
// autoSetFlowEnabled the text picks the direction). The text set on it stays its OriginalText;
// the processor runs again only when that text or an option changes.
class FeltboxTextField : public Text {
public:
    FeltboxTextField();

    bool emojiEnabled() const { return emoji; }
    void emojiEnabled(bool value);
    bool RTLEnabled() const { return rtl; }
    void RTLEnabled(bool value);
    bool autoAlignEnabled() const { return autoAlign; }
    void autoAlignEnabled(bool value);
    bool autoSetFlowEnabled() const { return autoSetFlow; }
    void autoSetFlowEnabled(bool value);
    const std::string& OriginalText() const { return proccessedText; }

    bool stripRTFInSource = true;
    TextFlow flow = TextFlow::Any;
    TextFlow outerFlow = TextFlow::Any;

    // How many times the text went through the processor.
    int ProcessCount() const { return processCount; }

protected:
    void OnMeshRebuild() override;

private:
    unsigned Options() const;

    TextProcessorBidi* textProcessor;
    std::string proccessedText;
    std::string fixedText;
    bool emoji = true;
    bool emojiEnabledOldVal = true;
    bool rtl = true;
    bool RTLEnabledOldVal = true;
    bool autoSetFlow = true;
    bool autoAlign = true;
    // What the last preparation was made of, so an unchanged input is not processed again.
    std::string preparedFrom;
    unsigned preparedOptions = ~0u;
    int processCount = 0;
};

}  // namespace oudiro
