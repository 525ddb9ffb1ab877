/*
 * Loads, serves and saves one enciphered settings object. Instance() builds it on first use
 * through LoadFrom, which decrypts the file with Password() and hands the text to FromJson; Save
 * goes the other way through ToJson, encryption and a temporary file. The language is not a field
 * of the object: it is read from and written to LocalizationManager, so parsing a settings text
 * can change the interface language as well.
 */
#include "appservices/Preferences.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "appservices/DESEncryption.h"
#include "appservices/LocalizationManager.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/IsoDate.h"
#include "runtime/Paths.h"

namespace oudiro {

namespace {

using Json = nlohmann::ordered_json;

// Null until the first Instance() call, and again after ResetStaticState.
std::unique_ptr<Preferences>& Singleton() {
    static std::unique_ptr<Preferences> instance;
    return instance;
}

// Objects replaced as the singleton stay alive, so a reference taken from Instance() before a
// reset or a log-out never dangles.
std::vector<std::unique_ptr<Preferences>>& Retired() {
    static std::vector<std::unique_ptr<Preferences>> retired;
    return retired;
}

// A null next empties the slot, which makes the following Instance() call load from the file
// again.
void Replace(std::unique_ptr<Preferences> next) {
    if (Singleton()) Retired().push_back(std::move(Singleton()));
    Singleton() = std::move(next);
}

// Unset until a load or save first needs it, unless ResetStaticState supplies one.
std::optional<std::string>& CachedPassword() {
    static std::optional<std::string> password;
    return password;
}

// A float as the shortest decimal that reads back to it (0.35, not 0.3499999940395355).
double FloatForJson(float value) {
    char text[32];
    // Without a format argument to_chars writes the shortest text that reads back to the same
    // float. That fits easily in 32 characters and leaves room for the terminator strtod needs.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

// Whole numbers only, and only within range: a stored value is never cut down to fit.
int32_t ReadInt32(const Json& value) {
    constexpr auto low = std::numeric_limits<int32_t>::min();
    constexpr auto high = std::numeric_limits<int32_t>::max();
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test must come first. Otherwise a number above the signed 64-bit range would
    // wrap before its range check.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(high))
            throw std::out_of_range("Value was either too large or too small for an Int32.");
    } else if (value.is_number_integer()) {
        const auto wide = value.get<int64_t>();
        if (wide < low || wide > high)
            throw std::out_of_range("Value was either too large or too small for an Int32.");
    } else if (value.is_number_float()) {
        const auto real = value.get<double>();
        // Written as a negated range test so that NaN, which fails every comparison, is refused as
        // well. 3.0 is accepted as 3, while 3.5 throws.
        if (!(real >= low && real <= high) || real != std::trunc(real))
            throw std::invalid_argument("A number is not a valid Int32.");
        return static_cast<int32_t>(real);
    }
    return value.get<int32_t>();  // the library's own message for a value that is not a number
}

float ReadFloat(const Json& value) {
    const auto real = value.get<double>();
    // Casting a finite double beyond float's range is undefined behaviour, so a value such as 1e39
    // throws before the cast.
    if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max())
        throw std::out_of_range("Value was either too large or too small for a Single.");
    return static_cast<float>(real);
}

std::optional<std::string> ReadText(const Json& value) {
    // A stored null means the same as a missing key: the field stays unset. Other types that are
    // not strings make get throw.
    if (value.is_null()) return std::nullopt;
    return value.get<std::string>();
}

std::optional<Preferences::TimePoint> ReadDate(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return IsoDate::Parse(value.get<std::string>());
}

Json WriteText(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// A ticket's time is a date-time with its offset: universal time, written as "+00:00" rather than "Z".
std::string WriteTicketDate(Preferences::TimePoint when) {
    std::string text = IsoDate::Format(when);
    // A text ending in "05Z" becomes one ending in "05+00:00"; a text without the final Z is left
    // alone.
    if (!text.empty() && text.back() == 'Z') text.replace(text.size() - 1, 1, "+00:00");
    return text;
}
Json WriteDate(const std::optional<Preferences::TimePoint>& when) {
    return when ? Json(IsoDate::Format(*when)) : Json(nullptr);
}

// The parser's message without the piece of input it echoes, which may hold the token.
std::string WithoutEchoedInput(const std::string& message) {
    const std::string marker = "; last read: '";
    const auto at = message.find(marker);
    if (at == std::string::npos) return message;
    std::string kept = message.substr(0, at);
    // Searched from the end, because the echoed input may itself contain this phrase. For example,
    // "bad literal; last read: 'abc'; expected value" is cut to "bad literal; expected value".
    const auto expected = message.rfind("; expected ");
    if (expected != std::string::npos && expected > at) kept += message.substr(expected);
    return kept;
}

}  // namespace

Preferences& Preferences::Instance() {
    // Loading may also switch the interface language, when the file holds a "Language" key.
    if (!Singleton()) Singleton() = std::make_unique<Preferences>(LoadFrom(Path()));
    return *Singleton();
}

std::string Preferences::Path() {
    return Paths::GetFilePath(FileName);
}

const std::string& Preferences::Password() {
    auto& password = CachedPassword();
    // The engine is asked only while nothing is cached, so a password given to ResetStaticState is
    // used without consulting it.
    if (!password) password = Engine::Current().DeviceUniqueIdentifier();
    return *password;
}

void Preferences::ResetStaticState(std::optional<std::string> password) {
    Replace(nullptr);
    CachedPassword() = std::move(password);
}

Preferences Preferences::LoadFrom(const std::string& filePath) {
    std::error_code error;
    // The error_code overload does not throw; a path whose status cannot be read counts as a
    // missing file and gives defaults without a warning.
    if (!std::filesystem::exists(filePath, error)) return Preferences{};
    try {
        std::ifstream in(filePath, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A failed open would otherwise pass for an empty file, so it is turned into an error that
        // names the real cause.
        if (in.bad() || !in.is_open()) throw std::runtime_error("The file could not be read.");
        std::string json;
        if (!DESEncryption::TryDecrypt(text, Password(), json))
            throw std::runtime_error("Could not decrypt Preferences");
        auto loaded = FromJson(json);
        // The JSON text null is valid input and gives defaults with no warning.
        return loaded ? std::move(*loaded) : Preferences{};
    } catch (const std::exception& e) {
        EngineLog::Warning(std::string("Could not load Preferences. Reason: ") + e.what());
        return Preferences{};
    }
}

void Preferences::Save() const {
    SaveAs(Path());
}

void Preferences::SaveAs(const std::string& filePath) const {
    // Encryption is complete before any file is opened, so an exception from it leaves the disk
    // untouched.
    const std::string text = DESEncryption::Encrypt(ToJson(), Password());
    // Written beside the file and renamed over it, so a failed write never leaves half a file.
    const std::string temporary = filePath + ".tmp";
    {
        // The inner scope closes the stream before the rename below, which Windows can refuse
        // while the file is open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes the buffered bytes out so that the check below notices a failed write, such as
        // one on a full disk.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            // A failed clean-up is ignored so that the caller gets the write error and not this
            // one.
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("Could not write " + filePath);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, filePath, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        // Derives from std::runtime_error like the write failure above, so one handler catches
        // both.
        throw std::filesystem::filesystem_error("Could not write Preferences", filePath, error);
    }
}

void Preferences::Delete(bool andReset) {
    // With nothing loaded no object is made; the next Instance() then finds no file and starts
    // from defaults anyway.
    if (andReset && Singleton()) Replace(std::make_unique<Preferences>());
    // A file that does not exist is no error for remove, but other failures throw, after the
    // singleton has already been replaced.
    std::filesystem::remove(Path());
}

void Preferences::ResetToDefaults() const {
    // This object may be the singleton itself; Replace retires it instead of destroying it, so the
    // call is valid on Instance(). The language stays as it was.
    Replace(std::make_unique<Preferences>());
}

oudiro::Language Preferences::Language() const {
    return LocalizationManager::CurrentLanguage() == "English" ? Language::EN : Language::AR;
}

void Preferences::Language(oudiro::Language value) {
    LocalizationManager::SetCurrentLanguage(value == Language::AR ? "Arabic" : "English");
}

std::string Preferences::LanguageCode() const {
    return LocalizationManager::CurrentLanguageCode();
}

std::string Preferences::ToJson() const {
    Json tickets = Json::object();
    // JSON keys must be strings, so each id is written as decimal text, which FromJson turns back
    // into a number.
    for (const auto& [id, when] : ticketsLastUpdated) tickets[std::to_string(id)] = WriteTicketDate(when);
    // The ordered JSON type keeps the keys in the sequence listed, where the library's default
    // type would sort them.
    Json json = {
        {"cloudToken", WriteText(cloudToken)},
        {"lastUserID", lastUserID},
        {"lastUser", WriteText(lastUser)},
        {"autoLogin", autoLogin},
        {"currentCardBack", currentCardBack},
        {"currentCardFront", currentCardFront},
        {"currentBackgroundIdentifier", currentBackgroundIdentifier},
        {"sfxVolume", FloatForJson(sfxVolume)},
        {"voicesVolume", FloatForJson(voicesVolume)},
        {"ticketsLastUpdated", std::move(tickets)},
        {"splashTrixAnnouncerAvatar", splashTrixAnnouncerAvatar},
        {"preferredTeamMode", static_cast<int32_t>(preferredTeamMode)},
        {"preferGoodPlusScore", preferGoodPlusScore},
        {"nextDailyRewardAvailableAt", WriteDate(nextDailyRewardAvailableAt)},
        {"nextVideoRewardAvailableAt", WriteDate(nextVideoRewardAvailableAt)},
        {"info_teamModeShown", info_teamModeShown},
        {"guestSecret", WriteText(guestSecret)},
        {"Language", static_cast<int32_t>(Language())},
    };
    // Written only once there is one, so a file without a guest keeps its earlier form.
    if (!guestSecret) json.erase("guestSecret");
    return json.dump();
}

std::optional<Preferences> Preferences::FromJson(std::string_view text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Only the cleaned message leaves this function. Type errors thrown further down name the
        // JSON type and pass through unchanged.
        throw std::invalid_argument(WithoutEchoedInput(e.what()));
    }
    if (json.is_null()) return std::nullopt;
    if (!json.is_object()) throw std::invalid_argument("The preferences text is not a JSON object.");

    // Starts from the defaults, so a key missing from the text keeps its default. An exception
    // part-way discards this object, but a "Language" key read before it has already taken effect.
    Preferences p;
    // Keys are read in the file's order; unknown ones are ignored.
    for (const auto& [key, value] : json.items()) {
        if (key == "cloudToken")
            p.cloudToken = ReadText(value);
        else if (key == "lastUserID")
            p.lastUserID = ReadInt32(value);
        else if (key == "lastUser")
            p.lastUser = ReadText(value);
        else if (key == "autoLogin")
            p.autoLogin = value.get<bool>();
        else if (key == "currentCardBack")
            p.currentCardBack = ReadInt32(value);
        else if (key == "currentCardFront")
            p.currentCardFront = ReadInt32(value);
        else if (key == "currentBackgroundIdentifier")
            p.currentBackgroundIdentifier = ReadInt32(value);
        else if (key == "sfxVolume")
            p.sfxVolume = ReadFloat(value);
        else if (key == "voicesVolume")
            p.voicesVolume = ReadFloat(value);
        else if (key == "ticketsLastUpdated") {
            p.ticketsLastUpdated.clear();
            // Null stands for no tickets, and the loop moves on to the next key.
            if (value.is_null()) continue;
            if (!value.is_object()) throw std::invalid_argument("ticketsLastUpdated is not a JSON object.");
            for (const auto& [id, when] : value.items()) {
                int64_t ticket = 0;
                const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), ticket);
                // from_chars stops at the first character that is not a digit without reporting an
                // error, so the end must be compared too: "12x" reads 12 but is refused. An empty
                // or overflowing id fails through the error code.
                if (error != std::errc{} || end != id.data() + id.size())
                    throw std::invalid_argument("A ticket id in ticketsLastUpdated is not a whole number.");
                // Unlike the reward dates, a ticket's time may not be null: get accepts only a
                // string and throws otherwise.
                p.ticketsLastUpdated[ticket] = IsoDate::Parse(when.get<std::string>());
            }
        } else if (key == "splashTrixAnnouncerAvatar")
            p.splashTrixAnnouncerAvatar = ReadInt32(value);
        else if (key == "preferredTeamMode")
            p.preferredTeamMode = static_cast<TeamMode>(ReadInt32(value));
        else if (key == "preferGoodPlusScore")
            p.preferGoodPlusScore = value.get<bool>();
        else if (key == "nextDailyRewardAvailableAt")
            p.nextDailyRewardAvailableAt = ReadDate(value);
        else if (key == "nextVideoRewardAvailableAt")
            p.nextVideoRewardAvailableAt = ReadDate(value);
        else if (key == "info_teamModeShown")
            p.info_teamModeShown = value.get<bool>();
        else if (key == "guestSecret")
            p.guestSecret = ReadText(value);
        else if (key == "Language")
            p.Language(static_cast<oudiro::Language>(ReadInt32(value)));
    }
    return p;
}

}  // namespace oudiro
