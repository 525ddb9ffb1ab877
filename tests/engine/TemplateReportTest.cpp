/*
 * Checks what the template reader reports about faulty JSON and what it still builds from it. A
 * small helper parses a text, passes it to ReadTemplate under a fixed file name and exposes the
 * engine's report list, which the tests then inspect. The cases cover faults one at a time,
 * several faults in one component, enums given in both notations, and copying an object that was
 * read without reports.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/HeadlessSession.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace oudiro {
namespace {

// Reads one template from text and gives what the reader reported.
struct Reader {
    HeadlessSession session;
    // Refers to the engine's own list, so reports made later in the same session show up here too.
    // It is bound from session, which therefore has to be declared first.
    std::vector<TemplateReport>& reports = session.engine.Templates().Reports();
    EngineObject* Read(const std::string& text) {
        // The list belongs to the session and would otherwise still hold the reports of an earlier
        // read.
        reports.clear();
        // The text must be well-formed JSON, since parse throws on bad syntax before the reader
        // sees anything. The file name is just the label expected in the reports; the content
        // comes from the string.
        return ReadTemplate(nlohmann::json::parse(text), session.engine, nullptr, "ui/Test.json");
    }
};

TEST(TemplateReportTest, EachFaultNamesTheFileTheObjectAndTheKey) {
    // The path gives the object by names joined with slashes, and the key gives the place inside
    // that object, with list positions counted from 0: the "x" in [1, 2, "x", 4] is padding[2].
    // For message a fragment is enough, so the wording around it may change.
    struct Case {
        const char* what;
        const char* text;
        const char* path;
        const char* key;
        const char* message;  // a part of it
    };
    // A value of the wrong JSON type and a value of the right type that cannot be read get
    // different messages: the number 3 gives "expected a colour", while the string "#GG" gives "is
    // not a colour".
    const Case cases[] = {
        {"a misspelt field", R"({"name": "Root", "children": [{"name": "Label",
            "components": [{"type": "oudiro.Text", "fontSise": 20}]}]})",
         "Root/Label", "components[0].fontSise", "unknown key of oudiro.Text"},
        {"a misspelt object key", R"({"name": "Root", "colr": "#FFFFFFFF"})", "Root", "colr", "unknown key"},
        {"a misspelt rect key", R"({"name": "Root", "rect": {"anchorMn": [0, 0]}})", "Root", "rect.anchorMn",
         "unknown key"},
        {"a text for a number",
         R"({"name": "Root", "components": [{"type": "oudiro.Text", "fontSize": "big"}]})", "Root",
         "components[0].fontSize", "expected a number"},
        {"a number for a colour", R"({"name": "Root", "components": [{"type": "oudiro.Image", "color": 3}]})",
         "Root", "components[0].color", "expected a colour"},
        {"a bad colour", R"({"name": "Root", "components": [{"type": "oudiro.Image", "color": "#GG"}]})",
         "Root", "components[0].color", "is not a colour"},
        {"a fraction for a whole number",
         R"({"name": "Root", "components": [{"type": "oudiro.Canvas", "sortingOrder": 1.5}]})", "Root",
         "components[0].sortingOrder", "expected a whole number"},
        {"an unknown enum name",
         R"({"name": "Root", "components": [{"type": "oudiro.Text", "alignment": "MiddleCentre"}]})", "Root",
         "components[0].alignment", "unknown name \"MiddleCentre\" of TextAnchor"},
        {"an enum number out of range",
         R"({"name": "Root", "components": [{"type": "oudiro.Text", "alignment": 12}]})", "Root",
         "components[0].alignment", "no value 12 in TextAnchor"},
        {"an unknown component type", R"({"name": "Root", "components": [{"type": "oudiro.Imag"}]})", "Root",
         "components[0].type", "unknown component type oudiro.Imag"},
        {"a missing sprite",
         R"({"name": "Root", "components": [{"type": "oudiro.Image", "sprite": "no/such"}]})", "Root",
         "components[0].sprite", "no sprite no/such"},
        {"a reference to a missing child", R"({"name": "Root", "components": [{"type": "oudiro.ScrollRect",
            "content": {"ref": "Nowhere"}}]})",
         "Root", "components[0].content", "missing object Nowhere"},
        {"a list element of the wrong kind",
         R"({"name": "Root", "components": [{"type": "oudiro.HorizontalLayoutGroup", "padding": [1, 2, "x", 4]}]})",
         "Root", "components[0].padding[2]", "expected a number"},
    };
    for (const Case& c : cases) {
        Reader r;
        r.Read(c.text);
        // Exactly one report is required, so a fault reported twice fails as well. It is an
        // assertion that ends the test because the next line reads the first element.
        ASSERT_EQ(r.reports.size(), 1u) << c.what;
        const TemplateReport& got = r.reports[0];
        EXPECT_EQ(got.file, "ui/Test.json") << c.what;
        EXPECT_EQ(got.path, c.path) << c.what;
        EXPECT_EQ(got.key, c.key) << c.what;
        EXPECT_NE(got.message.find(c.message), std::string::npos) << c.what << ": " << got.ToString();
    }
}

// The two notations must lead to the same enum type: a name is matched as written, and the number
// 8 stands for LowerRight.
TEST(TemplateReportTest, EnumsReadByNameAndByNumber) {
    Reader r;
    EngineObject* root = r.Read(R"({"name": "Root", "components": [
        {"type": "oudiro.Text", "alignment": "MiddleCenter"},
        {"type": "oudiro.Text", "alignment": 8},
        {"type": "oudiro.AspectRatioFitter", "aspectMode": "EnvelopeParent"}]})");
    ASSERT_NE(root, nullptr);
    // The message after << is evaluated just when the check fails, so the first element is not
    // touched while the list is empty.
    EXPECT_TRUE(r.reports.empty()) << r.reports[0].ToString();
    const auto texts = root->GetComponents<Text>();
    // Ends the test on a wrong count, as both elements are read below. They come in the order the
    // template lists them.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(texts[1]->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(root->GetComponent<AspectRatioFitter>()->aspectMode,
              AspectRatioFitter::AspectMode::EnvelopeParent);
}

TEST(TemplateReportTest, AFaultKeepsTheDefaultAndTheRestIsRead) {
    Reader r;
    EngineObject* root = r.Read(R"({"name": "Root", "components": [
        {"type": "oudiro.Text", "fontSize": "big", "alignment": "Nowhere", "text": "kept"}]})");
    ASSERT_NE(root, nullptr);
    // Both bad values of the one component are reported; reading does not stop at the first.
    EXPECT_EQ(r.reports.size(), 2u);
    const Text* t = root->GetComponent<Text>();
    // Compared with a freshly made Text instead of a fixed number, so the test keeps holding if
    // the default size changes.
    EXPECT_EQ(t->fontSize, Text().fontSize);
    EXPECT_EQ(t->alignment, TextAnchor::UpperLeft);
    // This key stands after the two faulty ones and must still be applied.
    EXPECT_EQ(t->GetText(), "kept");
}

TEST(TemplateReportTest, ACopyOfALiveObjectReadsClean) {
    Reader r;
    EngineObject* root = r.Read(R"({"name": "Root", "children": [{"name": "A", "components": [
        {"type": "oudiro.Text", "alignment": "LowerLeft", "text": "x"},
        {"type": "oudiro.VerticalLayoutGroup", "padding": [1, 2, 3, 4]}]}]})");
    ASSERT_NE(root, nullptr);
    // Makes sure the first read left nothing in the list, so that an entry found after Instantiate
    // can only come from the copying. The template mixes a nested child, an enum, a string and a
    // number list to cover several kinds of value.
    ASSERT_TRUE(r.reports.empty());
    Instantiate(*root);
    EXPECT_TRUE(r.reports.empty()) << r.reports[0].ToString();
}

}  // namespace
}  // namespace oudiro
