#pragma once

namespace oudiro {

// The welcome pages' Apple button: verbose diagnostics from now on, the sign-in request and its
// outcome logged; nothing turns a credential into a log-in.
void StartAppleSignIn();

}  // namespace oudiro
