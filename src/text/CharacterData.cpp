/*
 * Builds two lookup tables from ICU data, one packed entry per UTF-16 unit and one set of Arabic
 * presentation forms, which the header's inline accessors read. Each table is made the first time
 * an accessor finds its pointer null, and the pointer is published only once the table is full.
 * Later lookups then go straight to the array. Mirror characters are not stored: an entry only
 * flags that one exists, and the character itself is asked of ICU.
 */
#include "text/CharacterData.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <array>

namespace oudiro {

namespace {

// The classes are mapped by name because the two enums number them differently: a European number
// is 2 in ICU and 3 in BidiClass. The results run from 0 to 22 and so fit the five bits an entry
// gives them.
BidiClass FromIcu(UCharDirection d) {
    switch (d) {
        case U_LEFT_TO_RIGHT:
            return BidiClass::L;
        case U_RIGHT_TO_LEFT:
            return BidiClass::R;
        case U_RIGHT_TO_LEFT_ARABIC:
            return BidiClass::AL;
        case U_EUROPEAN_NUMBER:
            return BidiClass::EN;
        case U_EUROPEAN_NUMBER_SEPARATOR:
            return BidiClass::ES;
        case U_EUROPEAN_NUMBER_TERMINATOR:
            return BidiClass::ET;
        case U_ARABIC_NUMBER:
            return BidiClass::AN;
        case U_COMMON_NUMBER_SEPARATOR:
            return BidiClass::CS;
        case U_DIR_NON_SPACING_MARK:
            return BidiClass::NSM;
        case U_BOUNDARY_NEUTRAL:
            return BidiClass::BN;
        case U_BLOCK_SEPARATOR:
            return BidiClass::B;
        case U_SEGMENT_SEPARATOR:
            return BidiClass::S;
        case U_WHITE_SPACE_NEUTRAL:
            return BidiClass::WS;
        case U_OTHER_NEUTRAL:
            return BidiClass::ON;
        case U_LEFT_TO_RIGHT_EMBEDDING:
            return BidiClass::LRE;
        case U_LEFT_TO_RIGHT_OVERRIDE:
            return BidiClass::LRO;
        case U_RIGHT_TO_LEFT_EMBEDDING:
            return BidiClass::RLE;
        case U_RIGHT_TO_LEFT_OVERRIDE:
            return BidiClass::RLO;
        case U_POP_DIRECTIONAL_FORMAT:
            return BidiClass::PDF;
        case U_LEFT_TO_RIGHT_ISOLATE:
            return BidiClass::LRI;
        case U_RIGHT_TO_LEFT_ISOLATE:
            return BidiClass::RLI;
        case U_FIRST_STRONG_ISOLATE:
            return BidiClass::FSI;
        case U_POP_DIRECTIONAL_ISOLATE:
            return BidiClass::PDI;
        default:
            return BidiClass::ON;
    }
}

JoiningType JoiningFromIcu(int32_t jt) {
    switch (jt) {
        case U_JT_JOIN_CAUSING:
            return JoiningType::C;
        case U_JT_DUAL_JOINING:
            return JoiningType::D;
        case U_JT_LEFT_JOINING:
            return JoiningType::L;
        case U_JT_RIGHT_JOINING:
            return JoiningType::R;
        case U_JT_TRANSPARENT:
            return JoiningType::T;
        default:
            return JoiningType::U;
    }
}

// Holds 65536 entries of two bytes, 128 KiB, indexed directly by the unit, so a lookup needs no
// range check.
struct UnitTable {
    std::array<uint16_t, 0x10000> entries{};

