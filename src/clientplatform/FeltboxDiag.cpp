/*
 * Keeps a binary diagnostics log in the data folder and masks likely credentials in the API and
 * log text it stores. Initialize rotates a large file, opens the writer, records the session start
 * and hooks the engine log and the popups; from then on the Write methods append records, and
 * CloseWriter ends it. Apart from session records, a record is a type byte, the seconds since
 * startup as a float, a sub-type byte and an optional payload. No record length is stored, so a
 * reader must know each payload, and changing one changes the format. All methods share one
 * DiagState and write nothing while its file is closed.
 */
#include "clientplatform/FeltboxDiag.h"

#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "encoding/DateTime.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "runtime/Log.h"
#include "runtime/Routine.h"
#include "views/Popup.h"

namespace oudiro {

namespace {

namespace fs = std::filesystem;

struct DiagState {
    std::ofstream writer;
    std::string appVersion;
    bool hasVersion = false;
    EventSubscription logHook, popupShownHook, popupClosedHook;
};

// Built on first use and shared by the whole process, so no start-up order between source files
// matters.
DiagState& State() {
    static DiagState state;
    return state;
}

bool IsOpen() {
    return State().writer.is_open();
}

std::string DataFolder() {
    if (Engine* engine = Engine::TryCurrent()) return engine->PersistentDataPath();
    return Engine::DefaultDataFolder().string();
}

void OpenForAppending() {
    auto& s = State();
    s.writer.open(FeltboxDiag::GetDiagFilePath(false), std::ios::binary | std::ios::app);
    if (!s.writer.is_open()) EngineLog::Warning("The diagnostics log could not be opened.");
}

float SecondsSinceStartup() {
    if (Engine* engine = Engine::TryCurrent()) return static_cast<float>(engine->RealTimeSinceStartup());
    return 0;
}

template <std::size_t N>
void WriteRaw(const std::array<std::uint8_t, N>& bytes) {
    State().writer.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(N));
}

template <class T>
void WriteLittleEndian(T value) {
    using U = std::make_unsigned_t<T>;
    // Shifting the unsigned form brings in zeros and makes the byte order independent of the
    // machine: the int32 -2 is written as FE FF FF FF.
    U bits = static_cast<U>(value);
    std::array<std::uint8_t, sizeof(T)> bytes{};
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    WriteRaw(bytes);
}

// Nothing means the file could not be opened; an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Only the text is lowered, so word must be given in lower case.
bool EqualsIgnoreCase(const std::string& text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

bool IsValueEnd(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == ',' || c == '&' ||
           c == '}' || c == ']' || c == ';' || c == ')';
}

}  // namespace

// Copies the text and puts *** in place of values that follow a credential name, and of long runs
// of letters and digits. For "authorization: Bearer abc" the name ends at 13, the separators run
// to 15, the scheme word moves sep to 22, and the value "abc" is masked: "authorization: Bearer
// ***".
std::string ScrubSecrets(const std::string& text) {
    static constexpr std::array<std::string_view, 10> names{
        "authorization", "password",  "passwd",     "secret", "api_key",
        "apikey",        "authtoken", "auth_token", "token",  "payload"};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::string_view matched;
        // A name may start the text, follow a non-word character or follow an underscore, so
        // "access_token" is caught through "token".
        if (i == 0 || !IsWordChar(text[i - 1]) || text[i - 1] == '_') {
            for (auto name : names)
                if (EqualsIgnoreCase(text, i, name)) {
                    matched = name;
                    break;
                }
        }
        if (matched.empty()) {
            // A long run of letters and digits reads as a credential on its own.
            std::size_t run = i;
            while (run < text.size() && std::isalnum(static_cast<unsigned char>(text[run]))) ++run;
            if (run - i >= 32 && (i == 0 || !IsWordChar(text[i - 1]))) {
                out += "***";
                i = run;
                continue;
            }
            // The run is copied whole, so the search does not resume in the middle of a word.
            if (run > i) {
                out.append(text, i, run - i);
                i = run;
            } else {
                out += text[i++];
            }
            continue;
        }
        std::size_t at = i + matched.size();
        // The rest of the word belongs to the name ("tokens", "password2").
        while (at < text.size() && IsWordChar(text[at])) ++at;
        out.append(text, i, at - i);
        std::size_t sep = at;
        // Set when a real separator or a scheme word stands before the value, not for blanks
        // alone.
        bool marked = false;
        while (sep < text.size() && (text[sep] == ' ' || text[sep] == ':' || text[sep] == '=' ||
                                     text[sep] == '"' || text[sep] == '\'' || text[sep] == '\t')) {
            if (text[sep] != ' ' && text[sep] != '\t') marked = true;
            ++sep;
        }
        // A scheme word before the credential ("token abc", "Bearer abc").
        for (std::string_view scheme :
             {std::string_view("token "), std::string_view("bearer "), std::string_view("basic ")})
            if (EqualsIgnoreCase(text, sep, scheme)) {
                sep += scheme.size();
                marked = true;
            }
        std::size_t end = sep;
        while (end < text.size() && !IsValueEnd(text[end])) ++end;
        // Without a mark only a value of 16 or more characters is masked. So "token expired" stays
        // readable, while "token=abc" becomes "token=***".
        if (end > sep && (marked || end - sep >= 16)) {
            out.append(text, at, sep - at);
            out += "***";
            i = end;
        } else {
            // Goes on right after the name, so the text behind it is still searched for other
            // names and long runs.
            i = at;
        }
    }
    return out;
}

