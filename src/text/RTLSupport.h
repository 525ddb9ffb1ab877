#pragma once

#include <string>
#include <string_view>

namespace oudiro {

// Right-to-left display forms of UTF-8 text, on one shared bidirectional processor (main thread
// only). A text component with its right-to-left flag set shows each line reversed, so the form
// for such a component keeps Arabic in reading order and pre-reverses Latin runs; a left-to-right
// component is given visual order.
//   std::string shown = RTLSupport::FixRTL(name);  // for a right-to-left component
class RTLSupport {
public:
    // Whether the text reads from the right: its first strong character is Arabic or Hebrew.
    static bool IsRTLInput(std::string_view text);
    // The form for a right-to-left component.
    static std::string FixRTL(std::string_view text);
    // The form for a left-to-right component.
    static std::string FixForLTRField(std::string_view text);
    // FixRTL of a format text, keeping its placeholders ("{0}", "{1:D2}") whole and readable, so
    // the text can be filled afterwards with arguments in right-to-left form. Each literal stretch
    // between placeholders is fixed on its own.
    static std::string FixRTLKeepingPlaceholders(std::string_view format);
};

}  // namespace oudiro
