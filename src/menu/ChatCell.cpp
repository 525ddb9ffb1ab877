/*
 * Builds a chat line as rich text and moves the cell under its message parent: the setters
 * neutralise the players' text, add their own colour tags and pass the result to Write.
 */
#include "menu/ChatCell.h"

#include "client/TextSafety.h"
#include "engine/EngineObject.h"
#include "translation/ArabicText.h"

namespace oudiro {

void ChatCell::Write(const std::string& line) {
    if (Text* t = messageText_TMP.Get()) t->SetText(line);
    if (EngineObject* parent = messageParent.Get()) Object().SetParent(parent, false);
}

void ChatCell::SetAction(const std::string& sender, const std::string& action) {
    Write("<color=cyan>" + NeutraliseTags(sender) + "</color> " + NeutraliseTags(action));
}

void ChatCell::SetFriendlyMessage(const std::string& sender, const std::string& message) {
    // Shaping comes after neutralising and before the colour tags are added, so Shape never sees
    // this cell's own markup.
    const std::string shaped = ArabicText::Shape(NeutraliseTags(message));
    Write("<color=cyan>" + NeutraliseTags(sender) + "</color> says <color=cyan>" + shaped + "</color>");
}

void ChatCell::SetEnemyMessage(const std::string& sender, const std::string& message) {
    const std::string shaped = ArabicText::Shape(NeutraliseTags(message));
    Write("<color=red>" + NeutraliseTags(sender) + "</color> says <color=red>" + shaped + "</color>");
}

}  // namespace oudiro
