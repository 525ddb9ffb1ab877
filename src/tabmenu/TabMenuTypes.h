#pragma once

namespace oudiro {

// Enters the tab menu's types, with their authored fields, in the type registry.
void RegisterTabMenuTypes();

// Each page family enters its own types; called by RegisterTabMenuTypes().
void RegisterVenuesPageTypes();
void RegisterLobbyTypes();
void RegisterMissionSetTypes();

}  // namespace oudiro
