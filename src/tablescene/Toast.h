#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// The table's short notice: fades in after 0.5 s, stays 3.5 s, fades out, then hides itself
// (4.4 s in all).
class Toast : public Component {
public:
    static constexpr float fadeDelay = 0.5f;
    static constexpr float fadeDuration = 0.2f;
    static constexpr float delayDuration = 3.5f;

    WeakRef<Text> message;
    WeakRef<CanvasGroup> canvasGroup;

    void ShowToast(const std::string& text);
    // The term's translation with {0}, {1}… replaced by the arguments; the term itself when the
    // table has none.
    void ShowTranslatedToast(std::string_view term, const std::vector<std::string>& args);
    const std::string& Shown() const { return shown; }

protected:
    void Update() override;

private:
    void AnimateIn();
    std::string shown;
    double startedAt = -1;
};

}  // namespace oudiro
