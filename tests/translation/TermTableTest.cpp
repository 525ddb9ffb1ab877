/*
 * Collects translation keys by reading the C++ sources and the interface templates as text, then
 * requires each one in both the English and the Arabic table. All scans feed one set, which is
 * compared with the tables at the end. Only keys written as literals are seen; the one family
 * completed at run time, the time periods, is expanded by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "translation/TextCounterExtensions.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
// Two levels above the test directory. The source tree must be present when the test runs, not
// just when it is built.
const fs::path Root = fs::path(OUDIRO_TEST_DIR) / ".." / "..";

// A file that cannot be opened gives an empty string, which the JSON parser then rejects by
// throwing.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> Keys(const char* language) {
    const nlohmann::json table =
        nlohmann::json::parse(Read(Root / "data" / "localization" / (std::string(language) + ".json")));
    std::set<std::string> keys;
    for (const auto& [key, value] : table.items()) {
        // The type is tested first because get<std::string>() throws on anything else. A bad value
        // is reported but its key still counts, so the comparison of the two tables is not
        // disturbed.
        EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << language << ": " << key;
        keys.insert(key);
    }
    return keys;
}

// Every "term" of a translation component anywhere in a template.
void CollectTemplateTerms(const nlohmann::json& node, std::set<std::string>& terms) {
    // Goes through objects and arrays to any depth and stops at plain values. A "term" counts only
    // beside a matching "type", and the comma in the prefix keeps out longer class names that
    // merely start the same way.
    if (node.is_object()) {
        auto type = node.find("type");
        if (type != node.end() && type->is_string() &&
            type->get<std::string>().rfind("oudiro.Localize,", 0) == 0)
            if (auto term = node.find("term"); term != node.end() && term->is_string())
                terms.insert(term->get<std::string>());
        for (const auto& [k, v] : node.items()) CollectTemplateTerms(v, terms);
    } else if (node.is_array()) {
        for (const auto& v : node) CollectTemplateTerms(v, terms);
    }
}

// Literal keys handed to the translation helpers in the sources, the countdown's built keys, and
// the terms of the templates: each must be in both term tables.
TEST(TermTableTest, EveryKeyInUseExistsInBothLanguages) {
    std::set<std::string> used;
    // Group 1 is the key, and an escaped quote does not end it. Whitespace may include a line
    // break after the parenthesis. An empty literal does not match.
    const std::regex call(
        R"re((?:Translate|TranslateWithDefault|TranslateFormat|SetTerm)\(\s*"((?:[^"\\]|\\.)+)")re");
    // The key is not the first argument here, so the pattern skips ahead to a quoted one, and
    // stopping at ';' keeps it within the statement.
    const std::regex term(R"re(SetTranslationTerm\([^;]*?,\s*"((?:[^"\\]|\\.)+)")re");
    // Matches the literal wherever it stands, not only in a call. A trailing underscore marks a
    // prefix that the code completes later.
    const std::regex period(R"re("(TimePeriod/[A-Za-z]+_?)")re");
    for (const auto& entry : fs::recursive_directory_iterator(Root / "src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string code = Read(entry.path());
        for (const std::regex* r : {&call, &term}) {
            for (std::sregex_iterator it(code.begin(), code.end(), *r), end; it != end; ++it) {
                const std::string key = (*it)[1];
                // A key with a placeholder serves as its own format, so no table entry is
                // expected.
                if (key.find('{') == std::string::npos) used.insert(key);
            }
        }
        for (std::sregex_iterator it(code.begin(), code.end(), period), end; it != end; ++it) {
            const std::string key = (*it)[1];
            if (key.back() != '_') {
                used.insert(key);
                continue;
            }
            // "TimePeriod/NumDaysPostfix_" with the postfix "Many" gives
            // "TimePeriod/NumDaysPostfix_Many"; the bare prefix itself is not a term.
            for (std::string_view c : TextCounterExtensions::timePeriodPostfix)
                used.insert(key + std::string(c));
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(Root / "data" / "ui"))
        if (entry.path().extension() == ".json")
            CollectTemplateTerms(nlohmann::json::parse(Read(entry.path())), used);

    // These known keys guard against an empty scan, with which the loop below would pass without
    // checking anything.
    EXPECT_TRUE(used.count("CostLabel")) << "the scan finds the sources";
    EXPECT_TRUE(used.count("TimePeriod/NumDaysPostfix_Many"));
    EXPECT_TRUE(used.count("Demo/Title")) << "the scan finds the templates";
    const std::set<std::string> english = Keys("English"), arabic = Keys("Arabic");
    // Also catches a term that sits in one table only, even if nothing uses it.
    EXPECT_EQ(english, arabic) << "the two tables hold the same terms";
    for (const std::string& key : used) {
        EXPECT_TRUE(english.count(key)) << "English lacks " << key;
        EXPECT_TRUE(arabic.count(key)) << "Arabic lacks " << key;
    }
}

}  // namespace
}  // namespace oudiro