void FeltboxDiag::Initialize(const std::string& appVersion) {
    auto& s = State();
    s.appVersion = appVersion;
    s.hasVersion = !appVersion.empty();
    // Closed before the rotation, so buffered bytes reach the file and it is not held open while
    // being renamed.
    if (s.writer.is_open()) s.writer.close();

    const std::string current = GetDiagFilePath(false);
    const std::string old = GetDiagFilePath(true);
    std::error_code ec;
    // On failure file_size returns the largest possible value, which would pass the comparison;
    // !ec stops that from causing a rotation.
    if (fs::exists(current, ec) && fs::file_size(current, ec) > maxFileLength && !ec) {
        fs::remove(old, ec);
        fs::rename(current, old, ec);
        // After a failed rename the file is still at its old path, and the new session is simply
        // appended to it.
        if (ec) EngineLog::Warning("The diagnostics log could not be rotated.");
    }
    OpenForAppending();
    WriteSessionEvent(SessionEvent::Started);

    // The old hooks are removed first, so calling Initialize again does not record each message
    // and popup twice.
    s.logHook.Remove();
    s.popupShownHook.Remove();
    s.popupClosedHook.Remove();
    s.logHook = Log::AddOnLogCallback([](const std::string& message, const std::string& stackTrace,
                                         LogType type) { OnLogReceived(message, stackTrace, type); });
    s.popupShownHook = Loomwork::Popup::OnPopupViewWillShow().Add(
        [](const std::string& name) { WritePopupEventShown(name); });
    s.popupClosedHook = Loomwork::Popup::OnPopupViewWillHide().Add([] { WritePopupEventClosed(); });
}

bool FeltboxDiag::CanWrite() {
    return IsOpen();
}

std::string FeltboxDiag::GetDiagFilePath(bool old) {
    std::string path = (fs::path(DataFolder()) / fileName).string();
    if (old) path += ".old";
    return path;
}

// The writer is closed for the read so that all buffered bytes are included, then reopened for
// appending if it was open. A short current log gets the rotated one put in front, which keeps the
// records in time order. When the current file cannot be read the result is nothing, even if a
// rotated one exists.
std::optional<std::vector<std::uint8_t>> FeltboxDiag::GetDiagFile() {
    auto& s = State();
    const bool wasOpen = s.writer.is_open();
    if (wasOpen) s.writer.close();
    std::optional<std::vector<std::uint8_t>> result = ReadAll(GetDiagFilePath(false));
    if (result && result->size() < exportWithOldBelow) {
        if (auto old = ReadAll(GetDiagFilePath(true))) {
            old->insert(old->end(), result->begin(), result->end());
            result = std::move(old);
        }
    }
    if (wasOpen) OpenForAppending();
    return result;
}

