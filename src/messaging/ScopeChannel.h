#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace oudiro {

// The 16-bit channel that every signal starts with. Scope channels are handed out by the server;
// 90 to 95 are reserved for the system signals the layer itself exchanges.
struct ScopeChannel {
    static constexpr int16_t EnterScope = 90;
    static constexpr int16_t ExitScope = 91;
    static constexpr int16_t SwitchScope = 92;
    static constexpr int16_t DisconnectMessage = 93;
    static constexpr int16_t RedirectMessage = 94;
    static constexpr int16_t Ping = 95;
    static constexpr int16_t FirstSystemChannel = 90;
    static constexpr int16_t LastSystemChannel = 95;

    int16_t _channelId = 0;

    constexpr ScopeChannel() = default;
    constexpr ScopeChannel(int16_t channelId) : _channelId(channelId) {}
    constexpr operator int16_t() const { return _channelId; }

    constexpr bool IsSystemChannel() const { return IsSystemScope(*this); }
    static constexpr bool IsSystemScope(ScopeChannel channel) {
        return channel._channelId >= FirstSystemChannel && channel._channelId <= LastSystemChannel;
    }

    constexpr bool Equals(int16_t other) const { return _channelId == other; }

    // "[Channel 12]"
    std::string ToString() const { return "[Channel " + std::to_string(_channelId) + "]"; }
};

}  // namespace oudiro

template <>
struct std::hash<oudiro::ScopeChannel> {
    size_t operator()(oudiro::ScopeChannel c) const noexcept { return std::hash<int16_t>{}(c._channelId); }
};
