#include "text/TextProcessorBidi.h"

#include <algorithm>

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

// Appends [first, last) from the last unit to the first, keeping each surrogate pair in its own
// order: a character outside the Basic Multilingual Plane is one character on screen.
void AppendReversed(std::u16string& builder, const char16_t* first, const char16_t* last) {
    while (last != first) {
        --last;
        if (last != first && IsLowSurrogate(*last) && IsHighSurrogate(*(last - 1))) {
            builder.append(last - 1, 2);
            --last;
        } else {
            builder.push_back(*last);
        }
    }
}

template <typename Bracket>
size_t FirstAtOrAfter(const std::vector<Bracket>& brackets, int32_t index) {
    auto it = std::lower_bound(brackets.begin(), brackets.end(), index,
                               [](const Bracket& bracket, int32_t value) { return bracket.index < value; });
    return static_cast<size_t>(it - brackets.begin());
}

}  // namespace

TextProcessorBidi::Word::Word(int32_t capacity) {
    if (capacity >= 1) subWords.reserve(static_cast<size_t>(capacity));
}

TextProcessorBidi::TextProcessorBidi() : word(10) {
    braketStack.reserve(10);
    openingBrackets.reserve(5);
    closingBrackets.reserve(5);
}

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
    return ToUtf8(ProcessTextForLTRField(std::u16string_view(ToUtf16(utf8))));
}

std::string TextProcessorBidi::ProcessTextForRTLField(std::string_view utf8) {
    return ToUtf8(ProcessTextForRTLField(std::u16string_view(ToUtf16(utf8))));
}

TextFlow TextProcessorBidi::ProcessTextForLTRField(std::u16string& builder) {
    return ProcessText(builder, TextFlow::LTR);
}

TextFlow TextProcessorBidi::ProcessTextForRTLField(std::u16string& builder) {
    return ProcessText(builder, TextFlow::RTL);
}

TextFlow TextProcessorBidi::ProcessTextForDualField(std::u16string& builder) {
    return ProcessText(builder, TextFlow::Any);
}

void TextProcessorBidi::generateBraketPairs(TextFlow outerFlow) {
    braketStack.clear();
    waitingClosers.clear();
    openingBrackets.clear();
    closingBrackets.clear();
    const auto length = static_cast<int32_t>(source.size());
    // Running counts of the strong and number classes before the current index.
    int32_t ltr = 0;
    int32_t rtl = 0;
    int32_t european = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = source[static_cast<size_t>(i)];
        const BracketType bracket = CharacterData::GetBracketType(c);
        if (bracket == BracketType::Close && waitingClosers[c] > 0) {
            for (auto k = static_cast<int32_t>(braketStack.size()) - 1; k >= 0; --k) {
                const bracketStackInfo& open = braketStack[static_cast<size_t>(k)];
                if (open.mirror != c) continue;
                const char16_t openChar = source[static_cast<size_t>(open.index)];
                const bool isRichText = (outerFlow == TextFlow::RTL && openChar == u'<') ||
                                        (outerFlow == TextFlow::LTR && open.index + 1 < length &&
                                         source[static_cast<size_t>(open.index) + 1] == u'/');
                closingBrackets.push_back({i, TextFlow::Any});
                openingBracketInfo info;
                info.index = open.index;
                info.isRichText = isRichText;
                info.pair = static_cast<int32_t>(closingBrackets.size()) - 1;
                info.ltrInside = ltr - open.ltrBefore;
                info.rtlInside = rtl - open.rtlBefore;
                info.europeanInside = european - open.europeanBefore;
                openingBrackets.push_back(info);
                for (size_t popped = static_cast<size_t>(k); popped < braketStack.size(); ++popped) {
                    --waitingClosers[braketStack[popped].mirror];
                }
                braketStack.resize(static_cast<size_t>(k));
                break;
            }
        }
        switch (CharacterData::GetBidiClass(c)) {
            case BidiClass::L:
                ++ltr;
                break;
            case BidiClass::R:
            case BidiClass::AL:
            case BidiClass::AN:
                ++rtl;
                break;
            case BidiClass::EN:
                ++european;
                break;
            default:
                break;
        }
        if (bracket == BracketType::Open) {
            const char16_t mirror = CharacterData::GetMirror(c);
            braketStack.push_back({i, mirror, ltr, rtl, european});
            ++waitingClosers[mirror];
        }
    }
    // Closing brackets are recorded in text order already; the openings need sorting, and their
    // pair positions stay valid because the closing list keeps its order.
    if (!openingBrackets.empty()) std::sort(openingBrackets.begin(), openingBrackets.end());
}

