#pragma once

#include <cstdint>
#include <memory>

#include "appservices/TeamMode.h"
#include "cloud/records/VenueRecords.h"
#include "trix/rules/TrixGameStyle.h"
#include "trix/rules/TrixOptions.h"

namespace oudiro {

// The rule settings of a Trix venue's tables. Setting the style adjusts the options: Super turns
// fast Trix on, Complex forces complex play, Classic turns complex play off.
class TrixVenueSettings {
public:
    TrixGameStyle gameStyle() const { return style; }
    void gameStyle(TrixGameStyle value);

    std::shared_ptr<TrixOptions> options = std::make_shared<TrixOptions>();

    // Reads "options" into the options already held, so a style read earlier keeps its effect.
    static const RecordTable<TrixVenueSettings>& Fields();

private:
    TrixGameStyle style = TrixGameStyle::Classic;
};

// The game's venue: a Venue with the Trix settings of its tables and rewards per finishing place.
class TrixVenue : public Venue {
public:
    int32_t rewardInCoins_1st = 0, rewardInCoins_2nd = 0, rewardInCoins_3rd = 0, rewardInCoins_4th = 0;
    int32_t rewardInXP_1st = 0, rewardInXP_2nd = 0, rewardInXP_3rd = 0, rewardInXP_4th = 0;

    // Read from the raw "setting" JSON on first access and shared by every later reader; without
    // a readable "setting" the defaults (Classic, default options).
    TrixVenueSettings& settings() const;

    std::string nameLocalized() const override;
    int32_t rewardInCoins() const override { return rewardInCoins_1st; }
    int32_t rewardInXP() const override { return rewardInXP_1st; }
    bool isRanked() const override { return !inviteEnabled(); }
    int32_t MaxPlayers() const override { return 4; }
    int32_t ScoreLimit() const override { return 0; }
    int32_t UniqueMatchmakingID() const override;
    int32_t GetCoinReward(FinishPlace place) const;
    int32_t GetXPReward(FinishPlace place) const;
    TeamMode GetTeamMode() const { return teamSelectionEnabled() ? TeamMode::Team : TeamMode::Solo; }
    static int32_t GetVenueCountIndex(int32_t gameMode, TeamMode teamMode) {
        return gameMode + (teamMode == TeamMode::Team ? 4 : 0);
    }

    nlohmann::json ToJsonForm() const override;
    static const RecordTable<TrixVenue>& Fields();

private:
    mutable std::shared_ptr<TrixVenueSettings> cachedSettings;
};

template <>
struct RecordFields<TrixOptions> {
    static const RecordTable<TrixOptions>& Get();
};

}  // namespace oudiro
