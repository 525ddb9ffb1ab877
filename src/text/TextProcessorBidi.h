#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/CharacterData.h"
#include "text/TextFlow.h"

namespace oudiro {

// Puts a text in logical order (as typed, translated or received) into the order a text field must
// be given so that mixed Arabic and Latin text, numbers, brackets and rich-text tags read right.
// It is this system's own word-based ordering, not the full Unicode algorithm: one paragraph
// direction per call, reduced weak-type rules, bracket pairs, mirroring, and Arabic letter shaping
// of right-to-left words. It works on UTF-16 units; a processor keeps its buffers between calls, so
// reuse one (calls must not overlap).
//   TextProcessorBidi processor;
//   std::u16string text = u"...";
//   bool rtl = processor.ProcessTextForDualField(text) == TextFlow::RTL;
class TextProcessorBidi {
public:
    TextProcessorBidi();

    // The paragraph direction: the first L gives LTR, the first R or AL gives RTL, else LTR.
    static TextFlow GetTextFlow(std::u16string_view text);

    // One-off forms: a new processor per call (the slower way).
    static std::u16string ProcessText(std::u16string_view text);
    static std::u16string ProcessTextForLTRField(std::u16string_view text);
    static std::u16string ProcessTextForRTLField(std::u16string_view text);
    // The same for UTF-8 text, as the rest of the system stores it.
    static std::string ProcessText(std::string_view utf8);
    static std::string ProcessTextForLTRField(std::string_view utf8);
    static std::string ProcessTextForRTLField(std::string_view utf8);

    // Rewrite the builder in place for a left-to-right, a right-to-left, or a field that follows the
    // text; return the paragraph direction (for the dual form: set the field right-to-left exactly
    // when RTL is returned).
    TextFlow ProcessTextForLTRField(std::u16string& builder);
    TextFlow ProcessTextForRTLField(std::u16string& builder);
    TextFlow ProcessTextForDualField(std::u16string& builder);

private:
    // A run inside a word that keeps its own order: digits in a right-to-left word, or a whole tag.
    struct SubWord {
        int32_t startIndex = 0;
        int32_t wordLength = 0;
        bool isRichText = false;
    };

    // The word being collected.
    struct Word {
        int32_t startIndex = -1;
        int32_t wordLength = 0;
        TextFlow textFlow = TextFlow::LTR;
        BidiClass charType = BidiClass::L;
        bool hasLetterOrNumber = false;
        int32_t nonLetterStartAt = -1;
        bool subWordEnded = true;
        std::vector<SubWord> subWords;

        explicit Word(int32_t capacity);
    };

    struct bracketStackInfo {
        int32_t index = 0;
        char16_t mirror = 0;
        // Strong characters seen before the bracket, to count what it encloses without a second scan.
        int32_t ltrBefore = 0;
        int32_t rtlBefore = 0;
        int32_t europeanBefore = 0;
    };

    struct closingBracketInfo {
        int32_t index = 0;
        TextFlow flow = TextFlow::Any;
    };

    struct openingBracketInfo {
        int32_t index = 0;
        bool isRichText = false;
        int32_t pair = 0;  // position of its closing bracket in closingBrackets
        // What stands strictly between the pair: classes L; R, AL or AN; EN.
        int32_t ltrInside = 0;
        int32_t rtlInside = 0;
        int32_t europeanInside = 0;

        bool operator<(const openingBracketInfo& other) const { return index < other.index; }
    };

    void generateBraketPairs(TextFlow outerFlow);
    TextFlow ProcessText(std::u16string& builder, TextFlow outerFlow);
    // Writes the word; returns how many characters shaping removed from source.
    int32_t AppendWord(std::u16string& builder, TextFlow textFlow, TextFlow outerFlow);
    // Shapes the word's Arabic letters in source; returns how many characters it removed.
    int32_t FixArabicStringInSource();

    void ResetWord();
    // Mirrors the ON characters of [from, to), leaving the word's rich-text tags alone.
    void MirrorNeutrals(int32_t from, int32_t to);
    void WriteSubWord(std::u16string& builder, const SubWord& subWord, bool reverse) const;
    void WriteTrailing(std::u16string& builder, int32_t from, TextFlow textFlow, TextFlow outerFlow) const;
    // Points the bracket events at the first ones at or after index.
    void RewindBrackets(int32_t index);
    // Shaping removed the character at index: later bracket positions move back by one.
    void ShiftBracketsAfter(int32_t index);
    bool EtRunReachesEuropean(int32_t index);

    std::u16string source;
    std::u16string innerBuilder;
    Word word;
    std::vector<bracketStackInfo> braketStack;
    std::vector<openingBracketInfo> openingBrackets;
    std::vector<closingBracketInfo> closingBrackets;
    // How many stack entries wait for each closing character, so that a closing bracket nobody
    // waits for costs no search of a deep stack.
    std::unordered_map<char16_t, int32_t> waitingClosers;

    // Positions of the next opening and closing bracket events.
    size_t nextOpening = 0;
    size_t nextClosing = 0;
    // Cached forward look of an ET run: every ET in [etScanFrom, etScanEnd) reaches the same end.
    int32_t etScanFrom = 0;
    int32_t etScanEnd = -1;
    bool etScanFoundEuropean = false;
};

}  // namespace oudiro
