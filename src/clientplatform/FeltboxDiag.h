#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/LogType.h"

namespace oudiro {

enum class DiagType : std::uint8_t {
    Session = 0,
    Account = 1,
    Navigation = 2,
    Game = 3,
    Network = 4,
    Api = 5,
    Ads = 6,
    Error = 7,
    Popup = 8
};
enum class SessionEvent : std::uint8_t { Started = 0, Backgrounded = 1, Returned = 2 };
enum class AccountEvent : std::uint8_t { LogIn = 0, LogOut = 1 };
enum class NavigationEvent : std::uint8_t { Login = 0, MainMenu = 1, MainMenuOffline = 2, Game = 3 };
enum class GameEvent : std::uint8_t {
    Tutorial = 0,
    SingleNew = 1,
    SingleContinue = 2,
    Multi = 3,
    Exited = 4,
    Finished = 5
};
enum class NetworkEvent : std::uint8_t {
    ConnectedGameServer = 0,
    DisconnectedGameServer = 1,
    ConnectedChatServer = 2,
    DisconnectedChatServer = 3,
    SwitchScope = 4,
    EnterScope = 5
};
enum class APIEvent : std::uint8_t { Null = 0, Failed = 1 };
enum class AdsEvent : std::uint8_t {
    Loaded = 0,
    FailedToLoad = 1,
    Shown = 2,
    Finished = 3,
    Canceled = 4,
    RequestedVideoAd = 5,
    RequestedNonSkippable = 6,
    FailedToShow = 7
};
enum class PopupEvent : std::uint8_t { Shown = 0, Closed = 1 };

// The device's binary trail of what happened ("diag.data" in the persistent data folder), attached
// to support tickets. A plain sequence of little-endian records without a file header: a session
// record (type 0, UTC date in the 64-bit binary form) or an event record (type, float seconds since
// start-up, sub type, payload). Rotated to "diag.data.old" at start-up once above 0x4FFFFF bytes.
// Every record is flushed as soon as it is complete. While the file is closed (before Initialize,
// after CloseWriter) every writer does nothing. Texts that reach the file pass through the secret
// scrubber, so a token or password quoted in a log message is masked.
//
//   FeltboxDiag::Initialize("1.4.2");
//   FeltboxDiag::WriteNetworkEvent(NetworkEvent::ConnectedGameServer, 255);
class FeltboxDiag {
public:
    static constexpr const char* fileName = "diag.data";
    static constexpr std::int32_t diagVersion = 2;
    // Rotation happens when the current file is longer than this.
    static constexpr std::uint64_t maxFileLength = 0x4FFFFF;
    // A current file shorter than this is exported together with the old one.
    static constexpr std::uint64_t exportWithOldBelow = 0x100000;

    // Every log message is recorded while set, not only errors and exceptions.
    static inline bool EnableVerboseLogging = false;

    static void Initialize(const std::string& appVersion);
    static bool CanWrite();
    static std::string GetDiagFilePath(bool old);
    // The old log followed by the current one when the current is below 0x100000 bytes, else the
    // current alone; nothing when there is no current file. The writer is closed for the read and
    // reopened for appending afterwards (unless it was closed before).
    static std::optional<std::vector<std::uint8_t>> GetDiagFile();
    // Unhooks the log and popup handlers and closes the file.
    static void CloseWriter();

    static void WriteSessionEvent(SessionEvent sessionEvent);
    static void WriteEvent(DiagType mainType, std::uint8_t subType);
    static void WriteLoggedInEvent(std::int32_t userID, const std::string& userName);
    static void WriteLoggedOutEvent();
    static void WriteNavigationEvent(NavigationEvent navigationEvent);
    static void WriteGameEventStarted(GameEvent gameEvent);
    static void WriteSingleGameEventStarted(GameEvent gameEvent, std::int32_t seed);
    static void WriteGameEventFinished(bool won);
    static void WriteGameEventExited();
    // The extra byte is left out when it is 255.
    static void WriteNetworkEvent(NetworkEvent networkEvent, std::uint8_t extraByte);
    // Written on the next frame, on the main thread, whichever thread reports it.
    static void WriteAdsEvent(AdsEvent adsEvent);
    static void WriteAPIEvent(APIEvent apiEvent, const std::string& url, std::int32_t statusCode,
                              const std::string& extraData);
    static void WritePopupEventShown(const std::string& popupName);
    static void WritePopupEventClosed();
    static void OnLogReceived(const std::string& message, const std::string& stackTrace, LogType type);

    // The encodings, public for the Trix writer and for tests.
    static void WriteByte(std::uint8_t value);
    static void WriteBool(bool value);
    static void WriteInt32(std::int32_t value);
    static void WriteInt64(std::int64_t value);
    static void WriteFloat(float value);
    // The UTF-8 byte count in the 7-bit variable-length form, then the bytes.
    static void WriteString(const std::string& value);
    static void Flush();
    // The 7-bit variable-length form of a count.
    static std::vector<std::uint8_t> EncodeLength(std::uint32_t length);

protected:
    FeltboxDiag() = default;
};

// The Trix game's diagnostics: the finish of a game with the local player's place as one byte.
class TrixDiag : public FeltboxDiag {
public:
    static void WriteGameEventFinished(std::int32_t finishPlace);
};

// Masks the value after a secret's name ("token", "password", "authorization", "secret", "key",
// "payload" and the like) and a 40-hex-digit or longer run, so that a message quoting a
// credential can be kept without it.
std::string ScrubSecrets(const std::string& text);

}  // namespace oudiro