    UnitTable() {
        // The counter is wider than 16 bits because a char16_t would wrap to 0 and never reach the
        // limit.
        for (uint32_t c = 0; c < 0x10000; ++c) {
            auto cp = static_cast<UChar32>(c);
            auto bidi = static_cast<uint16_t>(FromIcu(u_charDirection(cp)));
            BracketType bracket = BracketType::None;
            switch (u_getIntPropertyValue(cp, UCHAR_BIDI_PAIRED_BRACKET_TYPE)) {
                case U_BPT_OPEN:
                    bracket = BracketType::Open;
                    break;
                case U_BPT_CLOSE:
                    bracket = BracketType::Close;
                    break;
                default:
                    break;
            }
            // Unicode does not list these two signs as paired brackets, so they are set after the
            // switch, which leaves them at None.
            if (c == u'<') bracket = BracketType::Open;
            if (c == u'>') bracket = BracketType::Close;
            // ICU's joining type already makes unlisted Mn, Me and Cf transparent and other unlisted
            // characters non-joining, as the Arabic shaping data prescribes.
            JoiningType joining = JoiningFromIcu(u_getIntPropertyValue(cp, UCHAR_JOINING_TYPE));
            const UChar32 mirror = u_charMirror(cp);
            // A character that mirrors to itself gets no flag, nor does one whose mirror would not
            // fit in a single unit.
            const uint16_t hasMirror = mirror != cp && mirror <= 0xFFFF ? CharacterData::kHasMirror : 0;
            // The shifts must match the masks in BracketTypeOf and JoiningTypeOf. For "(" the
            // class ON is 13, Open adds 1 << 5 = 32 and the mirror flag 1024, giving 1069.
            entries[c] = static_cast<uint16_t>(bidi | (static_cast<uint16_t>(bracket) << 5) |
                                               (static_cast<uint16_t>(joining) << 7) | hasMirror);
        }
    }
};

// Presentation forms of the letters U+0600..U+06FF (every single-letter form in the presentation
// blocks decomposes to a letter of that block). 0 means "no such form".
constexpr char16_t kFormBase = CharacterData::kFormBase;

// Inverts ICU's decompositions: U+FE91 decomposes to an initial U+0628, so it is stored in row
// 0x28 at the Initial column.
struct Forms {
    std::array<std::array<char16_t, 4>, CharacterData::kFormCount> forms{};

    Forms() {
        UErrorCode error = U_ZERO_ERROR;
        const UNormalizer2* nfkc = unorm2_getNFKCInstance(&error);
        // Without the normalizer the table stays all zero, and PresentationFormIn then returns
        // every letter unchanged.
        if (U_FAILURE(error) || nfkc == nullptr) return;
        auto scan = [&](UChar32 first, UChar32 last) {
            for (UChar32 c = first; c <= last; ++c) {
                int form;
                switch (u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE)) {
                    case U_DT_INITIAL:
                        form = static_cast<int>(LetterForm::Initial);
                        break;
                    case U_DT_MEDIAL:
                        form = static_cast<int>(LetterForm::Medial);
                        break;
                    case U_DT_FINAL:
                        form = static_cast<int>(LetterForm::Final);
                        break;
                    case U_DT_ISOLATED:
                        form = static_cast<int>(LetterForm::Isolated);
                        break;
                    default:
                        // Continues the for loop, so form is set whenever the code below the
                        // switch is reached.
                        continue;
                }
                UChar decomposition[4];
                // The error code starts afresh for each character, because ICU calls do nothing
                // once it holds a failure. A decomposition longer than the four units sets it too
                // and is skipped along with the other ligatures.
                UErrorCode e = U_ZERO_ERROR;
                int32_t length = unorm2_getRawDecomposition(nfkc, c, decomposition, 4, &e);
                // Ligatures decompose to several letters; only single-letter forms are looked up.
                if (U_FAILURE(e) || length != 1) continue;
                char16_t base = decomposition[0];
                // Keeps the row index below within the table.
                if (base < kFormBase || base >= kFormBase + CharacterData::kFormCount) continue;
                char16_t& slot = forms[base - kFormBase][form];
                if (slot == 0) slot = static_cast<char16_t>(c);
            }
        };
        // The basic letters first, so that they win over any repeat in the extended block.
        scan(0xFE70, 0xFEFF);
        scan(0xFB50, 0xFDFF);
    }
};

}  // namespace

// Both pointers are null from constant initialization, so a lookup made while other globals are
// being constructed still loads its table correctly.
std::atomic<const uint16_t*> CharacterData::unitTable{nullptr};
std::atomic<const char16_t*> CharacterData::formTable{nullptr};

const uint16_t* CharacterData::LoadUnits() {
    // The language runs this constructor once, and other threads calling at the same time wait for
    // it. Each of them then stores the same pointer. The release store pairs with the acquire load
    // in Units, so a reader that sees the pointer also sees the filled entries.
    static const UnitTable table;
    unitTable.store(table.entries.data(), std::memory_order_release);
    return table.entries.data();
}

const char16_t* CharacterData::LoadForms() {
    static const Forms table;
    // PresentationFormIn treats the nested arrays as one flat run, four forms per letter, which
    // holds only if there is no padding between the rows.
    static_assert(sizeof(table.forms) == sizeof(char16_t) * 4 * kFormCount);
    const char16_t* first = table.forms[0].data();
    formTable.store(first, std::memory_order_release);
    return first;
}

char16_t CharacterData::MirrorOf(char16_t c) {
    UChar32 mirror = u_charMirror(c);
    // Returning c avoids cutting a larger code point down to 16 bits. GetMirror calls this only
    // for units flagged with kHasMirror.
    return mirror > 0xFFFF ? c : static_cast<char16_t>(mirror);
}

}  // namespace oudiro
