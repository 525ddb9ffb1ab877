#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace oudiro {

// One line of table chat: an action or a message of a friend (cyan) or an opponent (red). Names
// and messages are the players' own text, shown with their tags neutralised.
class ChatCell : public Component {
public:
    WeakRef<Text> messageText_TMP;
    WeakRef<EngineObject> messageParent;

    void SetAction(const std::string& sender, const std::string& action);
    void SetFriendlyMessage(const std::string& sender, const std::string& message);
    void SetEnemyMessage(const std::string& sender, const std::string& message);

private:
    void Write(const std::string& line);
};

}  // namespace oudiro
