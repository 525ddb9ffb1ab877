/*
 * Hands a warning to the sink that was set, or prints it to stderr when there is none.
 */
#include "text/TextLog.h"

#include <cstdio>
#include <utility>

namespace oudiro {

namespace {

TextLog::Sink& CurrentSink() {
    static TextLog::Sink sink;
    return sink;
}

}  // namespace

void TextLog::SetWarningSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void TextLog::Warning(std::string_view message) {
    if (const Sink& sink = CurrentSink()) {
        sink(message);
        return;
    }
    // A string_view need not end in a null, so its length is passed.
    std::fprintf(stderr, "Warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace oudiro
