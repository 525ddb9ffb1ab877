#pragma once

#include <atomic>
#include <cstdint>

namespace oudiro {

// Unicode bidirectional classes (UAX #9) of one UTF-16 unit.
enum class BidiClass : uint8_t {
    L,
    R,
    AL,
    EN,
    ES,
    ET,
    AN,
    CS,
    NSM,
    BN,
    B,
    S,
    WS,
    ON,
    LRE,
    LRO,
    RLE,
    RLO,
    PDF,
    LRI,
    RLI,
    FSI,
    PDI,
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
    static BidiClass GetBidiClass(char16_t c) { return BidiClassOf(Units()[c]); }
    // The bidi mirroring glyph; a character without a mirror maps to itself.
    static char16_t GetMirror(char16_t c) { return (Units()[c] & kHasMirror) != 0 ? MirrorOf(c) : c; }
    // The Unicode paired-bracket type, with "<" as an opening and ">" as a closing bracket.
    static BracketType GetBracketType(char16_t c) { return BracketTypeOf(Units()[c]); }
    // Unlisted non-spacing marks, enclosing marks and format characters are T, others U.
    static JoiningType GetJoiningType(char16_t c) { return JoiningTypeOf(Units()[c]); }
    // The Arabic presentation form of a letter, or the character itself when it has none.
    static char16_t GetPresentationForm(char16_t c, LetterForm form) {
        return PresentationFormIn(FormTable(), c, form);
    }

    // A loop over many units reads the tables once and each unit's entry once:
    //   const uint16_t* entries = CharacterData::Entries();
    //   if (CharacterData::BidiClassOf(entries[c]) == BidiClass::L) ...
    static const uint16_t* Entries() { return Units(); }
    static BidiClass BidiClassOf(uint16_t entry) { return static_cast<BidiClass>(entry & 0x1F); }
    static BracketType BracketTypeOf(uint16_t entry) { return static_cast<BracketType>((entry >> 5) & 0x3); }
    static JoiningType JoiningTypeOf(uint16_t entry) { return static_cast<JoiningType>((entry >> 7) & 0x7); }
    static const char16_t* PresentationForms() { return FormTable(); }
    static char16_t PresentationFormIn(const char16_t* forms, char16_t c, LetterForm form) {
        if (c < kFormBase || c >= kFormBase + kFormCount) return c;
        const char16_t shaped = forms[(c - kFormBase) * 4 + static_cast<int>(form)];
        return shaped == 0 ? c : shaped;
    }

    // Set in a unit's entry when it has a mirror in the Basic Multilingual Plane, so that the many
    // characters without one cost no ICU call.
    static constexpr uint16_t kHasMirror = 1 << 10;
    // The letters that have presentation forms: U+0600..U+06FF.
    static constexpr char16_t kFormBase = 0x0600;
    static constexpr int kFormCount = 0x100;

private:
    // One packed entry per UTF-16 unit: bidi class (bits 0-4), bracket type (5-6), joining type (7-9),
    // and kHasMirror. The lookups sit on the processor's hot path, so the loaded tables are read
    // through pointers rather than guarded local statics.
    static const uint16_t* Units() {
        const uint16_t* table = unitTable.load(std::memory_order_acquire);
        return table != nullptr ? table : LoadUnits();
    }
    static const uint16_t* LoadUnits();
    static char16_t MirrorOf(char16_t c);

    // Presentation forms of the letters U+0600..U+06FF, four per letter in LetterForm order; 0 means
    // "no such form".
    static const char16_t* FormTable() {
        const char16_t* table = formTable.load(std::memory_order_acquire);
        return table != nullptr ? table : LoadForms();
    }
    static const char16_t* LoadForms();

    static std::atomic<const uint16_t*> unitTable;
    static std::atomic<const char16_t*> formTable;
};

}  // namespace oudiro
