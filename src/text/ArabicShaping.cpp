// Arabic letter shaping of one right-to-left word of the bidirectional processor.
#include <algorithm>
#include <string>

#include "text/TextConvert.h"
#include "text/TextLog.h"
#include "text/TextProcessorBidi.h"

namespace oudiro {

namespace {

// U+0644 is the only letter that opens the ligatures handled here, so the loop tests for it before
// it looks at the Alef.
constexpr char16_t kLam = 0x0644;

// The Lam-Alef ligature for an Alef after a Lam, isolated or final; 0 when the letter is no Alef.
char16_t LamAlefLigature(char16_t alef, bool final) {
    switch (alef) {
        case 0x0622:
            return final ? 0xFEF6 : 0xFEF5;
        case 0x0623:
            return final ? 0xFEF8 : 0xFEF7;
        case 0x0625:
            return final ? 0xFEFA : 0xFEF9;
        case 0x0627:
            return final ? 0xFEFC : 0xFEFB;
        default:
            return 0;
    }
}

// These two helpers work in logical order: this one asks whether a letter connects to the one
// stored after it, the other whether it connects to the one stored before. U, R and T give false
// here.
bool JoinsToNext(JoiningType type) {
    return type == JoiningType::L || type == JoiningType::D || type == JoiningType::C;
}

bool JoinsToPrevious(JoiningType type) {
    return type == JoiningType::R || type == JoiningType::D || type == JoiningType::C;
}

}  // namespace

// Rewrites the letters of the word in place, in logical order, and returns how many units the
// Lam-Alef ligatures took out of source. The word's length and its tags shrink with them, but a
// caller holding other positions past the word has to subtract the returned count.
int32_t TextProcessorBidi::FixArabicStringInSource() {
    if (word.wordLength <= 0 || word.startIndex < 0) return 0;
    int32_t removed = 0;
    int32_t i = word.startIndex;
    int32_t end = std::min(word.startIndex + word.wordLength, static_cast<int32_t>(source.size()));
    // The tables in locals: the loop writes the source, after which members are read again.
    const uint16_t* units = entries;
    const char16_t* forms = CharacterData::PresentationForms();
    const auto joiningAt = [this, units](int32_t index) {
        return CharacterData::JoiningTypeOf(units[source[static_cast<size_t>(index)]]);
    };
    // A word never joins to what stands before it.
    JoiningType before = JoiningType::U;
    // An empty range gets U without touching source, and the loop below then never runs.
    JoiningType current = i < end ? joiningAt(i) : JoiningType::U;

    while (i < end) {
        const int32_t last = end - 1;
        JoiningType next = JoiningType::U;
        int32_t skipped = 0;
        if (i < last) {
            // The next letter past transparent marks, each unit's type read once.
            int32_t j = i + 1;
            // The search stops at the word's last unit even if that is a mark. Then next stays T,
            // which joins to nothing, so a letter followed only by marks takes its final or
            // isolated form.
            next = joiningAt(j);
            while (next == JoiningType::T && j < last) next = joiningAt(++j);
            skipped = j - i - 1;
        }
        const bool beforeJoins = JoinsToNext(before);
        const bool nextJoins = JoinsToPrevious(next);

        LetterForm form = LetterForm::Isolated;
        JoiningType after = current;
        // Three Behs (U+0628, type D) come out as Initial, Medial, Final. Beh, Alef, Beh gives
        // Initial, Final, Isolated, because Alef is type R and does not connect onwards.
        switch (current) {
            case JoiningType::R:
                form = beforeJoins ? LetterForm::Final : LetterForm::Isolated;
                break;
            case JoiningType::D:
            case JoiningType::C:
                if (beforeJoins) {
                    form = nextJoins ? LetterForm::Medial : LetterForm::Final;
                } else {
                    form = nextJoins ? LetterForm::Initial : LetterForm::Isolated;
                }
                break;
            case JoiningType::L:
                form = nextJoins ? LetterForm::Initial : LetterForm::Isolated;
                break;
            case JoiningType::U:
                break;
            case JoiningType::T:
                // A mark that becomes the current unit hands on the type before it, so that it
                // does not break the join between its neighbours.
                after = before;
                break;
        }

        bool ligature = false;
        char16_t& letter = source[static_cast<size_t>(i)];
        if (letter == kLam && i < last && (form == LetterForm::Medial || form == LetterForm::Initial)) {
            // Marks between the two letters stay behind the ligature. For Lam, Fatha, Alef at 0 to
            // 2, skipped is 1 and alefIndex 2; the Lam becomes U+FEFB and the Fatha remains at 1.
            const int32_t alefIndex = i + skipped + 1;
            const bool final = form == LetterForm::Medial;
            const char16_t shaped = LamAlefLigature(source[static_cast<size_t>(alefIndex)], final);
            if (shaped != 0) {
                // This write must come before the erase, which invalidates the reference; the
                // ligature flag keeps letter from being used afterwards.
                letter = shaped;
                after = final ? JoiningType::R : JoiningType::U;
                source.erase(static_cast<size_t>(alefIndex), 1);
                --end;
                --word.wordLength;
                ++removed;
                for (SubWord& subWord : word.subWords) {
                    if (subWord.startIndex > i) {
                        --subWord.startIndex;
                    } else if (alefIndex < subWord.startIndex + subWord.wordLength) {
                        // The ligature is inside a tag: the tag loses the Alef, or it would swallow
                        // the unit after it.
                        --subWord.wordLength;
                    }
                }
                ShiftBracketsAfter(alefIndex);
                const auto length = static_cast<int32_t>(source.size());
                // The unit that followed the Alef now sits at alefIndex. If the Alef ended the
                // source there is none, and the last unit is read instead to stay in bounds. That
                // value goes unused, since i then reaches end and the loop stops.
                if (alefIndex < length) {
                    next = joiningAt(alefIndex);
                } else {
                    TextLog::Warning("wrong index len " + std::to_string(length) + " index accessed " +
                                     std::to_string(alefIndex) + " word is '" + ToUtf8(source) + "'");
                    next = joiningAt(length - 1);
                }
                ligature = true;
            }
        }
        if (!ligature) letter = CharacterData::PresentationFormIn(forms, letter, form);
        for (int32_t k = 1; k <= skipped; ++k) {
            char16_t& mark = source[static_cast<size_t>(i + k)];
            mark = CharacterData::PresentationFormIn(forms, mark, LetterForm::Isolated);
        }
        // Steps onto the unit whose type is already in next, so the two stay in step, with or
        // without a ligature.
        i += skipped + 1;
        current = next;
        before = after;
    }
    if (removed > 0) etScanEnd = -1;
    return removed;
}

}  // namespace oudiro
