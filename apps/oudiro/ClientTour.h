#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace oudiro {

class ClientApplication;
class Engine;

// An unattended walk through the game for a machine without a person: a guest log-in, a
// single-player game and then an online match in the venue, each auto-played for its first deal
// (or to its end), a PNG of every screen on the way, then the program quits. Past `limitSeconds`
// it quits with a failure.
class ClientTour {
public:
    ClientTour(Engine& engine, ClientApplication& app, std::filesystem::path folder, std::int32_t venueID,
               bool wholeGames, float limitSeconds = 240);
    ~ClientTour();
    ClientTour(const ClientTour&) = delete;
    ClientTour& operator=(const ClientTour&) = delete;

    // Each scene change: a picture once the new screen has settled.
    void OnScene(const std::string& scene);
    int ExitCode() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace oudiro