void TextProcessorBidi::ResetWord() {
    word.startIndex = -1;
    word.wordLength = 0;
    word.subWords.clear();
    word.subWordEnded = true;
}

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
            i = word.subWords[sub].startIndex + word.subWords[sub].wordLength - 1;
            continue;
        }
        char16_t& c = source[static_cast<size_t>(i)];
        if (CharacterData::GetBidiClass(c) == BidiClass::ON) c = CharacterData::GetMirror(c);
    }
}

void TextProcessorBidi::RewindBrackets(int32_t index) {
    nextOpening = FirstAtOrAfter(openingBrackets, index);
    nextClosing = FirstAtOrAfter(closingBrackets, index);
}

void TextProcessorBidi::ShiftBracketsAfter(int32_t index) {
    for (size_t k = FirstAtOrAfter(openingBrackets, index + 1); k < openingBrackets.size(); ++k)
        --openingBrackets[k].index;
    for (size_t k = FirstAtOrAfter(closingBrackets, index + 1); k < closingBrackets.size(); ++k)
        --closingBrackets[k].index;
}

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

void TextProcessorBidi::WriteSubWord(std::u16string& builder, const SubWord& subWord, bool reverse) const {
    const char16_t* first = source.data() + subWord.startIndex;
    const char16_t* last = first + subWord.wordLength;
    if (reverse) {
        AppendReversed(builder, first, last);
    } else {
        builder.append(first, last);
    }
}

void TextProcessorBidi::WriteTrailing(std::u16string& builder, int32_t from, TextFlow textFlow,
                                      TextFlow outerFlow) const {
    // Tags among the trailing characters are written as inside a word, so they stay readable.
    const auto length = static_cast<int32_t>(source.size());
    size_t sub = 0;
    for (int32_t i = std::max(from, 0); i < length; ++i) {
        while (sub < word.subWords.size() && word.subWords[sub].startIndex < i) ++sub;
        if (sub < word.subWords.size() && word.subWords[sub].startIndex == i &&
            word.subWords[sub].isRichText && i + word.subWords[sub].wordLength <= length) {
            WriteSubWord(builder, word.subWords[sub], textFlow != outerFlow);
            i += word.subWords[sub].wordLength - 1;
            continue;
        }
        builder.push_back(source[static_cast<size_t>(i)]);
    }
}

int32_t TextProcessorBidi::AppendWord(std::u16string& builder, TextFlow textFlow, TextFlow outerFlow) {
    if (word.textFlow == TextFlow::Any) word.textFlow = textFlow;
    int32_t removed = 0;
    if (word.charType == BidiClass::AL) removed = FixArabicStringInSource();
    const int32_t start = word.startIndex;
    const int32_t end = std::min(start + word.wordLength, static_cast<int32_t>(source.size()));
    const bool tagReversed = textFlow != outerFlow;
    const auto& subWords = word.subWords;
    if (word.textFlow == textFlow) {
        size_t sub = 0;
        int32_t i = start;
        while (i < end) {
            while (sub < subWords.size() && subWords[sub].startIndex < i) ++sub;
            if (sub < subWords.size() && subWords[sub].startIndex == i) {
                const SubWord& subWord = subWords[sub];
                if (subWord.startIndex + subWord.wordLength > end) break;
                // Digits go against the walk, so that they read left to right.
                WriteSubWord(builder, subWord, subWord.isRichText ? tagReversed : true);
                i += subWord.wordLength;
                ++sub;
                continue;
            }
            builder.push_back(source[static_cast<size_t>(i)]);
            ++i;
        }
    } else {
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
                    WriteSubWord(builder, subWord, subWord.isRichText ? tagReversed : false);
                    i = subWord.startIndex - 1;
                    --sub;
                    continue;
                }
                if (subWord.startIndex + subWord.wordLength - 1 > i) {
                    --sub;
                    continue;
                }
            }
            const char16_t c = source[static_cast<size_t>(i)];
            if (i > start && IsLowSurrogate(c) && IsHighSurrogate(source[static_cast<size_t>(i) - 1])) {
                builder.append(source, static_cast<size_t>(i) - 1, 2);
                i -= 2;
                continue;
            }
            builder.push_back(c);
            --i;
        }
    }
    return removed;
}

