/*
 * Sets up the venue leaderboard popup: Initialize hands the venue to the base popup, then fills
 * the title with the translated style name.
 */
#include "menu/TrixVenueLeaderboardPopup.h"

#include "runtime/TranslateUtility.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro {

namespace {

// Classic has no case of its own; it and any unlisted style take the default branch. The result is
// a translation term, not display text.
const char* StyleName(TrixGameStyle style) {
    switch (style) {
        case TrixGameStyle::Mixed:
            return "Mixed";
        case TrixGameStyle::Complex:
            return "Complex";
        case TrixGameStyle::Super:
            return "Super";
        default:
            return "Classic";
    }
}

}  // namespace

void TrixVenueLeaderboardPopup::Initialize(const IVenue& venue) {
    Init(LeaderboardType::Venue, &venue, std::nullopt);
    // For any other kind of IVenue the cast gives null and the title is left as it was.
    if (const auto* trix = dynamic_cast<const TrixVenue*>(&venue)) SetTitle(*trix);
}

void TrixVenueLeaderboardPopup::SetTitle(const TrixVenue& venue) {
    if (Text* title = titleLabel.Get())
        TranslateUtility::SetTranslationTerm(
            *title, "Leaderboards_Venue",
            {TranslateUtility::Translate(StyleName(venue.settings().gameStyle()))});
}

}  // namespace oudiro
