/*
 * Puts mixed left-to-right and right-to-left text into the order a field needs. Prepare copies the
 * text to source, finds brackets and tags and picks the list that positions go to. The loop in
 * ProcessText then resolves classes, settles brackets and gathers units of one direction into a
 * word, which AppendWord writes as positions in source. WriteFinalOrder reverses the result when
 * paragraph and field differ, moves tags back around their text and fills the builder. The steps
 * share the object's state, so their order matters and one object handles one text at a time.
 */
#include "text/TextProcessorBidi.h"

#include <algorithm>
#include <array>
#include <limits>

#include "text/TextConvert.h"

namespace oudiro {

namespace {

bool IsLetterOrNumber(BidiClass f) {
    return f == BidiClass::L || f == BidiClass::R || f == BidiClass::AL || f == BidiClass::EN ||
           f == BidiClass::AN;
}

bool IsNumber(BidiClass f) {
    return f == BidiClass::EN || f == BidiClass::AN;
}

TextFlow DirectionOf(BidiClass f) {
    switch (f) {
        case BidiClass::L:
            return TextFlow::LTR;
        case BidiClass::R:
        case BidiClass::AL:
        // Digits count as right to left here because ResolveWeakType has already turned a European
        // digit into L where the strong class in force is L.
        case BidiClass::EN:
        case BidiClass::AN:
            return TextFlow::RTL;
        default:
            return TextFlow::Any;
    }
}

BidiClass ClassAt(const std::u16string& text, int32_t index) {
    return CharacterData::GetBidiClass(text[static_cast<size_t>(index)]);
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Whether the units at positions first and first + 1 of text form a surrogate pair.
bool IsPairAt(const std::u16string& text, int32_t first) {
    return IsHighSurrogate(text[static_cast<size_t>(first)]) &&
           IsLowSurrogate(text[static_cast<size_t>(first) + 1]);
}

// Appends the positions from[first, last) from the last to the first, keeping each surrogate pair
// of text in its own order: a character outside the Basic Multilingual Plane is one character on
// screen.
void AppendReversed(std::vector<int32_t>& order, const std::vector<int32_t>& from, size_t first, size_t last,
                    const std::u16string& text) {
    while (last != first) {
        --last;
        // Neighbours in the list are a pair only if they are also neighbours in the text, in that
        // order. With a pair at positions 0 and 1 and a letter at 2, the list 0 1 2 becomes 2 0 1.
        if (last != first && from[last - 1] + 1 == from[last] && IsPairAt(text, from[last - 1])) {
            order.push_back(from[last - 1]);
            order.push_back(from[last]);
            --last;
        } else {
            order.push_back(from[last]);
        }
    }
}

// The name of the tag [start, end] of text ("color" for "<color=red>" and "</color>").
std::u16string_view TagName(const std::u16string& text, int32_t start, int32_t end) {
    // Steps over "<" and, in a closing tag, over "/". The result is a view into text, so it is
    // good only while text stays unchanged; "</>" gives an empty name.
    auto first = static_cast<size_t>(start) + 1;
    if (first < static_cast<size_t>(end) && text[first] == u'/') ++first;
    size_t last = first;
    while (last < static_cast<size_t>(end) && text[last] != u'=' && text[last] != u' ') ++last;
    return std::u16string_view(text).substr(first, last - first);
}

// The count kept for a closing character, made at 0 when it has none yet. Only bracket characters
// are counted: a few dozen at most, so a short list beats a hash map here.
int32_t& CountFor(std::vector<std::pair<char16_t, int32_t>>& counts, char16_t closer) {
    for (auto& [c, n] : counts)
        if (c == closer) return n;
    // The reference holds until another character is added, since the list may then move; callers
    // use it at once.
    return counts.emplace_back(closer, 0).second;
}

// Where the bracket pass counts each class: L; R, AL and AN; EN; the rest in a slot never read.
constexpr size_t kLtrSlot = 0;
constexpr size_t kRtlSlot = 1;
constexpr size_t kEuropeanSlot = 2;
constexpr std::array<uint8_t, 32> kCountSlot = [] {
    std::array<uint8_t, 32> slots{};
    // Slot 3 collects the classes that no one reads, so the counting loop can add one without a
    // test. The class value is the index, so it must stay below 32.
    slots.fill(3);
    slots[static_cast<size_t>(BidiClass::L)] = kLtrSlot;
    slots[static_cast<size_t>(BidiClass::R)] = kRtlSlot;
    slots[static_cast<size_t>(BidiClass::AL)] = kRtlSlot;
    slots[static_cast<size_t>(BidiClass::AN)] = kRtlSlot;
    slots[static_cast<size_t>(BidiClass::EN)] = kEuropeanSlot;
    return slots;
}();

// Binary search, so the list must be sorted by index. Returns the list's size when all brackets
// lie before index.
template <typename Bracket>
size_t FirstAtOrAfter(const std::vector<Bracket>& brackets, int32_t index) {
    auto it = std::lower_bound(brackets.begin(), brackets.end(), index,
                               [](const Bracket& bracket, int32_t value) { return bracket.index < value; });
    return static_cast<size_t>(it - brackets.begin());
}

}  // namespace

TextProcessorBidi::Word::Word(int32_t capacity) {
    // A negative capacity would turn into a huge size_t, so anything below 1 reserves nothing.
    if (capacity >= 1) subWords.reserve(static_cast<size_t>(capacity));
}

TextProcessorBidi::TextProcessorBidi() : entries(CharacterData::Entries()), word(10) {
    // Starting room, not limits: the lists grow when a text holds more brackets.
    braketStack.reserve(10);
    openingBrackets.reserve(5);
    closingBrackets.reserve(5);
}

// Without R, AL or AN the strong class stays L from start to end, so European digits resolve to L
// as well and no word runs the other way. "abc 12%" passes; one Hebrew letter makes the answer
// false.
bool TextProcessorBidi::ReadsLeftToRightAsIs(std::u16string_view text) {
    // A mark takes the class of what it follows, which can turn a European digit's word around.
    for (char16_t c : text) {
        switch (CharacterData::GetBidiClass(c)) {
            case BidiClass::R:
            case BidiClass::AL:
            case BidiClass::AN:
            case BidiClass::NSM:
                return false;
            default:
                break;
        }
    }
    return true;
}

// Digits and punctuation do not decide, so "12 abc" is LTR. A text without strong letters, or an
// empty one, is LTR too; the result is never Any, which Prepare relies on when it picks the
// field's flow.
TextFlow TextProcessorBidi::GetTextFlow(std::u16string_view text) {
    for (char16_t c : text) {
        BidiClass type = CharacterData::GetBidiClass(c);
        if (type == BidiClass::L) return TextFlow::LTR;
        if (type == BidiClass::R || type == BidiClass::AL) return TextFlow::RTL;
    }
    return TextFlow::LTR;
}

std::u16string TextProcessorBidi::ProcessText(std::u16string_view text) {
    return ProcessTextForLTRField(text);
}

// The static forms work on a copy with a processor of their own, so they share no state with other
// calls, at the price of fresh buffers.
std::u16string TextProcessorBidi::ProcessTextForLTRField(std::u16string_view text) {
    std::u16string builder(text);
    TextProcessorBidi processor;
    processor.ProcessTextForLTRField(builder);
    return builder;
}

std::u16string TextProcessorBidi::ProcessTextForRTLField(std::u16string_view text) {
    std::u16string builder(text);
    TextProcessorBidi processor;
    processor.ProcessTextForRTLField(builder);
    return builder;
}

std::string TextProcessorBidi::ProcessText(std::string_view utf8) {
    return ProcessTextForLTRField(utf8);
}

std::string TextProcessorBidi::ProcessTextForLTRField(std::string_view utf8) {
    // The temporary from ToUtf16 lives until the whole expression ends, so the view stays valid
    // during the call.
    return ToUtf8(ProcessTextForLTRField(std::u16string_view(ToUtf16(utf8))));
}

std::string TextProcessorBidi::ProcessTextForRTLField(std::string_view utf8) {
    return ToUtf8(ProcessTextForRTLField(std::u16string_view(ToUtf16(utf8))));
}

// Most labels hold no right-to-left letter, Arabic digit or mark: for a field that reads left to
// right they come out exactly as they went in, so they skip the whole pass.
TextFlow TextProcessorBidi::ProcessTextForLTRField(std::u16string& builder) {
    if (ReadsLeftToRightAsIs(builder)) return TextFlow::LTR;
    return ProcessText(builder, TextFlow::LTR);
}

// There is no shortcut here, because even plain Latin text changes in a right-to-left field: "abc"
// comes out as "cba".
TextFlow TextProcessorBidi::ProcessTextForRTLField(std::u16string& builder) {
    return ProcessText(builder, TextFlow::RTL);
}

TextFlow TextProcessorBidi::ProcessTextForDualField(std::u16string& builder) {
    if (ReadsLeftToRightAsIs(builder)) return TextFlow::LTR;
    // With Any, Prepare gives the field the paragraph's own flow, so the final reversal does not
    // take place.
    return ProcessText(builder, TextFlow::Any);
}

// Matches brackets with a stack and notes for each pair which directions occur inside it, so that
// MeetBracketAt can settle a bracket without scanning ahead. It must run while source is still as
// given, before any mirroring. Brackets without a partner end up in neither list and are treated
// as ordinary neutrals.
void TextProcessorBidi::generateBraketPairs(TextFlow outerFlow) {
    braketStack.clear();
    waitingClosers.clear();
    openingBrackets.clear();
    closingBrackets.clear();
    const auto length = static_cast<int32_t>(source.size());
    const uint16_t* units = entries;
    const auto isBracket = [units](char16_t c) {
        return CharacterData::BracketTypeOf(units[c]) != BracketType::None;
    };
    // Most lines hold no bracket at all.
    if (std::none_of(source.begin(), source.end(), isBracket)) return;
    // Read through a local: the lists below grow under the loop, after which members are read again.
    const char16_t* text = source.data();
    // Running counts of the strong and number classes before the current index, each class counted
    // in its slot through a table: the classes of a mixed line follow no pattern a branch could learn.
    std::array<int32_t, 4> counts{};
    const int32_t& ltr = counts[kLtrSlot];
    const int32_t& rtl = counts[kRtlSlot];
    const int32_t& european = counts[kEuropeanSlot];
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        const uint16_t entry = units[c];
        const BracketType bracket = CharacterData::BracketTypeOf(entry);
        // The waiting count spares a walk down the stack for a closing character that has no
        // opening one.
        if (bracket == BracketType::Close && CountFor(waitingClosers, c) > 0) {
            for (auto k = static_cast<int32_t>(braketStack.size()) - 1; k >= 0; --k) {
                const bracketStackInfo& open = braketStack[static_cast<size_t>(k)];
                if (open.mirror != c) continue;
                const char16_t openChar = text[open.index];
                // In a right-to-left field a pair that opens with "<" is kept whole as a tag; in a
                // left-to-right field it is a pair whose first inner unit is "/".
                const bool isRichText =
                    (outerFlow == TextFlow::RTL && openChar == u'<') ||
                    (outerFlow == TextFlow::LTR && open.index + 1 < length && text[open.index + 1] == u'/');
                closingBrackets.push_back({i, TextFlow::Any});
                openingBracketInfo info;
                info.index = open.index;
                info.isRichText = isRichText;
                info.pair = static_cast<int32_t>(closingBrackets.size()) - 1;
                // The opening stored its counts after counting itself, and the closing one is not
                // counted yet, so the differences cover the inside alone: "(ab1)" gives 2
                // left-to-right letters and 1 European digit.
                info.ltrInside = ltr - open.ltrBefore;
                info.rtlInside = rtl - open.rtlBefore;
                info.europeanInside = european - open.europeanBefore;
                // Pairs are recorded as they close: for "(a[b])" the opening at 2 comes before the
                // one at 0, hence the sort at the end.
                openingBrackets.push_back(info);
                // Openings above the match are dropped with it, so in "(a[b)" the "[" stays
                // unpaired. Their waiting counts must go down too, or a later "]" would search the
                // stack in vain.
                for (size_t popped = static_cast<size_t>(k); popped < braketStack.size(); ++popped) {
                    --CountFor(waitingClosers, braketStack[popped].mirror);
                }
                braketStack.resize(static_cast<size_t>(k));
                break;
            }
        }
        ++counts[kCountSlot[static_cast<size_t>(CharacterData::BidiClassOf(entry))]];
        if (bracket == BracketType::Open) {
            const char16_t mirror = CharacterData::GetMirror(c);
            braketStack.push_back({i, mirror, ltr, rtl, european});
            ++CountFor(waitingClosers, mirror);
        }
    }
    // Closing brackets are recorded in text order already; the openings need sorting, and their
    // pair positions stay valid because the closing list keeps its order.
    if (!openingBrackets.empty()) std::sort(openingBrackets.begin(), openingBrackets.end());
}

// Joins opening and closing tags by name. latestOpenTag gives the newest open tag of a name and
// below links to the one before it, a separate stack for each name, so crossed tags such as
// "<b><i></b></i>" still find their partners. A tag that is not closed, like a sprite tag, makes
// no pair and is not moved later.
void TextProcessorBidi::PairTags() {
    tagPairs.clear();
    openTags.clear();
    latestOpenTag.clear();
    for (size_t k = 0; k < openingBrackets.size(); ++k) {
        const int32_t start = openingBrackets[k].index;
        if (source[static_cast<size_t>(start)] != u'<') continue;
        const int32_t end = closingBrackets[static_cast<size_t>(openingBrackets[k].pair)].index;
        // Only a plain tag: no other angle bracket inside it.
        bool plain = true;
        for (int32_t i = start + 1; i < end && plain; ++i) {
            const char16_t c = source[static_cast<size_t>(i)];
            plain = c != u'<' && c != u'>';
        }
        if (!plain) continue;
        const std::u16string_view name = TagName(source, start, end);
        if (name.empty()) continue;
        if (source[static_cast<size_t>(start) + 1] != u'/') {
            // A new name starts at -1, which marks the bottom of its chain.
            auto [it, added] = latestOpenTag.try_emplace(name, -1);
            openTags.push_back({k, it->second});
            it->second = static_cast<int32_t>(openTags.size()) - 1;
            continue;
        }
        auto it = latestOpenTag.find(name);
        // A closing tag without an open partner is ignored.
        if (it == latestOpenTag.end()) continue;
        const OpenTag& open = openTags[static_cast<size_t>(it->second)];
        tagPairs.push_back({open.opening, k});
        // Once the last open tag of a name is used up the name goes, so that a further closing tag
        // finds nothing.
        if (open.below == -1) {
            latestOpenTag.erase(it);
        } else {
            it->second = open.below;
        }
    }
    // The names point into source, which changes from here on.
    latestOpenTag.clear();
}

// Returns the place in order where the tag [start, end] begins, or -1 when its units no longer
// stand side by side as a readable tag. Relies on positionOf being the inverse of the current
// order.
int32_t TextProcessorBidi::PlacedTag(int32_t start, int32_t end) const {
    const auto at = [this](int32_t index) { return positionOf[static_cast<size_t>(index)]; };
    const auto unit = [this](int32_t index) { return source[static_cast<size_t>(index)]; };
    const int32_t first = at(start);
    if (first == -1) return -1;
    if (unit(start) == u'<' && unit(end) == u'>') {
        for (int32_t i = start + 1; i <= end; ++i) {
            if (at(i) != first + (i - start)) return -1;
        }
        return first;
    }
    // The angle brackets were mirrored in source and the units are laid out backwards, so the
    // result starts with "<" again. The text between them is reversed as well, so it must read the
    // same both ways: "<b>" qualifies, "<color>" does not.
    if (unit(start) == u'>' && unit(end) == u'<') {
        for (int32_t i = start + 1; i <= end; ++i) {
            if (at(i) != first - (i - start)) return -1;
            if (i < end && unit(i) != unit(end - (i - start))) return -1;
        }
        // The last unit has the lowest place in a backwards layout.
        return at(end);
    }
    return -1;
}

// Widens the span first to last by the places in order of the text units from to to. A caller
// starts with last at -1 for an empty span. Places planned to be left do not count, since nothing
// will stand there.
void TextProcessorBidi::WidenByStaying(int32_t from, int32_t to, int32_t& first, int32_t& last) const {
    for (int32_t i = from; i <= to; ++i) {
        const int32_t inner = pairAt[static_cast<size_t>(i)];
        if (inner != -1) {
            const TagPair& nested = tagPairs[static_cast<size_t>(inner)];
            const int32_t nestedEnd =
                closingBrackets[static_cast<size_t>(openingBrackets[nested.closing].pair)].index;
            // A nested pair that lies wholly inside is already measured, so its stored span is
            // used and its text skipped. A pair that reaches past to is walked unit by unit
            // instead.
            if (nestedEnd <= to) {
                // A last of -1 means that nothing of the nested pair stays in place, so there is
                // no span to add.
                if (nested.last != -1) {
                    first = std::min(first, nested.first);
                    last = std::max(last, nested.last);
                }
                i = nestedEnd;
                continue;
            }
        }
        const int32_t position = positionOf[static_cast<size_t>(i)];
        if (position == -1 || placeUse[static_cast<size_t>(position)] == kPlaceLeft) continue;
        first = std::min(first, position);
        last = std::max(last, position);
    }
}

// Plans to lift length places beginning at from and set them down before or after the anchor. If
// one of these places already leaves or serves as an anchor, the move is dropped: an anchor must
// stay where it is, because ApplyTagMoves inserts beside it.
void TextProcessorBidi::PlanTagMove(int32_t from, int32_t length, int32_t anchor, bool after, int32_t rank) {
    for (int32_t k = from; k < from + length; ++k) {
        if (placeUse[static_cast<size_t>(k)] != 0) return;
    }
    tagMoves.push_back({anchor, after, rank, from, length});
    for (int32_t k = from; k < from + length; ++k) placeUse[static_cast<size_t>(k)] = kPlaceLeft;
    placeUse[static_cast<size_t>(anchor)] = kPlaceAnchor;
}

void TextProcessorBidi::PlanTagMoves() {
    // Pairs come by their closing tags, so a pair nested in another is met first; the outer one
    // then takes the span of what stays in place inside it at once.
    for (size_t p = 0; p < tagPairs.size(); ++p) {
        TagPair& pair = tagPairs[p];
        const openingBracketInfo& opening = openingBrackets[pair.opening];
        const openingBracketInfo& closing = openingBrackets[pair.closing];
        const int32_t openStart = opening.index;
        const int32_t openEnd = closingBrackets[static_cast<size_t>(opening.pair)].index;
        const int32_t closeStart = closing.index;
        const int32_t closeEnd = closingBrackets[static_cast<size_t>(closing.pair)].index;
        int32_t first = std::numeric_limits<int32_t>::max();
        int32_t last = -1;
        WidenByStaying(openEnd + 1, closeStart - 1, first, last);
        const int32_t openAt = PlacedTag(openStart, openEnd);
        const int32_t closeAt = PlacedTag(closeStart, closeEnd);
        // Tags move only when there is text between them and both are intact. With the text at
        // places 4 to 7, an opening tag at 8 goes in front of 4 and a closing tag at 1 goes behind
        // 7.
        if (last != -1 && openAt != -1 && closeAt != -1) {
            if (openAt > first) PlanTagMove(openAt, openEnd - openStart + 1, first, false, openStart);
            if (closeAt < last) PlanTagMove(closeAt, closeEnd - closeStart + 1, last, true, closeStart);
        }
        // Tags that stay in place belong to the span an outer pair must enclose. Tags that move
        // are skipped as left, but they land beside an anchor within the span.
        WidenByStaying(openStart, openEnd, first, last);
        WidenByStaying(closeStart, closeEnd, first, last);
        pair.first = first;
        pair.last = last;
        pairAt[static_cast<size_t>(openStart)] = static_cast<int32_t>(p);
    }
}

void TextProcessorBidi::ApplyTagMoves() {
    // The walk below takes the moves in one pass, so they must come in order of anchor, those
    // before an anchor ahead of those after it.
    std::sort(tagMoves.begin(), tagMoves.end());
    reordered.clear();
    reordered.reserve(order.size());
    size_t move = 0;
    const auto moveHere = [this, &move](int32_t anchor, bool after) {
        for (; move < tagMoves.size() && tagMoves[move].anchor == anchor && tagMoves[move].after == after;
             ++move) {
            const auto from = order.begin() + tagMoves[move].from;
            reordered.insert(reordered.end(), from, from + tagMoves[move].length);
        }
    };
    // Place numbers refer to the old order throughout, which is why the result is built in a
    // second list. Swapping afterwards keeps both buffers for reuse.
    for (size_t k = 0; k < order.size(); ++k) {
        if (placeUse[k] == kPlaceLeft) continue;
        moveHere(static_cast<int32_t>(k), false);
        reordered.push_back(order[k]);
        moveHere(static_cast<int32_t>(k), true);
    }
    order.swap(reordered);
}

void TextProcessorBidi::KeepTagsAroundTheirText() {
    if (tagPairs.empty()) return;
    // positionOf turns order around: it gives the place of a source unit, or -1 for a unit that
    // order does not hold. With order 2 0 1, unit 0 is at place 1.
    positionOf.assign(source.size(), -1);
    for (size_t k = 0; k < order.size(); ++k)
        positionOf[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);
    pairAt.assign(source.size(), -1);
    placeUse.assign(order.size(), 0);
    tagMoves.clear();
    PlanTagMoves();
    if (!tagMoves.empty()) ApplyTagMoves();
}

// A startIndex of -1 means that no word is being collected. The flow, the class and the flags are
// left alone because StartWord sets them.
void TextProcessorBidi::ResetWord() {
    word.startIndex = -1;
    word.wordLength = 0;
    word.subWords.clear();
    word.subWordEnded = true;
}

// Swaps the mirrored forms of neutrals in [from, to), such as "(" and ")". Running it twice over
// the same neutrals restores them, which the callers use to undo the mirroring when a word gives
// its trailing neutrals back. The subwords are in text order, so one forward pass is enough.
void TextProcessorBidi::MirrorNeutrals(int32_t from, int32_t to) {
    const auto end = std::min(to, static_cast<int32_t>(source.size()));
    size_t sub = 0;
    for (int32_t i = std::max(from, 0); i < end; ++i) {
        while (sub < word.subWords.size() &&
               word.subWords[sub].startIndex + word.subWords[sub].wordLength <= i) {
            ++sub;
        }
        // A tag stays exactly as written.
        if (sub < word.subWords.size() && word.subWords[sub].isRichText &&
            word.subWords[sub].startIndex <= i) {
            // Goes to the tag's last unit; the loop's own step then leaves the tag.
            i = word.subWords[sub].startIndex + word.subWords[sub].wordLength - 1;
            continue;
        }
        char16_t& c = source[static_cast<size_t>(i)];
        if (CharacterData::GetBidiClass(c) == BidiClass::ON) c = CharacterData::GetMirror(c);
    }
}

// Finds the first brackets at or after index again, since the walk may have gone back. The zero
// makes MeetBrackets look at the lists on its next call.
void TextProcessorBidi::RewindBrackets(int32_t index) {
    nextOpening = FirstAtOrAfter(openingBrackets, index);
    nextClosing = FirstAtOrAfter(closingBrackets, index);
    noBracketBefore = 0;
}

// Keeps the lists in step with source when one unit at index is taken out: for a removal at 5, a
// bracket at 8 moves to 7. One at index itself stays.
void TextProcessorBidi::ShiftBracketsAfter(int32_t index) {
    noBracketBefore = 0;
    for (size_t k = FirstAtOrAfter(openingBrackets, index + 1); k < openingBrackets.size(); ++k)
        --openingBrackets[k].index;
    for (size_t k = FirstAtOrAfter(closingBrackets, index + 1); k < closingBrackets.size(); ++k)
        --closingBrackets[k].index;
}

// Tells whether the run of ET units at index is directly followed by a European digit. The answer
// holds for the entire run, so it is remembered: in "$$5" the scan at 0 covers 0 and 1, and a long
// run is not scanned again for each unit.
bool TextProcessorBidi::EtRunReachesEuropean(int32_t index) {
    if (index >= etScanFrom && index < etScanEnd) return etScanFoundEuropean;
    const auto length = static_cast<int32_t>(source.size());
    int32_t j = index + 1;
    while (j < length && ClassAt(source, j) == BidiClass::ET) ++j;
    etScanFrom = index;
    etScanEnd = j;
    etScanFoundEuropean = j < length && ClassAt(source, j) == BidiClass::EN;
    return etScanFoundEuropean;
}

// Reversing writes the positions 3 4 as 4 3 but keeps the two halves of a surrogate pair in their
// order, or the character would break.
void TextProcessorBidi::WriteSubWord(Order& target, const SubWord& subWord, bool reverse) const {
    const int32_t first = subWord.startIndex;
    const int32_t last = first + subWord.wordLength;
    if (reverse) {
        for (int32_t i = last - 1; i >= first; --i) {
            if (i > first && IsPairAt(source, i - 1)) {
                target.push_back(i - 1);
                target.push_back(i);
                --i;
            } else {
                target.push_back(i);
            }
        }
    } else {
        for (int32_t i = first; i < last; ++i) target.push_back(i);
    }
}

// Writes the neutrals after the last word straight in paragraph order.
void TextProcessorBidi::WriteTrailing(Order& target, int32_t from, TextFlow textFlow,
                                      TextFlow outerFlow) const {
    // Tags among the trailing characters are written as inside a word, so they stay readable.
    const auto length = static_cast<int32_t>(source.size());
    size_t sub = 0;
    for (int32_t i = std::max(from, 0); i < length; ++i) {
        while (sub < word.subWords.size() && word.subWords[sub].startIndex < i) ++sub;
        if (sub < word.subWords.size() && word.subWords[sub].startIndex == i &&
            word.subWords[sub].isRichText && i + word.subWords[sub].wordLength <= length) {
            // When the paragraph runs against the field, the list is reversed at the end, so a tag
            // is written backwards here to come out readable.
            WriteSubWord(target, word.subWords[sub], textFlow != outerFlow);
            i += word.subWords[sub].wordLength - 1;
            continue;
        }
        target.push_back(i);
    }
}

// Writes the collected word to target and returns how many units the Arabic fix took out of
// source. Callers must subtract that number from any index behind the word.
int32_t TextProcessorBidi::AppendWord(Order& target, TextFlow textFlow, TextFlow outerFlow) {
    if (word.textFlow == TextFlow::Any) word.textFlow = textFlow;
    int32_t removed = 0;
    // Runs before the bounds are read, since it can shorten source.
    if (word.charType == BidiClass::AL) removed = FixArabicStringInSource();
    const int32_t start = word.startIndex;
    const int32_t end = std::min(start + word.wordLength, static_cast<int32_t>(source.size()));
    const bool tagReversed = textFlow != outerFlow;
    const auto& subWords = word.subWords;
    // The word runs with the paragraph and is written in text order. Right-to-left letters at 0 to
    // 2 and digits at 3 and 4 give 0 1 2 4 3; in a left-to-right field the final reversal makes
    // that 3 4 2 1 0.
    if (word.textFlow == textFlow) {
        size_t sub = 0;
        int32_t i = start;
        while (i < end) {
            while (sub < subWords.size() && subWords[sub].startIndex < i) ++sub;
            if (sub < subWords.size() && subWords[sub].startIndex == i) {
                const SubWord& subWord = subWords[sub];
                if (subWord.startIndex + subWord.wordLength > end) break;
                // Digits go against the walk, so that they read left to right.
                WriteSubWord(target, subWord, subWord.isRichText ? tagReversed : true);
                i += subWord.wordLength;
                ++sub;
                continue;
            }
            target.push_back(i);
            ++i;
        }
    } else {
        // The word runs against the paragraph and is written from its end. In a left-to-right
        // paragraph, right-to-left letters at 4 to 6 and digits at 7 and 8 give 7 8 6 5 4, so the
        // digits still read forwards.
        auto sub = static_cast<int32_t>(subWords.size()) - 1;
        // Tags that left the word with its trailing characters are not part of it any more.
        while (sub >= 0 &&
               subWords[static_cast<size_t>(sub)].startIndex + subWords[static_cast<size_t>(sub)].wordLength >
                   end)
            --sub;
        int32_t i = end - 1;
        while (i >= start) {
            if (sub >= 0) {
                const SubWord& subWord = subWords[static_cast<size_t>(sub)];
                if (subWord.startIndex + subWord.wordLength - 1 == i) {
                    WriteSubWord(target, subWord, subWord.isRichText ? tagReversed : false);
                    i = subWord.startIndex - 1;
                    --sub;
                    continue;
                }
                // This subword ends behind the walk, so it can no longer match and is passed over.
                if (subWord.startIndex + subWord.wordLength - 1 > i) {
                    --sub;
                    continue;
                }
            }
            if (i > start && IsPairAt(source, i - 1)) {
                target.push_back(i - 1);
                target.push_back(i);
                i -= 2;
                continue;
            }
            target.push_back(i);
            --i;
        }
    }
    return removed;
}

TextFlow TextProcessorBidi::ProcessText(std::u16string& builder, TextFlow outerFlow) {
    Prepare(builder, outerFlow);
    int32_t i = 0;
    // The size is read anew on every turn because source can get shorter, and i can step back when
    // a word ends. An ended word keeps at least its first unit, so the loop still moves forward.
    while (i < static_cast<int32_t>(source.size())) {
        Resolved resolved = ResolveWeakType(i);
        const int32_t afterTag = MeetBrackets(i, resolved);
        i = afterTag != -1 ? afterTag : CollectWord(i, resolved);
    }
    // The last word has no following unit to end it, and its positions must be in the list before
    // the final order is made.
    EndLastWord();
    WriteFinalOrder(builder);
    return paragraphFlow;
}

void TextProcessorBidi::Prepare(const std::u16string& builder, TextFlow outerFlow) {
    paragraphFlow = GetTextFlow(builder);
    source.assign(builder);
    // From here on the field's flow is LTR or RTL, since GetTextFlow does not return Any.
    fieldFlow = outerFlow == TextFlow::Any ? paragraphFlow : outerFlow;
    order.clear();
    order.reserve(source.size());
    innerOrder.clear();
    // A paragraph that runs against its field is gathered in innerOrder first and reversed as a
    // whole at the end; otherwise the words go straight to order.
    target = paragraphFlow == fieldFlow ? &order : &innerOrder;
    if (target == &innerOrder) innerOrder.reserve(source.size());

    // PairTags reads the bracket lists, so the pairs must be found first, and both need source
    // before it is changed.
    generateBraketPairs(fieldFlow);
    PairTags();
    ResetWord();
    nextOpening = 0;
    nextClosing = 0;
    noBracketBefore = 0;
    etScanFrom = 0;
    // An end below the start makes the remembered range empty, so nothing is answered from the
    // previous text.
    etScanEnd = -1;

    // Digits and neutrals before the first letter act as if a letter of the paragraph's direction
    // came before them.
    strongClass = paragraphFlow == TextFlow::RTL ? BidiClass::R : BidiClass::L;
    previousClass = strongClass;
    bracketFlow = TextFlow::Any;
}

// Finds the class a unit acts as from its own class, the one before, the last strong letter and
// what follows. It updates strongClass and previousClass, so it must run once per step of the
// walk, ahead of MeetBrackets and CollectWord.
[[gnu::always_inline]] inline TextProcessorBidi::Resolved TextProcessorBidi::ResolveWeakType(int32_t i) {
    const auto length = static_cast<int32_t>(source.size());
    const auto classAt = [this](int32_t index) {
        return CharacterData::BidiClassOf(entries[source[static_cast<size_t>(index)]]);
    };
    const BidiClass type = classAt(i);
    const bool last = i + 1 >= length;
    const BidiClass strong = strongClass;
    const BidiClass previous = previousClass;

    // Weak types, in the reduced form this system uses.
    BidiClass resolved = type;
    switch (type) {
        case BidiClass::EN:
            // After an Arabic letter European digits act as Arabic ones.
            resolved = strong == BidiClass::AL ? BidiClass::AN : BidiClass::EN;
            break;
        case BidiClass::ES:
            // A sign joins a number only between two European digits, as in "3+4"; at the end of
            // the text it is neutral.
            resolved = previous == BidiClass::EN && !last && classAt(i + 1) == BidiClass::EN ? BidiClass::EN
                                                                                             : BidiClass::ON;
            break;
        case BidiClass::ET:
            // A terminator after a digit belongs to the number, as in "5%". In front of one, as in
            // "$5", it does so unless the last strong letter is Arabic.
            if (previous == BidiClass::EN) {
                resolved = BidiClass::EN;
            } else {
                resolved = strong != BidiClass::AL && EtRunReachesEuropean(i) ? BidiClass::EN : BidiClass::ON;
            }
            break;
        case BidiClass::CS:
            resolved = BidiClass::ON;
            if (!last && (previous == BidiClass::AN || previous == BidiClass::EN)) {
                const BidiClass next = classAt(i + 1);
                // A separator stays in the number between digits of one kind, as in "1,5"; in "1,
                // 5" the space makes it neutral.
                if (next == previous) {
                    // The next unit is looked up raw. After an Arabic letter the digit before the
                    // separator is already AN while the one behind it still shows as EN, so that
                    // mix has to be accepted here.
                    resolved = previous;
                } else if (strong == BidiClass::AL && previous == BidiClass::AN && next == BidiClass::EN) {
                    resolved = BidiClass::AN;
                }
            }
            break;
        default:
            break;
    }
    BidiClass f;
    if (type == BidiClass::NSM) {
        // previousClass is left alone, so several marks in a row all follow the same character.
        f = previous;
    } else {
        // Keeps EN even where f becomes L, because the separator rules above must still see a
        // digit: in "a1,5" the comma joins the number and then becomes L as well.
        previousClass = resolved;
        f = resolved == BidiClass::EN && strong == BidiClass::L ? BidiClass::L : resolved;
    }
    if (type == BidiClass::L || type == BidiClass::R || type == BidiClass::AL) strongClass = type;
    return {type, f, DirectionOf(f), IsLetterOrNumber(f), IsNumber(f)};
}

// Runs for every character: inline, with the bracket events themselves out of line.
inline int32_t TextProcessorBidi::MeetBrackets(int32_t i, Resolved& resolved) {
    // Bracket events, met in text order.
    if (i >= noBracketBefore) {
        while (nextOpening < openingBrackets.size() && openingBrackets[nextOpening].index < i) ++nextOpening;
        while (nextClosing < closingBrackets.size() && closingBrackets[nextClosing].index < i) ++nextClosing;
        const bool opening = nextOpening < openingBrackets.size() && openingBrackets[nextOpening].index == i;
        if (opening || (nextClosing < closingBrackets.size() && closingBrackets[nextClosing].index == i))
            return MeetBracketAt(i, resolved, opening);
        // Until this index there is no bracket to meet, so the units before it skip both lists.
        noBracketBefore =
            std::min(nextOpening < openingBrackets.size() ? openingBrackets[nextOpening].index : kNoBracket,
                     nextClosing < closingBrackets.size() ? closingBrackets[nextClosing].index : kNoBracket);
    }
    // A mark right after a bracket takes the direction the bracket was given; any other unit ends
    // that influence.
    if (resolved.type == BidiClass::NSM) {
        if (bracketFlow != TextFlow::Any) resolved.direction = bracketFlow;
    } else {
        bracketFlow = TextFlow::Any;
    }
    return -1;
}

// Returns the index behind a tag that was taken whole, or -1 when the bracket goes on to
// CollectWord like any other unit, perhaps with a new direction.
int32_t TextProcessorBidi::MeetBracketAt(int32_t i, Resolved& resolved, bool opening) {
    const auto length = static_cast<int32_t>(source.size());
    if (opening) {
        const openingBracketInfo& open = openingBrackets[nextOpening];
        closingBracketInfo& close = closingBrackets[static_cast<size_t>(open.pair)];
        if (open.isRichText) {
            // A tag is kept whole; brackets inside it are part of it.
            const int32_t closeIndex = std::min(close.index, length - 1);
            const int32_t tagLength = closeIndex - i + 1;
            if (word.startIndex == -1) {
                // Straight to the caller's builder, which is never reversed afterwards: the tag goes in
                // its own order, as tags do everywhere else in the result.
                for (int32_t k = i; k <= closeIndex; ++k) order.push_back(k);
            } else {
                word.subWords.push_back({i, tagLength, true});
                // The word's range must cover the tag, since AppendWord walks the range and finds
                // the tag through its subword. Digits behind the tag start a run of their own.
                word.wordLength += tagLength;
                word.subWordEnded = true;
            }
            // Skips the brackets inside the tag, whose units are not visited.
            while (nextOpening < openingBrackets.size() && openingBrackets[nextOpening].index <= closeIndex)
                ++nextOpening;
            while (nextClosing < closingBrackets.size() && closingBrackets[nextClosing].index <= closeIndex)
                ++nextClosing;
            bracketFlow = TextFlow::Any;
            return closeIndex + 1;
        }
        ++nextOpening;
        const BidiClass strong = strongClass;
        // European digits inside count with the last strong letter before the bracket: left to
        // right after L, right to left otherwise.
        const bool ltrFound = open.ltrInside > 0 || (strong == BidiClass::L && open.europeanInside > 0);
        const bool rtlFound = open.rtlInside > 0 || (strong != BidiClass::L && open.europeanInside > 0);
        TextFlow flow = TextFlow::Any;
        if (ltrFound || rtlFound) {
            const TextFlow collecting = word.startIndex == -1 ? TextFlow::Any : word.textFlow;
            // The paragraph's direction wins if it occurs inside. The opposite one is taken only
            // when the word being collected already runs that way: in a left-to-right paragraph,
            // brackets around Hebrew join a Hebrew word before them, but follow the paragraph
            // after a Latin one. With no letter or digit inside, the pair stays neutral.
            if (paragraphFlow == TextFlow::LTR && ltrFound) {
                flow = TextFlow::LTR;
            } else if (paragraphFlow == TextFlow::RTL && rtlFound) {
                flow = TextFlow::RTL;
            } else if (paragraphFlow == TextFlow::RTL && collecting == TextFlow::LTR && ltrFound) {
                flow = TextFlow::LTR;
            } else if (rtlFound && collecting == TextFlow::RTL) {
                flow = TextFlow::RTL;
            } else {
                flow = paragraphFlow;
            }
        }
        // Stored for the closing bracket, which is met later, so that both halves get the same
        // direction.
        close.flow = flow;
        if (flow != TextFlow::Any) resolved.direction = flow;
        bracketFlow = resolved.direction;
    } else {
        const TextFlow flow = closingBrackets[nextClosing].flow;
        ++nextClosing;
        if (flow != TextFlow::Any) resolved.direction = flow;
        bracketFlow = resolved.direction;
    }
    return -1;
}

// Runs for every character, like JoinWord.
inline int32_t TextProcessorBidi::CollectWord(int32_t i, const Resolved& resolved) {
    // Starts, extends or ends the current word and returns the next index to process, which can
    // lie before i when a word gives back its trailing neutrals.
    if (word.startIndex == -1) return StartWord(i, resolved);
    const TextFlow direction = resolved.direction;
    // A word that began with neutrals takes the direction of the first unit that has one. Its
    // neutrals were stored unmirrored while the flow was unknown, so they are mirrored now.
    if (direction != TextFlow::Any && word.textFlow == TextFlow::Any) {
        word.textFlow = direction;
        if (direction == TextFlow::RTL) MirrorNeutrals(word.startIndex, i);
    }
    // A paragraph separator or a unit of the other direction ends the word and is then processed
    // again on its own.
    if (resolved.f == BidiClass::B || (direction != TextFlow::Any && direction != word.textFlow))
        return EndWordBefore(i);
    JoinWord(i, resolved);
    return i + 1;
}

int32_t TextProcessorBidi::StartWord(int32_t i, const Resolved& resolved) {
    if (resolved.f == BidiClass::B) {
        order.push_back(i);
        return i + 1;
    }
    word.startIndex = i;
    word.wordLength = 1;
    word.charType = resolved.f;
    word.textFlow = resolved.direction;
    word.hasLetterOrNumber = resolved.letterOrNumber;
    word.nonLetterStartAt = -1;
    word.subWords.clear();
    word.subWordEnded = true;
    char16_t& c = source[static_cast<size_t>(i)];
    // A neutral has a direction at this point only as a bracket settled by MeetBracketAt. Others
    // wait until the word's flow is known.
    if (resolved.type == BidiClass::ON && resolved.direction == TextFlow::RTL)
        c = CharacterData::GetMirror(c);
    // Digits in a right-to-left word are tracked as runs, because they must read left to right
    // within it.
    if (resolved.number && word.textFlow == TextFlow::RTL) {
        word.subWords.push_back({i, 1, false});
        word.subWordEnded = false;
    }
    return i + 1;
}

int32_t TextProcessorBidi::EndWordBefore(int32_t i) {
    int32_t resume = i;
    // For a left-to-right "abc ", a Hebrew word at 4 to 9 and ", def", the word shrinks to 6 units
    // and the walk resumes at 10, the comma. Neutrals already mirrored for the Hebrew word are
    // turned back first.
    if (word.hasLetterOrNumber && word.textFlow != paragraphFlow && word.nonLetterStartAt != -1) {
        // Neutrals between two runs go with the paragraph, not with the run against it.
        if (word.textFlow == TextFlow::RTL) MirrorNeutrals(word.nonLetterStartAt, i);
        word.wordLength = word.nonLetterStartAt - word.startIndex;
        resume = word.nonLetterStartAt;
    }
    // Source may have lost units before resume, which moves it down by the same number.
    resume -= AppendWord(*target, paragraphFlow, fieldFlow);
    ResetWord();
    // Whatever is processed again meets its brackets again.
    RewindBrackets(resume);
    bracketFlow = TextFlow::Any;
    return resume;
}

inline void TextProcessorBidi::JoinWord(int32_t i, const Resolved& resolved) {
    // Extends the current digit run, or opens one if the last run has ended.
    if (resolved.number && word.textFlow == TextFlow::RTL) {
        if (word.subWordEnded) {
            word.subWords.push_back({i, 1, false});
        } else {
            ++word.subWords.back().wordLength;
        }
        word.subWordEnded = false;
    } else if (!word.subWordEnded) {
        word.subWordEnded = true;
        // A run of one digit reads the same either way, so it needs no entry.
        if (!word.subWords.empty() && !word.subWords.back().isRichText &&
            word.subWords.back().wordLength == 1) {
            word.subWords.pop_back();
        }
    }
    if (resolved.letterOrNumber) word.hasLetterOrNumber = true;
    // nonLetterStartAt marks where the trailing stretch without direction begins; a unit with a
    // direction clears it, since the stretch was then inside the word.
    if (resolved.direction != TextFlow::Any) {
        word.nonLetterStartAt = -1;
    } else if (word.nonLetterStartAt == -1) {
        word.nonLetterStartAt = i;
    }
    // One Arabic letter is enough to send the whole word through the Arabic fix.
    if (resolved.f == BidiClass::AL) word.charType = BidiClass::AL;
    char16_t& c = source[static_cast<size_t>(i)];
    // Neutrals in a word of unknown flow are left for CollectWord to mirror later, which keeps
    // them from being mirrored twice.
    if (resolved.type == BidiClass::ON && resolved.direction != TextFlow::LTR &&
        word.textFlow == TextFlow::RTL)
        c = CharacterData::GetMirror(c);
    ++word.wordLength;
}

// Ends the word as EndWordBefore does, but no units follow, so trailing neutrals are written
// directly instead of being processed again.
void TextProcessorBidi::EndLastWord() {
    if (word.startIndex == -1) return;
    int32_t trailingFrom = -1;
    if (word.hasLetterOrNumber && word.textFlow != paragraphFlow && word.nonLetterStartAt != -1) {
        if (word.textFlow == TextFlow::RTL)
            MirrorNeutrals(word.nonLetterStartAt, static_cast<int32_t>(source.size()));
        word.wordLength = word.nonLetterStartAt - word.startIndex;
        trailingFrom = word.nonLetterStartAt;
    }
    const int32_t removed = AppendWord(*target, paragraphFlow, fieldFlow);
    // The trailing part begins earlier by the number of units the Arabic fix took out.
    if (trailingFrom != -1) WriteTrailing(*target, trailingFrom - removed, paragraphFlow, fieldFlow);
    ResetWord();
}

void TextProcessorBidi::WriteFinalOrder(std::u16string& builder) {
    // The reversed paragraph goes behind anything written straight to order, such as a tag met
    // before the first word.
    if (paragraphFlow != fieldFlow) AppendReversed(order, innerOrder, 0, innerOrder.size(), source);
    // Needs the complete order and changes it, so it stands between the reversal and the copy.
    KeepTagsAroundTheirText();
    // The result is shorter than the input when the Arabic fix took units out.
    builder.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) builder[k] = source[static_cast<size_t>(order[k])];
}

}  // namespace oudiro
