#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace oudiro {

// A legacy text component that shapes and orders whatever text it is given for a left-to-right
// line: a text seen at a mesh rebuild marks it dirty, and the next frame replaces the text by its
// shaped form (diacritics dropped, Western digits kept). Its own shaped text is recognised, so it
// is not shaped again.
class ArabicText : public Text {
public:
    const std::string& RawText() const { return rawStr; }
    bool IsDirty() const { return isDirty; }
    // The legacy shaping of a text: diacritics dropped, ordered for a left-to-right line.
    static std::string Shape(std::string_view text);

protected:
    void OnMeshRebuild() override;
    void Update() override;

private:
    std::string rawStr;
    std::string shapedStr;
    bool hasRaw = false;
    bool isDirty = false;
};

}  // namespace oudiro