// The hooks go first, so no log message or popup arrives for a closed writer. Nothing is written
// about the end of the session here.
void FeltboxDiag::CloseWriter() {
    auto& s = State();
    s.logHook.Remove();
    s.popupShownHook.Remove();
    s.popupClosedHook.Remove();
    if (s.writer.is_open()) s.writer.close();
}

void FeltboxDiag::WriteSessionEvent(SessionEvent sessionEvent) {
    if (!IsOpen()) return;
    const auto& s = State();
    WriteByte(static_cast<std::uint8_t>(DiagType::Session));
    // Only the start carries the format version and the app version, with "0.00" standing in for
    // an empty one. The UTC time and the event byte follow in both cases, without the seconds
    // since startup that other records have.
    if (sessionEvent == SessionEvent::Started) {
        WriteInt32(diagVersion);
        WriteString(s.hasVersion ? s.appVersion : std::string("0.00"));
    }
    DateTime now = DateTime::UtcNow();
    now.kind = DateTimeKind::Utc;
    WriteInt64(now.ToBinary());
    WriteByte(static_cast<std::uint8_t>(sessionEvent));
    Flush();
}

// Writes the common head of a record and flushes it, so the event is on file even if the program
// stops before the payload. Callers with a payload append it straight afterwards and flush again.
void FeltboxDiag::WriteEvent(DiagType mainType, std::uint8_t subType) {
    if (!IsOpen()) return;
    WriteByte(static_cast<std::uint8_t>(mainType));
    WriteFloat(SecondsSinceStartup());
    WriteByte(subType);
    Flush();
}

// The user ID and then the name follow the head; a reader depends on this order.
void FeltboxDiag::WriteLoggedInEvent(std::int32_t userID, const std::string& userName) {
    if (!IsOpen()) return;
    WriteEvent(DiagType::Account, static_cast<std::uint8_t>(AccountEvent::LogIn));
    WriteInt32(userID);
    WriteString(userName);
    Flush();
}

void FeltboxDiag::WriteLoggedOutEvent() {
    WriteEvent(DiagType::Account, static_cast<std::uint8_t>(AccountEvent::LogOut));
}

void FeltboxDiag::WriteNavigationEvent(NavigationEvent navigationEvent) {
    WriteEvent(DiagType::Navigation, static_cast<std::uint8_t>(navigationEvent));
}

void FeltboxDiag::WriteGameEventStarted(GameEvent gameEvent) {
    WriteEvent(DiagType::Game, static_cast<std::uint8_t>(gameEvent));
}

void FeltboxDiag::WriteSingleGameEventStarted(GameEvent gameEvent, std::int32_t seed) {
    if (!IsOpen()) return;
    WriteEvent(DiagType::Game, static_cast<std::uint8_t>(gameEvent));
    WriteInt32(seed);
    Flush();
}

void FeltboxDiag::WriteGameEventFinished(bool won) {
    if (!IsOpen()) return;
    WriteEvent(DiagType::Game, static_cast<std::uint8_t>(GameEvent::Finished));
    WriteBool(won);
    Flush();
}

void FeltboxDiag::WriteGameEventExited() {
    WriteEvent(DiagType::Game, static_cast<std::uint8_t>(GameEvent::Exited));
}

void FeltboxDiag::WriteNetworkEvent(NetworkEvent networkEvent, std::uint8_t extraByte) {
    if (!IsOpen()) return;
    WriteEvent(DiagType::Network, static_cast<std::uint8_t>(networkEvent));
    // 255 means there is no extra byte, so that value itself cannot be recorded.
    if (extraByte != 255) {
        WriteByte(extraByte);
        Flush();
    }
}

void FeltboxDiag::WriteAdsEvent(AdsEvent adsEvent) {
    // The open check and the time stamp belong to the moment this runs, not to the moment
    // WriteAdsEvent is called.
    auto write = [adsEvent] { WriteEvent(DiagType::Ads, static_cast<std::uint8_t>(adsEvent)); };
    if (Engine::TryCurrent()) {
        Routine::GlobalInstance().CallImmediately(write);
    } else {
        write();
    }
}

