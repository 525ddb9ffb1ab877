#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// The player profile popup a panel's tap opens. For now a stand-in: it shows the player's name
// and notes each opening; the account-and-social screens give it its full content.
class NewProfilePopup : public Component {
public:
    static constexpr const char* TemplatePath = "ui/widgets/NewProfilePopup.json";

    WeakRef<Text> nameLabel;
    std::int32_t userID = 0;

    // Opens the popup over the first root canvas; the popup found earlier is reused.
    static NewProfilePopup* FetchAndShowProfile(std::int32_t userID, const std::string& friendlyUserName);
    static int OpenCount();
    static std::int32_t LastUserID();
    static void ResetRecord();
};

}  // namespace oudiro
