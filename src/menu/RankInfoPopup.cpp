/*
 * Fills the rank popup from the account's current profile and the configured star ranks just
 * before it shows. If either is missing it logs a warning and leaves the widgets as they were.
 */
#include "menu/RankInfoPopup.h"

#include "appservices/LegacyRankStructure.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/RecordSupport.h"
#include "engine/EngineLog.h"
#include "runtime/TranslateUtility.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

void RankInfoPopup::ViewWillShow() {
    Popup::ViewWillShow();
    std::shared_ptr<Profile> profile;
    // A std::exception thrown here leaves profile null, so it ends in the same warning as a
    // missing profile.
    try {
        profile = Services::Account().currentProfile();
    } catch (const std::exception&) {
    }
    const auto& ranks = RecordConfigs::StarRanks;
    if (!profile || !ranks) {
        EngineLog::Warning("The rank popup needs a profile and the star ranks");
        return;
    }
    const RankInfo& info = profile->rankInfo();
    if (Image* image = rankImage.Get()) image->sprite = PlayerPanelSources::RankSprite(info.rankLevel);
    if (Text* label = rankLabel.Get())
        TranslateUtility::SetTranslationTerm(*label, "RankNum", {info.rankLevel});
    const RankStructInfo rank = ranks->GetRank(info.score);
    // A rank spanning 20 to 40 stars reads "20-40". The rank is looked up by score, while the
    // picture and number above use rankLevel.
    if (Text* label = rankRangeLabel.Get())
        label->SetText(std::to_string(rank.MinimumStars) + "-" + std::to_string(rank.MaximumStars));
    if (Text* label = cardUntilNextRankLabel.Get())
        label->SetText(std::to_string(rank.StarsRequiredUntilNextLevel()));
}

}  // namespace oudiro
