#pragma once

#include <string_view>

#include "devgui/GUILayer.h"
#include "trix/rules/Declares.h"

namespace oudiro {

class CanvasGroup;
class TrixDeclarationView;

// A developer button that declares or withdraws one declaration on the view, with its panel.
void ShowDeclareButton(DevGUI::IGUILayer& gui, TrixDeclarationView& view, std::string_view name,
                       Declares declare, CanvasGroup& panel);

}  // namespace oudiro
