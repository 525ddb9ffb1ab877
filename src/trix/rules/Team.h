#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oudiro {

class LegacyPlayer;

// A team of seats with running totals (starting as [0]). The Trix rules never add to it: team
// standings come from the seats' score sheets.
class Team {
public:
    std::vector<LegacyPlayer*> playersInTeam;
    std::vector<int32_t> score;
    std::string name;

    explicit Team(std::string teamName);

    void initScore() { score = {0}; }
    // Appends the last total + scr.
    void AddToScore(int32_t scr);
    // 0 when every total has been removed.
    int32_t GetLastScore() const;
    void RemoveLastScore();
    int32_t GetNumScores() const { return static_cast<int32_t>(score.size()); }
    // -1 outside 0..count-1.
    int32_t GetScoreAtIndex(int32_t scoreIndex) const;
    bool IsPlayerInTeam(const LegacyPlayer* player) const;
};

}  // namespace oudiro
