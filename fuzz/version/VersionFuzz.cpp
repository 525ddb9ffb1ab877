// The version a client sends, against the version list of the configuration: parsing never fails
// other than by giving none, a parsed number reads back from its canonical text as itself, the order
// is a total order, and the compatibility rule answers for any text.
//
// Input: lines; the last is the client's version, the ones before it the list, a leading '!' marking
// a required version.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "appservices/VersionControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oudiro;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    for (size_t start = 0; lines.size() < 16;) {
        size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }

    VersionControl control;
    std::vector<VersionNumber> numbers;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string_view line = lines[i];
        bool required = !line.empty() && line[0] == '!';
        if (required) line.remove_prefix(1);
        control.versions.emplace_back(std::string(line), required);
    }
    for (std::string_view line : lines) {
        auto parsed = VersionNumber::Parse(line);
        if (!parsed) continue;
        auto again = VersionNumber::Parse(parsed->ToString());
        if (!again || *again != *parsed || again->ToString() != parsed->ToString()) std::abort();
        numbers.push_back(*parsed);
    }
    for (const auto& a : numbers)
        for (const auto& b : numbers) {
            if ((a < b) != (b > a) || ((a == b) != (b == a))) std::abort();
            for (const auto& c : numbers)
                if (a <= b && b <= c && !(a <= c)) std::abort();
        }

    const std::string client(lines.back());
    bool strict = control.IsCompatible(client);
    // Allowing more skipped required versions never refuses a client that was accepted.
    if (strict && !control.IsCompatible(client, 3)) std::abort();
    return 0;
}
