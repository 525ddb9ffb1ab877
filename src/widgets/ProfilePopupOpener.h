#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cards/profile/IUserProfile.h"
#include "cards/profile/RankInfo.h"

namespace oudiro {

class Clubhall;

// What an opener knew of a player when its panel was tapped, kept by value: the panel's own
// records may be gone by the time the popup fills itself.
class ProfileSnapshot final : public IUserProfile {
public:
    std::int32_t id = 0;
    std::string name;
    std::string friendlyName;
    bool guest = false;
    std::int32_t avatar = 0;
    std::optional<RankInfo> rank;
    std::int32_t xp = 0;
    std::int32_t level = 0;
    std::shared_ptr<Clubhall> clubhall;

    std::int32_t userID() const override { return id; }
    std::string userName() const override { return name; }
    std::string friendlyUserName() const override { return friendlyName; }
    bool isGuest() const override { return guest; }
    std::int32_t avatarID() const override { return avatar; }
    std::optional<RankInfo> rankInfo() const override { return rank; }

    static std::shared_ptr<ProfileSnapshot> Of(const IThinAccount& account, const IThinProfile& profile);
};

// How a player panel's tap reaches the player profile popup, which lives in the screens above
// the widgets: they install the opener once. Every opening is also noted, so a widget's test can
// follow its taps without the popup.
//
//   ProfilePopupOpener::Install([](std::shared_ptr<ProfileSnapshot> p) { ... });
class ProfilePopupOpener {
public:
    using Opener = std::function<void(std::shared_ptr<ProfileSnapshot>)>;

    static void Install(Opener opener);
    static void FetchAndShowProfile(std::shared_ptr<ProfileSnapshot> snapshot);
    static void FetchAndShowProfile(const IThinAccount& account, const IThinProfile& profile);
    // For an opener that knows only who it is.
    static void FetchAndShowProfile(std::int32_t userID, const std::string& friendlyUserName);

    static int OpenCount();
    static std::int32_t LastUserID();
    static void ResetRecord();
};

}  // namespace oudiro
