#pragma once

#include <cstdint>
#include <string>

#include "engine/Liveness.h"
#include "engine/ui/Graphic.h"
#include "views/View.h"

namespace oudiro {

// A small explanation bubble pointing at an element, kept on screen by moving sideways while its
// arrow keeps pointing at the element. It closes at the next tap anywhere.
//
//   InfoPanel::CreateInfoPanel(bubbleTemplate, text, &button.Object());
class InfoPanel : public Loomwork::View {
public:
    WeakRef<EngineObject> pointerRect;
    WeakRef<oudiro::Text> textField;
    float margin = 42;

    // A copy of the template under `parent`, shown pointing at it; null when the template has no
    // InfoPanel.
    static InfoPanel* CreateInfoPanel(const EngineObject& bubbleTemplate, const std::string& text,
                                      EngineObject* parent);

    using View::Show;
    void Show(const std::string& text, EngineObject& parentToPointAt);
    void PointAt(EngineObject& pointAtRect, bool show = true);
    void Reposition(float offset);

    std::string Text() const;
    void Text(const std::string& value);
    void TranslatedText(const std::string& key);

protected:
    void ViewWillShow() override;
    void Update() override;

private:
    std::uint64_t shownFrame = 0;
};

// A full view that stays up at least forceOpenForSeconds, then closes at a tap anywhere on it.
class InfoScreen : public Loomwork::View, public IPointerDownHandler {
public:
    float forceOpenForSeconds = 1;
    double allowCloseAt = 0;

    void Show() override;
    void OnPointerDown(const PointerEventData&) override;

protected:
    void OnCreated() override;
};

}  // namespace oudiro
