#pragma once

#include <string>
#include <string_view>

namespace oudiro {

// Text from outside (servers, players) shown in a rich-text label: every "<" is followed by an
// invisible zero-width space, so a tag shows as text and changes nothing.
std::string NeutraliseTags(std::string_view text);

// Only http and https addresses may be opened outside the application.
bool IsWebLink(std::string_view url);

}  // namespace oudiro
