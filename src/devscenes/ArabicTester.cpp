/*
 * Writes a translated or raw text to a label, optionally reverses it, and draws a button that
 * opens a formatted popup. The drawer is registered only while the component is enabled, since its
 * callback captures this.
 */
#include "devscenes/ArabicTester.h"

#include <algorithm>

#include "appservices/Preferences.h"
#include "client/PopupView.h"
#include "devgui/GUILayer.h"
#include "devgui/GUIPass.h"
#include "engine/ui/Graphic.h"
#include "runtime/TranslateUtility.h"
#include "text/TextConvert.h"
#include "views/View.h"

namespace oudiro {

void ArabicTester::OnEnable() {
    guiDrawer = DevGUI::GUIPass::Add([this](DevGUI::IGUILayer& gui) { OnGUI(gui); });
}

void ArabicTester::OnDisable() {
    DevGUI::GUIPass::Remove(guiDrawer);
    guiDrawer = 0;
}

void ArabicTester::Apply() {
    // The language is set before the term is looked up, and even when the label is gone.
    Preferences::Instance().Language(arabish ? Language::AR : Language::EN);
    Text* label = tmp.Get();
    if (!label) return;
    if (autoTranslate) {
        std::vector<TranslateArgument> args(formatArgs.begin(), formatArgs.end());
        TranslateUtility::SetTranslationTerm(*label, input, args);
    } else {
        // Clears a direction flag that an earlier Apply may have left on.
        label->isRightToLeftText = false;
        label->SetText(input);
    }
    if (reverse) {
        // Unit by unit, except that a surrogate pair keeps its order: split, it would be broken text.
        std::u16string units = ToUtf16(label->GetText());
        std::reverse(units.begin(), units.end());
        // For "a" and an emoji, 0061 D83D DE00 reverses to DE00 D83D 0061, and the swap gives D83D
        // DE00 0061. The extra step then skips the mended pair. Writing i + 1 < size also keeps an
        // empty text out of the loop.
        for (std::size_t i = 0; i + 1 < units.size(); ++i)
            if (units[i] >= 0xDC00 && units[i] <= 0xDFFF && units[i + 1] >= 0xD800 &&
                units[i + 1] <= 0xDBFF) {
                std::swap(units[i], units[i + 1]);
                ++i;
            }
        label->SetText(ToUtf8(units));
    }
}

void ArabicTester::ShowTestPopup() {
    Loomwork::View::ShowPopup<PopupView>().SetTranslatedMessage("Confirmation/PurchaseXCoinsForY",
                                                                {321, std::string("$") + "321"});
}

void ArabicTester::OnGUI(DevGUI::IGUILayer& gui) {
    if (gui.Button("test")) ShowTestPopup();
}

}  // namespace oudiro
