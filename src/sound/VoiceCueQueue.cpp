/*
 * Schedules cues by remembering the next free times instead of holding a list of clips. A granted
 * request books its time at once, so ask once per cue actually played. The interval check goes
 * first, because a clip it refuses should not take up a slot in the shared queue.
 */
#include "sound/VoiceCueQueue.h"

#include <algorithm>

#include "engine/Engine.h"

namespace oudiro {

namespace {
float Now() {
    return static_cast<float>(Engine::Current().GameTime());
}
}  // namespace

bool VoiceCueQueue::AudioClipIntervalTracker::ShouldPlay(const AudioClip& clip, float minIntervalDuration) {
    const float now = Now();
    auto it = soundNextPlayAt.find(&clip);
    if (it != soundNextPlayAt.end() && now < it->second) return false;
    // A 2 s clip allowed at 10 with an interval of 3 may play again at 15; a refused request
    // leaves that time unchanged.
    soundNextPlayAt[&clip] = now + clip.length + minIntervalDuration;
    return true;
}

VoiceCueQueue::VoiceCueQueue(std::size_t numPlayers) : _playerIntervalTrackers(numPlayers) {}

std::optional<float> VoiceCueQueue::GetQueueWaitDuration(
    const AudioClip& clip, std::optional<float> customTimeBetweenQueuedClipsModifier) {
    const float modifier = customTimeBetweenQueuedClipsModifier.value_or(_timeBetweenQueuedClipsModifier);
    // By default a 3 s clip takes a slot of 1.8 s, while a 1 s clip would come to -0.2 and is
    // raised to 0.2.
    const float slot = std::max(clip.length + modifier, _minTimeBetweenQueuedClips);
    return CalculateWaitDuration(nextPlayAt, slot);
}

bool VoiceCueQueue::ShouldPlayAtInterval(std::size_t playerIndex, const AudioClip& clip,
                                         float minIntervalDuration) {
    if (playerIndex >= _playerIntervalTrackers.size()) return false;
    return _playerIntervalTrackers[playerIndex].ShouldPlay(clip, minIntervalDuration);
}

std::optional<float> VoiceCueQueue::CalculateWaitDuration(float& nextPlayAt, float clipLength) {
    const float now = Now();
    if (now >= nextPlayAt) {
        nextPlayAt = now + clipLength;
        return std::nullopt;
    }
    const float wait = nextPlayAt - now;
    // If the queue is busy until 11.8, a clip with a slot of 1.8 asked for at 10.5 waits 1.3 s and
    // moves the end to 13.6.
    nextPlayAt += clipLength;
    return wait;
}

}  // namespace oudiro
