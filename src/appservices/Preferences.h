#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "appservices/ILanguageSelection.h"
#include "appservices/Language.h"
#include "appservices/TeamMode.h"

namespace oudiro {

// The player's settings on this device, in one file "Preferences.data" in the data folder,
// enciphered (DESEncryption) with the device's unique identifier as the password, so a copied
// file reads as defaults elsewhere. Loaded on first use of Instance(); nothing is saved on its
// own: a caller that changes a field calls Save().
//
//   Preferences::Instance().sfxVolume = 0.5f;
//   Preferences::Instance().Save();
class Preferences : public ILanguageSelection {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* FileName = "Preferences.data";

    // The stored settings, written under these names in this order, then "Language".
    std::optional<std::string> cloudToken;
    int32_t lastUserID = 0;
    // Empty for a guest account.
    std::optional<std::string> lastUser;
    bool autoLogin = true;
    int32_t currentCardBack = 0;
    int32_t currentCardFront = 0;
    int32_t currentBackgroundIdentifier = 0;
    float sfxVolume = 0.35f;
    float voicesVolume = 1.0f;
    // Support ticket id -> the ticket's last-updated time when the player last read it.
    std::map<int64_t, TimePoint> ticketsLastUpdated;
    int32_t splashTrixAnnouncerAvatar = 1;
    TeamMode preferredTeamMode = TeamMode::Team;
    bool preferGoodPlusScore = false;
    std::optional<TimePoint> nextDailyRewardAvailableAt;
    std::optional<TimePoint> nextVideoRewardAvailableAt;
    bool info_teamModeShown = false;
    // The guest account's password: a random secret made on this device when the guest is first
    // needed (the backend keeps only its hash); absent until then.
    std::optional<std::string> guestSecret;

    // The singleton; the first access loads it from Path().
    static Preferences& Instance();
    static std::string Path();
    // Never fails: a missing file gives the defaults silently, an unreadable or damaged one the
    // defaults and a warning (the file stays until the next save replaces it).
    static Preferences LoadFrom(const std::string& filePath);
    // Writes this object to Path(), replacing the file as a whole. I/O failures throw.
    void Save() const;
    // With andReset and a loaded instance, first puts a default object in its place (not written);
    // then removes the file.
    static void Delete(bool andReset = true);
    // Puts a new default object in place of the singleton; writes nothing and leaves this one as it is.
    void ResetToDefaults() const;

    // The localisation package's current language: EN for "English", AR for anything else. Setting
    // it selects "Arabic" for AR and "English" otherwise.
    oudiro::Language Language() const override;
    void Language(oudiro::Language value) override;
    std::string LanguageCode() const override;
    bool isEnglish() const { return Language() == oudiro::Language::EN; }

    // The compact JSON text of the settings, and reading one back into defaults. FromJson throws
    // on malformed JSON or a wrong value type; the JSON text null gives std::nullopt. Its messages
    // never repeat the text itself.
    std::string ToJson() const;
    static std::optional<Preferences> FromJson(std::string_view json);

    // Forgets the loaded singleton and the device password, so the next use reads both anew; for
    // tests and for a process that moves to another engine. With a password given, that one is
    // used instead of the device identifier. Objects handed out before stay valid.
    static void ResetStaticState(std::optional<std::string> password = std::nullopt);

private:
    void SaveAs(const std::string& filePath) const;
    static const std::string& Password();
};

}  // namespace oudiro
