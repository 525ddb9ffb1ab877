#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace oudiro {

class Scene;

// Shows a translation term in the text component on its object and follows the language: after
// a switch every active one sets its text again, and an inactive one does when it is enabled.
// With fixAlignmentRTL the text's alignment follows the text's side (left or right of its row).
//   obj.AddComponent<Localize>().SetTerm("Settings");
class Localize : public Component {
public:
    std::string term;
    bool fixAlignmentRTL = true;

    void SetTerm(std::string value);
    // Sets the text now from the current language.
    void OnLocalize();
    static void UpdateAll(Scene& scene);

protected:
    void OnEnable() override;

private:
    std::string translatedLanguage;
    std::string translatedTerm;
};

}  // namespace oudiro
