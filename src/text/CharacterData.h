#pragma once

#include <cstdint>

namespace oudiro {

// Unicode bidirectional classes (UAX #9) of one UTF-16 unit.
enum class BidiClass : uint8_t {
  L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON,
  LRE, LRO, RLE, RLO, PDF, LRI, RLI, FSI, PDI,
};

enum class BracketType : uint8_t { None, Open, Close };

// Arabic joining types: U non-joining, C join-causing, D dual, L left, R right, T transparent.
enum class JoiningType : uint8_t { U, C, D, L, R, T };

enum class LetterForm : uint8_t { Initial, Medial, Final, Isolated };

// Character data the text processor needs, per UTF-16 unit (a surrogate is classified on its own).
// Everything comes from ICU: the bidi class, bracket type and joining type are read once into a
// table covering every unit; the presentation forms are derived from ICU's compatibility
// decompositions of the Arabic presentation-form blocks (<initial>, <medial>, <final>, <isolated>).
//   CharacterData::GetBidiClass(u'a') == BidiClass::L
class CharacterData {
 public:
  static BidiClass GetBidiClass(char16_t c);
  // The bidi mirroring glyph; a character without a mirror maps to itself.
  static char16_t GetMirror(char16_t c);
  // The Unicode paired-bracket type, with "<" as an opening and ">" as a closing bracket.
  static BracketType GetBracketType(char16_t c);
  // Unlisted non-spacing marks, enclosing marks and format characters are T, others U.
  static JoiningType GetJoiningType(char16_t c);
  // The Arabic presentation form of a letter, or the character itself when it has none.
  static char16_t GetPresentationForm(char16_t c, LetterForm form);
};

}  // namespace oudiro
