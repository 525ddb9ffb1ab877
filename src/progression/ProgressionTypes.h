#pragma once

namespace oudiro {

// Enters the season and leaderboard screens, with their authored fields, in the type registry
// (after the view, widget and client types).
void RegisterProgressionTypes();

}  // namespace oudiro
