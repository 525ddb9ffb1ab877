/*
 * Finds split offsets in UTF-8 text with ICU and reverses a line for display. LineBreaks and
 * ClusterBreaks differ in the iterator they hand to Breaks, which does the walk; ReverseLine needs
 * no iterator and relies on character categories alone.
 */
#include "text/TextBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace oudiro {

namespace {

std::vector<std::size_t> Breaks(icu::BreakIterator* iterator, std::string_view utf8) {
    std::vector<std::size_t> out;
    if (utf8.empty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (iterator && U_SUCCESS(status)) iterator->setText(text, status);
    if (!iterator || U_FAILURE(status)) {
        utext_close(text);
        // Without a working iterator the whole text counts as one piece, so the last offset still
        // equals the text's size.
        out.push_back(utf8.size());
        return out;
    }
    // setText leaves the iterator at the start, so the first next() already goes past offset 0.
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
        out.push_back(static_cast<std::size_t>(at));
    utext_close(text);
    if (out.empty() || out.back() != utf8.size()) out.push_back(utf8.size());
    return out;
}

icu::BreakIterator* LineIterator() {
    // An iterator carries its text and position, so threads cannot share one; it is built on a
    // thread's first call and then reused.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        // A failed creation is kept as null, which sends Breaks to its one-piece result.
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iterator.get();
}

icu::BreakIterator* ClusterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iterator.get();
}

}  // namespace

std::vector<std::size_t> TextBreaks::LineBreaks(std::string_view utf8) {
    return Breaks(LineIterator(), utf8);
}

std::vector<std::size_t> TextBreaks::ClusterBreaks(std::string_view utf8) {
    return Breaks(ClusterIterator(), utf8);
}

std::string TextBreaks::ReverseLine(std::string_view utf8) {
    // Groups of a code point and the marks after it, then written last group first.
    std::vector<std::pair<std::size_t, std::size_t>> groups;  // [start, end)
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    for (int32_t at = 0; at < length;) {
        const int32_t start = at;
        UChar32 cp = 0;
        // Moves at past the code point; malformed bytes give a negative cp and form a group that
        // is copied unchanged.
        U8_NEXT(bytes, at, length, cp);
        const int8_t type = cp < 0 ? static_cast<int8_t>(U_UNASSIGNED) : u_charType(cp);
        // Variation selectors and the keycap mark belong to emoji, which come reversed already.
        const bool mark =
            (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK) &&
            !(cp >= 0xFE00 && cp <= 0xFE0F) && cp != 0x20E3 && !(cp >= 0xE0100 && cp <= 0xE01EF);
        // A mark at the very start has no letter to join and opens its own group. Letter A, its
        // mark m and letter B come out as B, A, m.
        if (mark && !groups.empty())
            groups.back().second = static_cast<std::size_t>(at);
        else
            groups.emplace_back(static_cast<std::size_t>(start), static_cast<std::size_t>(at));
    }
    std::string out;
    out.reserve(utf8.size());
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        out.append(utf8.substr(it->first, it->second - it->first));
    return out;
}

}  // namespace oudiro
