#pragma once

namespace oudiro {

// Enters the table's pieces in the type registry so templates can hold them. Called by
// RegisterAllTypes(); each half registers the pieces of its own files.
void RegisterTableTypes();
void RegisterCardTableTypes();   // card widget and pool, hand, card tweens
void RegisterBoardTableTypes();  // pile and Trix layout, seats, fan, contract choice, declarations, score pad

}  // namespace oudiro