void FeltboxDiag::WriteAPIEvent(APIEvent apiEvent, const std::string& url, std::int32_t statusCode,
                                const std::string& extraData) {
    if (!IsOpen()) return;
    WriteEvent(DiagType::Api, static_cast<std::uint8_t>(apiEvent));
    // Addresses and extra data can carry credentials, so both are masked before they reach the
    // file.
    WriteString(ScrubSecrets(url));
    WriteInt32(statusCode);
    WriteString(ScrubSecrets(extraData));
    Flush();
}

void FeltboxDiag::WritePopupEventShown(const std::string& popupName) {
    if (!IsOpen()) return;
    WriteEvent(DiagType::Popup, static_cast<std::uint8_t>(PopupEvent::Shown));
    WriteString(popupName);
    Flush();
}

void FeltboxDiag::WritePopupEventClosed() {
    WriteEvent(DiagType::Popup, static_cast<std::uint8_t>(PopupEvent::Closed));
}

void FeltboxDiag::OnLogReceived(const std::string& message, const std::string& stackTrace, LogType type) {
    if (!IsOpen()) return;
    if (!EnableVerboseLogging && type != LogType::Error && type != LogType::Exception) return;
    // Sub-type 0 is an error and 1 is anything else. With verbose logging on, that includes
    // ordinary messages as well as exceptions.
    WriteEvent(DiagType::Error, type == LogType::Error ? 0 : 1);
    WriteString(ScrubSecrets(message));
    WriteString(ScrubSecrets(stackTrace));
    Flush();
}

void FeltboxDiag::WriteByte(std::uint8_t value) {
    if (IsOpen()) State().writer.put(static_cast<char>(value));
}

void FeltboxDiag::WriteBool(bool value) {
    WriteByte(value ? 1 : 0);
}

void FeltboxDiag::WriteInt32(std::int32_t value) {
    if (IsOpen()) WriteLittleEndian(value);
}

void FeltboxDiag::WriteInt64(std::int64_t value) {
    if (IsOpen()) WriteLittleEndian(value);
}

void FeltboxDiag::WriteFloat(float value) {
    // The bits of the float are written as an integer, because the byte helper shifts and needs an
    // integral type.
    if (IsOpen()) WriteLittleEndian(std::bit_cast<std::uint32_t>(value));
}

// The prefix counts bytes, not characters, so a reader can skip the text without decoding it.
void FeltboxDiag::WriteString(const std::string& value) {
    if (!IsOpen()) return;
    const auto length = EncodeLength(static_cast<std::uint32_t>(value.size()));
    State().writer.write(reinterpret_cast<const char*>(length.data()),
                         static_cast<std::streamsize>(length.size()));
    State().writer.write(value.data(), static_cast<std::streamsize>(value.size()));
}

void FeltboxDiag::Flush() {
    if (IsOpen()) State().writer.flush();
}

// Writes seven bits a byte, lowest group first, with the top bit set while more follow. 300 is 2 *
// 128 + 44, so it becomes AC 02. The do loop gives length 0 its one byte, and the largest 32-bit
// length takes five.
std::vector<std::uint8_t> FeltboxDiag::EncodeLength(std::uint32_t length) {
    std::vector<std::uint8_t> out;
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        if (length) group |= 0x80;
        out.push_back(group);
    } while (length);
    return out;
}

void TrixDiag::WriteGameEventFinished(std::int32_t finishPlace) {
    if (!CanWrite()) return;
    WriteEvent(DiagType::Game, static_cast<std::uint8_t>(GameEvent::Finished));
    // The head is the same as in FeltboxDiag::WriteGameEventFinished, but the byte after it holds
    // the finishing place and not 0 or 1. The place is narrowed to one byte, so only 0 to 255 is
    // kept exactly.
    WriteByte(static_cast<std::uint8_t>(finishPlace));
    Flush();
}

}  // namespace oudiro
