#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Resources.h"

namespace oudiro {

// Spaces the voice cues of one table: all seats share one queue, so cues follow each other in
// order, each starting 1.2 s before the previous one ends and never closer than 0.2 s; and each
// seat keeps a minimum interval between repeats of the same clip. Times are the engine's game
// time in seconds.
//
//   VoiceCueQueue queue(4);
//   if (queue.ShouldPlayAtInterval(seat, clip, 3)) {
//       if (auto wait = queue.GetQueueWaitDuration(clip)) Routine::GlobalDelay(*wait, play);
//       else play();
//   }
class VoiceCueQueue {
public:
    static constexpr float _minTimeBetweenQueuedClips = 0.2f;
    static constexpr float _timeBetweenQueuedClipsModifier = -1.2f;

    // When each clip may play again for one seat.
    class AudioClipIntervalTracker {
    public:
        AudioClipIntervalTracker() { soundNextPlayAt.reserve(3); }
        // False while the clip's last play plus its length and the interval has not passed;
        // otherwise the clip's next time is set and true.
        bool ShouldPlay(const AudioClip& clip, float minIntervalDuration);

    private:
        std::unordered_map<const AudioClip*, float> soundNextPlayAt;
    };

    explicit VoiceCueQueue(std::size_t numPlayers);

    // None: play now; otherwise the seconds to wait. The clip's slot is its length plus the
    // modifier (default -1.2 s), at least 0.2 s.
    std::optional<float> GetQueueWaitDuration(const AudioClip& clip,
                                              std::optional<float> customTimeBetweenQueuedClipsModifier = {});
    // False for a seat outside the table.
    bool ShouldPlayAtInterval(std::size_t playerIndex, const AudioClip& clip, float minIntervalDuration);
    // Free now: nextPlayAt becomes now + clipLength and none is returned; busy: the wait until
    // nextPlayAt, which then grows by clipLength.
    static std::optional<float> CalculateWaitDuration(float& nextPlayAt, float clipLength);

    float NextPlayAt() const { return nextPlayAt; }

private:
    float nextPlayAt = 0;
    std::vector<AudioClipIntervalTracker> _playerIntervalTrackers;
};

}  // namespace oudiro
