#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/CharacterData.h"
#include "text/TextFlow.h"

namespace oudiro {

// Puts a text in logical order (as typed, translated or received) into the order a text field must
// be given so that mixed Arabic and Latin text, numbers, brackets and rich-text tags read right.
// It is this system's own word-based ordering, not the full Unicode algorithm: one paragraph
// direction per call, reduced weak-type rules, bracket pairs, mirroring, and Arabic letter shaping
// of right-to-left words. The text between a tag and its closing tag ("<b>" ... "</b>") stays
// between them. It works on UTF-16 units, keeping surrogate pairs whole; a processor keeps its
// buffers between calls, so reuse one (calls must not overlap).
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
    // Positions in source, in the order their characters are written out.
    using Order = std::vector<int32_t>;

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

    // An opening tag and the closing tag of the same name that ends it, as positions in
    // openingBrackets (whose indexes follow shaping, so the pair stays valid).
    struct TagPair {
        size_t opening = 0;
        size_t closing = 0;
        // First and last place in order of the pair's units that stay where they are.
        int32_t first = 0;
        int32_t last = -1;
    };
    // An opening tag not closed yet, linked to the one of the same name below it (-1: none).
    struct OpenTag {
        size_t opening = 0;
        int32_t below = -1;
    };
    // A tag that goes next to the unit written at anchor: before it (opening tags, the outer one
    // first) or after it (closing tags, the inner one first).
    struct TagMove {
        int32_t anchor = 0;
        bool after = false;
        int32_t rank = 0;
        int32_t from = 0;
        int32_t length = 0;

        bool operator<(const TagMove& other) const {
            return std::tie(anchor, after, rank) < std::tie(other.anchor, other.after, other.rank);
        }
    };

    // One character after the weak-type rules: its class before (type) and after (f) them, and
    // what follows from f.
    struct Resolved {
        BidiClass type = BidiClass::ON;
        BidiClass f = BidiClass::ON;
        TextFlow direction = TextFlow::Any;
        bool letterOrNumber = false;
        bool number = false;
    };

    // Whether the text has no character that the pass could move, mirror or shape in a left-to-right
    // paragraph and field.
    static bool ReadsLeftToRightAsIs(std::u16string_view text);
    void generateBraketPairs(TextFlow outerFlow);
    // Finds the tag pairs among the bracket pairs ("<b>" ... "</b>", "<color=red>" ... "</color>").
    void PairTags();
    // The call's steps, in order: preparation; per character the weak types, the bracket events
    // and the words; then the last word and the final order.
    TextFlow ProcessText(std::u16string& builder, TextFlow outerFlow);
    void Prepare(const std::u16string& builder, TextFlow outerFlow);
    Resolved ResolveWeakType(int32_t index);
    // Gives the character a bracket's direction; returns the index after a tag taken whole, else -1.
    int32_t MeetBrackets(int32_t index, Resolved& resolved);
    int32_t MeetBracketAt(int32_t index, Resolved& resolved, bool opening);
    // Adds the character to the word, or ends the word before it; returns the next index to process.
    int32_t CollectWord(int32_t index, const Resolved& resolved);
    int32_t StartWord(int32_t index, const Resolved& resolved);
    // Writes the word that ends before index; returns where processing resumes.
    int32_t EndWordBefore(int32_t index);
    void JoinWord(int32_t index, const Resolved& resolved);
    void EndLastWord();
    void WriteFinalOrder(std::u16string& builder);
    // Writes the word; returns how many characters shaping removed from source.
    int32_t AppendWord(Order& target, TextFlow textFlow, TextFlow outerFlow);
    // Shapes the word's Arabic letters in source; returns how many characters it removed.
    int32_t FixArabicStringInSource();

    void ResetWord();
    // Mirrors the ON characters of [from, to), leaving the word's rich-text tags alone.
    void MirrorNeutrals(int32_t from, int32_t to);
    void WriteSubWord(Order& target, const SubWord& subWord, bool reverse) const;
    void WriteTrailing(Order& target, int32_t from, TextFlow textFlow, TextFlow outerFlow) const;
    // Reordering may carry a tag across the text it encloses; such a tag moves back to the near
    // side of that text, so the text between a pair of tags stays between them.
    void KeepTagsAroundTheirText();
    // Where the tag [start, end] begins in order, or -1 when it is not written as a tag there: it
    // must stand whole and read as itself, either in its own order, or reversed with its brackets
    // mirrored (a tag that ran with right-to-left text as ordinary characters).
    int32_t PlacedTag(int32_t start, int32_t end) const;
    // Widens [first, last] by the places in order of the units of [from, to] that stay in place.
    void WidenByStaying(int32_t from, int32_t to, int32_t& first, int32_t& last) const;
    // Plans the tag at order[from, from + length) to go next to anchor, when nothing else moves
    // from or to its places.
    void PlanTagMove(int32_t from, int32_t length, int32_t anchor, bool after, int32_t rank);
    void PlanTagMoves();
    void ApplyTagMoves();
    // Points the bracket events at the first ones at or after index.
    void RewindBrackets(int32_t index);
    // Shaping removed the character at index: later bracket positions move back by one.
    void ShiftBracketsAfter(int32_t index);
    bool EtRunReachesEuropean(int32_t index);

    // The character table, read once: the per-character steps look every unit up in it.
    const uint16_t* entries;
    std::u16string source;
    // What the caller's builder receives, and the part of it written in reverse at the end when the
    // paragraph and field directions differ.
    Order order;
    Order innerOrder;
    Word word;
    std::vector<bracketStackInfo> braketStack;
    std::vector<openingBracketInfo> openingBrackets;
    std::vector<closingBracketInfo> closingBrackets;
    // How many stack entries wait for each closing character, so that a closing bracket nobody
    // waits for costs no search of a deep stack.
    std::vector<std::pair<char16_t, int32_t>> waitingClosers;
    std::vector<TagPair> tagPairs;
    std::vector<OpenTag> openTags;
    // The latest open tag of each name, by its place in openTags.
    std::unordered_map<std::u16string_view, int32_t> latestOpenTag;
    // Where each source position stands in order (-1: not written), and the tag pair that starts
    // at a source position (-1: none, or not looked at yet).
    std::vector<int32_t> positionOf;
    std::vector<int32_t> pairAt;
    // Per place in order: whether a tag moves away from it or next to it.
    static constexpr uint8_t kPlaceLeft = 1;
    static constexpr uint8_t kPlaceAnchor = 2;
    std::vector<uint8_t> placeUse;
    std::vector<TagMove> tagMoves;
    Order reordered;

    // The call in progress: paragraph and field directions, where words are written, the last
    // strong and the previous resolved class, and the direction of the bracket just met (carried to
    // the marks right after it).
    TextFlow paragraphFlow = TextFlow::LTR;
    TextFlow fieldFlow = TextFlow::LTR;
    Order* target = &order;
    BidiClass strongClass = BidiClass::L;
    BidiClass previousClass = BidiClass::L;
    TextFlow bracketFlow = TextFlow::Any;
    // Positions of the next opening and closing bracket events, and a place before which neither
    // comes (0 after anything that moves them back), so most units skip both searches.
    size_t nextOpening = 0;
    size_t nextClosing = 0;
    int32_t noBracketBefore = 0;
    static constexpr int32_t kNoBracket = std::numeric_limits<int32_t>::max();
    // Cached forward look of an ET run: every ET in [etScanFrom, etScanEnd) reaches the same end.
    int32_t etScanFrom = 0;
    int32_t etScanEnd = -1;
    bool etScanFoundEuropean = false;
};

}  // namespace oudiro
