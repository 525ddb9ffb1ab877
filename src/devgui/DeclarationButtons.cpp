/*
 * Draws one button and, in the pass where it is clicked, passes the declaration to the view's
 * ToggleDeclare.
 */
#include "devgui/DeclarationButtons.h"

#include "table/TrixDeclarationView.h"

namespace oudiro {

void ShowDeclareButton(DevGUI::IGUILayer& gui, TrixDeclarationView& view, std::string_view name,
                       Declares declare, CanvasGroup& panel) {
    if (gui.Button(name)) view.ToggleDeclare(declare, panel);
}

}  // namespace oudiro
