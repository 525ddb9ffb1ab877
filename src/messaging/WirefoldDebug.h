#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace oudiro {

// The messaging layer's log over the engine's log stream. Lines with a category read "[category] text";
// the plain forms use the category "Wirefold".
class WirefoldDebug {
public:
    // The layer's own levels, written at the engine's normal, warning and error kinds.
    enum class LogType : int32_t { Info = 0, Warning = 1, Error = 2 };

    static constexpr std::string_view DefaultCategory = "Wirefold";

    // When set, the transport servers log "Failed to remove peer {0}" for a close of an unknown connection.
    static inline bool logFailedPeerRemovals = true;

    static void LogRaw(const std::string& str, LogType logType);
    static void Log(std::string_view category, std::string_view str, LogType logType = LogType::Info);
    static void Log(std::string_view str);
    static void LogWarning(std::string_view str);
    static void LogWarning(std::string_view category, std::string_view str);
    static void LogError(std::string_view str);
    static void LogError(std::string_view category, std::string_view str);
    // Passes the error itself to the engine's log (its kind Exception).
    static void LogException(const std::exception& exception);
    static void LogException(std::exception_ptr exception);

    // messageType: the name of the transport's message kind.
    static void LogUnconnectedMessage(std::string_view remoteEndPoint, std::string_view messageType);
    // socketError: the name of the socket error.
    static void LogNetworkError(std::string_view endPoint, std::string_view socketError);

    // While one lives, the layer's warning, error and exception lines are counted, and swallowed
    // instead of written when it mutes them. The servers meter each peer's signals with one, so that
    // a peer's bad signals cannot fill the log.
    class ProblemLineMeter {
    public:
        explicit ProblemLineMeter(bool mute);
        ~ProblemLineMeter();
        ProblemLineMeter(const ProblemLineMeter&) = delete;
        ProblemLineMeter& operator=(const ProblemLineMeter&) = delete;
        // Problem lines so far, written or swallowed.
        int Lines() const { return lines; }

    private:
        friend class WirefoldDebug;
        ProblemLineMeter* outer;
        bool mute;
        int lines = 0;
    };

private:
    // True when the problem line about to be written is swallowed.
    static bool CountProblemLine();
    static inline ProblemLineMeter* meter = nullptr;
};

}  // namespace oudiro