TextFlow TextProcessorBidi::ProcessText(std::u16string& builder, TextFlow outerFlow) {
    const TextFlow textFlow = GetTextFlow(builder);
    source.assign(builder);
    builder.clear();
    if (outerFlow == TextFlow::Any) outerFlow = textFlow;
    innerBuilder.clear();
    std::u16string& target = textFlow == outerFlow ? builder : innerBuilder;
    if (&target == &innerBuilder) innerBuilder.reserve(source.size());

    generateBraketPairs(outerFlow);
    ResetWord();
    nextOpening = 0;
    nextClosing = 0;
    etScanFrom = 0;
    etScanEnd = -1;

    BidiClass strong = textFlow == TextFlow::RTL ? BidiClass::R : BidiClass::L;
    BidiClass previous = strong;
    // Direction of the bracket just met, carried to the marks right after it.
    TextFlow bracketFlow = TextFlow::Any;

    int32_t i = 0;
    while (i < static_cast<int32_t>(source.size())) {
        const auto length = static_cast<int32_t>(source.size());
        const char16_t c = source[static_cast<size_t>(i)];
        const BidiClass type = CharacterData::GetBidiClass(c);
        const bool last = i + 1 >= length;

        // Weak types, in the reduced form this system uses.
        BidiClass resolved = type;
        switch (type) {
            case BidiClass::EN:
                resolved = strong == BidiClass::AL ? BidiClass::AN : BidiClass::EN;
                break;
            case BidiClass::ES:
                resolved = previous == BidiClass::EN && !last && ClassAt(source, i + 1) == BidiClass::EN
                               ? BidiClass::EN
                               : BidiClass::ON;
                break;
            case BidiClass::ET:
                if (previous == BidiClass::EN) {
                    resolved = BidiClass::EN;
                } else {
                    resolved =
                        strong != BidiClass::AL && EtRunReachesEuropean(i) ? BidiClass::EN : BidiClass::ON;
                }
                break;
            case BidiClass::CS:
                resolved = BidiClass::ON;
                if (!last && (previous == BidiClass::AN || previous == BidiClass::EN)) {
                    const BidiClass next = ClassAt(source, i + 1);
                    if (next == previous) {
                        resolved = previous;
                    } else if (strong == BidiClass::AL && previous == BidiClass::AN &&
                               next == BidiClass::EN) {
                        resolved = BidiClass::AN;
                    }
                }
                break;
            default:
                break;
        }
        BidiClass f;
        if (type == BidiClass::NSM) {
            f = previous;
        } else {
            previous = resolved;
            f = resolved == BidiClass::EN && strong == BidiClass::L ? BidiClass::L : resolved;
        }
        if (type == BidiClass::L || type == BidiClass::R || type == BidiClass::AL) strong = type;
        TextFlow direction = DirectionOf(f);
        const bool letterOrNumber = IsLetterOrNumber(f);
        const bool number = IsNumber(f);

        // Bracket events, met in text order.
        while (nextOpening < openingBrackets.size() && openingBrackets[nextOpening].index < i) ++nextOpening;
        while (nextClosing < closingBrackets.size() && closingBrackets[nextClosing].index < i) ++nextClosing;
        if (nextOpening < openingBrackets.size() && openingBrackets[nextOpening].index == i) {
            const openingBracketInfo& open = openingBrackets[nextOpening];
            closingBracketInfo& close = closingBrackets[static_cast<size_t>(open.pair)];
            if (open.isRichText) {
                // A tag is kept whole; brackets inside it are part of it.
                const int32_t closeIndex = std::min(close.index, length - 1);
                const int32_t tagLength = closeIndex - i + 1;
                if (word.startIndex == -1) {
                    // Straight to the caller's builder, which is never reversed afterwards: the tag goes in
                    // its own order, as tags do everywhere else in the result.
                    builder.append(source, static_cast<size_t>(i), static_cast<size_t>(tagLength));
                } else {
                    word.subWords.push_back({i, tagLength, true});
                    word.wordLength += tagLength;
                    word.subWordEnded = true;
                }
                while (nextOpening < openingBrackets.size() &&
                       openingBrackets[nextOpening].index <= closeIndex)
                    ++nextOpening;
                while (nextClosing < closingBrackets.size() &&
                       closingBrackets[nextClosing].index <= closeIndex)
                    ++nextClosing;
                bracketFlow = TextFlow::Any;
                i = closeIndex + 1;
                continue;
            }
            ++nextOpening;
            const bool ltrFound = open.ltrInside > 0 || (strong == BidiClass::L && open.europeanInside > 0);
            const bool rtlFound = open.rtlInside > 0 || (strong != BidiClass::L && open.europeanInside > 0);
            TextFlow flow = TextFlow::Any;
            if (ltrFound || rtlFound) {
                const TextFlow collecting = word.startIndex == -1 ? TextFlow::Any : word.textFlow;
                if (textFlow == TextFlow::LTR && ltrFound) {
                    flow = TextFlow::LTR;
                } else if (textFlow == TextFlow::RTL && rtlFound) {
                    flow = TextFlow::RTL;
                } else if (textFlow == TextFlow::RTL && collecting == TextFlow::LTR && ltrFound) {
                    flow = TextFlow::LTR;
                } else if (rtlFound && collecting == TextFlow::RTL) {
                    flow = TextFlow::RTL;
                } else {
                    flow = textFlow;
                }
            }
            close.flow = flow;
            if (flow != TextFlow::Any) direction = flow;
            bracketFlow = direction;
        } else if (nextClosing < closingBrackets.size() && closingBrackets[nextClosing].index == i) {
            const TextFlow flow = closingBrackets[nextClosing].flow;
            ++nextClosing;
            if (flow != TextFlow::Any) direction = flow;
            bracketFlow = direction;
        } else if (type == BidiClass::NSM) {
            if (bracketFlow != TextFlow::Any) direction = bracketFlow;
        } else {
            bracketFlow = TextFlow::Any;
        }

        // Words.
        if (word.startIndex == -1) {
            if (f == BidiClass::B) {
                builder.push_back(c);
                ++i;
                continue;
            }
            word.startIndex = i;
            word.wordLength = 1;
            word.charType = f;
            word.textFlow = direction;
            word.hasLetterOrNumber = letterOrNumber;
            word.nonLetterStartAt = -1;
            word.subWords.clear();
            word.subWordEnded = true;
            if (type == BidiClass::ON && direction == TextFlow::RTL)
                source[static_cast<size_t>(i)] = CharacterData::GetMirror(c);
            if (number && word.textFlow == TextFlow::RTL) {
                word.subWords.push_back({i, 1, false});
                word.subWordEnded = false;
            }
            ++i;
            continue;
        }

        if (direction != TextFlow::Any && word.textFlow == TextFlow::Any) {
            word.textFlow = direction;
            if (direction == TextFlow::RTL) MirrorNeutrals(word.startIndex, i);
        }

        if (f == BidiClass::B || (direction != TextFlow::Any && direction != word.textFlow)) {
            int32_t resume = i;
            if (word.hasLetterOrNumber && word.textFlow != textFlow && word.nonLetterStartAt != -1) {
                // Neutrals between two runs go with the paragraph, not with the run against it.
                if (word.textFlow == TextFlow::RTL) MirrorNeutrals(word.nonLetterStartAt, i);
                word.wordLength = word.nonLetterStartAt - word.startIndex;
                resume = word.nonLetterStartAt;
            }
            resume -= AppendWord(target, textFlow, outerFlow);
            ResetWord();
            // Whatever is processed again meets its brackets again.
            RewindBrackets(resume);
            bracketFlow = TextFlow::Any;
            i = resume;
            continue;
        }

        if (number && word.textFlow == TextFlow::RTL) {
            if (word.subWordEnded) {
                word.subWords.push_back({i, 1, false});
            } else {
                ++word.subWords.back().wordLength;
            }
            word.subWordEnded = false;
        } else if (!word.subWordEnded) {
            word.subWordEnded = true;
            if (!word.subWords.empty() && !word.subWords.back().isRichText &&
                word.subWords.back().wordLength == 1) {
                word.subWords.pop_back();
            }
        }
        if (letterOrNumber) word.hasLetterOrNumber = true;
        if (direction != TextFlow::Any) {
            word.nonLetterStartAt = -1;
        } else if (word.nonLetterStartAt == -1) {
            word.nonLetterStartAt = i;
        }
        if (f == BidiClass::AL) word.charType = BidiClass::AL;
        if (type == BidiClass::ON && direction != TextFlow::LTR && word.textFlow == TextFlow::RTL) {
            source[static_cast<size_t>(i)] = CharacterData::GetMirror(c);
        }
        ++word.wordLength;
        ++i;
    }

    if (word.startIndex != -1) {
        int32_t trailingFrom = -1;
        if (word.hasLetterOrNumber && word.textFlow != textFlow && word.nonLetterStartAt != -1) {
            if (word.textFlow == TextFlow::RTL)
                MirrorNeutrals(word.nonLetterStartAt, static_cast<int32_t>(source.size()));
            word.wordLength = word.nonLetterStartAt - word.startIndex;
            trailingFrom = word.nonLetterStartAt;
        }
        const int32_t removed = AppendWord(target, textFlow, outerFlow);
        if (trailingFrom != -1) WriteTrailing(target, trailingFrom - removed, textFlow, outerFlow);
        ResetWord();
    }
    if (textFlow != outerFlow)
        AppendReversed(builder, innerBuilder.data(), innerBuilder.data() + innerBuilder.size());
    return textFlow;
}

}  // namespace oudiro
