#include "tabmenu/MaxPlayersIndicator.h"

#include "runtime/Log.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

const IndicatorContent* MaxPlayersIndicator::ContentFor(int seats) const {
    const int index = seats - 4;
    if (index < 0 || index >= static_cast<int>(contentSource.size())) return nullptr;
    return &contentSource[static_cast<std::size_t>(index)];
}

void MaxPlayersIndicator::SetMaxPlayers(int seats) {
    const IndicatorContent* content = ContentFor(seats);
    if (!content) {
        Log::Warning("No seat indicator for " + std::to_string(seats) + " seats");
        return;
    }
    if (Image* i = image.Get()) i->sprite = content->sprite;
    // Through the term setter, so that an Arabic label is shaped and set right to left.
    if (Text* t = label.Get()) TranslateUtility::SetTranslationTerm(*t, content->text);
}

}  // namespace oudiro
