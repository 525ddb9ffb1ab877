/*
 * Checks how described C++ types are listed, drawn and edited by the object inspector, and how the
 * overlay's tabs react to keys and clicks. Describe fills the type cache that the inspector tests
 * read. Input is queued on a RecordingGUI, takes effect in the following pass, and the recorded
 * controls are then looked up by kind and text. The overlay test runs in a headless session
 * instead, where keys need a stepped frame to arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devgui/ObjectInspector.h"
#include "devgui/OverlayGUI.h"
#include "devgui/RecordingGUI.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"

namespace oudiro::DevGUI {
namespace {

// All members are public to C++ here; the access the inspector sees is what Describe states for
// each of them.
struct Base {
    virtual ~Base() = default;
    std::int32_t shared = 1;  // protected in spirit: inherited
    std::int32_t hidden = 2;  // private to the base: not inherited
    void BaseOnly() {}
};

struct Seat : Base {
    std::int32_t score = 12;
    std::string name = "North";
    float timeLeft = 2.5f;
    Seat* partner = nullptr;
    int resets = 0;
    void Reset() { ++resets; }
    void Secret() {}
};

// Both inspector tests call this, so describing the same types again in one process has to be
// harmless. The order of the calls matters too, as fields and methods are listed in the order
// given here.
void Describe() {
    Inspectable::Describe<Base>("Base")
        .Field("shared", &Base::shared, MemberAccess::Protected)
        .Field("hidden", &Base::hidden, MemberAccess::Private)
        .Method("BaseOnly", &Base::BaseOnly);
    Inspectable::Describe<Seat>("Seat")
        .Base<Base>()
        .Field("score", &Seat::score)
        .Field("name", &Seat::name)
        .Field("timeLeft", &Seat::timeLeft, MemberAccess::Private)
        .Field("partner", &Seat::partner)
        .Method("Reset", &Seat::Reset)
        .Method("Secret", &Seat::Secret, false)
        .MethodWithParameters("Show", 1);
}

// Collects the texts logged while body runs. The handler refers to the local vector, so it has to
// be removed before the function returns.
std::vector<std::string> Logged(const std::function<void()>& body) {
    std::vector<std::string> lines;
    auto sub = EngineLog::OnMessage().Add(
        [&](const std::string& text, const std::string&, LogType) { lines.push_back(text); });
    body();
    sub.Remove();
    return lines;
}

TEST(InspectorTest, DescribesOwnAndInheritedNonPrivateFieldsAndOwnMethods) {
    Describe();
    const TypeData& seat = TypeCache::GetTypeData(typeid(Seat));
    std::vector<std::string> fields, methods;
    // Own fields come first and inherited ones last. Private drops a field only when it is
    // inherited: timeLeft is listed, hidden is not.
    for (const auto& f : seat.fieldData) fields.push_back(f.typeName + " " + f.name);
    for (const auto& m : seat.methodData) methods.push_back(m.name);
    EXPECT_EQ(fields, (std::vector<std::string>{"Int32 score", "String name", "Single timeLeft",
                                                "Seat partner", "Int32 shared"}));
    EXPECT_EQ(methods, (std::vector<std::string>{"Reset", "Secret", "Show"})) << "no inherited methods";
    // Comparing addresses shows that a second lookup yields the same entry and not an equal copy.
    EXPECT_EQ(&TypeCache::GetTypeData(typeid(Seat)), &seat) << "described once";
}

TEST(InspectorTest, EditsWholeNumbersAndTextsAndShowsTheRestReadOnly) {
    Describe();
    Seat seat;
    const InspectedObject obj = InspectedObject::Of(&seat);
    RecordingGUI gui;
    // Input is queued before this runs, so it has to outlive BeginPass and reach the fields drawn
    // afterwards.
    auto pass = [&] {
        gui.BeginPass();
        return Logged([&] { ObjectGUI::DrawGUI(gui, obj); });
    };

    // Fields in order: score (field 0), name (field 1), then shared (field 2).
    gui.Type(0, "12a");
    pass();
    EXPECT_EQ(seat.score, 12) << "a text that is not a whole number changes nothing";
    gui.Type(0, "-5");
    gui.Type(1, "South");
    gui.Type(2, "7");
    pass();
    EXPECT_EQ(seat.score, -5);
    EXPECT_EQ(seat.name, "South");
    EXPECT_EQ(seat.shared, 7) << "an inherited field is written through its base";

    // With nothing queued, this pass shows the values as they stand. The float has no editor, so
    // it is logged and drawn as the label 2.5, which is also why it takes no number in the Type
    // calls above.
    const auto lines = pass();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Undefined type: Single"), 1) << "logged on every pass";
    EXPECT_NE(gui.Find("Label", "2.5"), nullptr);
    EXPECT_NE(gui.Find("Label", "null"), nullptr) << "a null object shows as null";
    EXPECT_EQ(gui.Find("Label", "Int32")->color, (GUIColor{1, 0, 1, 1}));
    EXPECT_EQ(gui.Find("Label", "Int32")->options.width, 60);
    EXPECT_EQ(gui.Find("Label", "score")->color, (GUIColor{0.5f, 0.5f, 0.5f, 1}));

    Seat partner;
    // A null partner logged nothing, but one that is set is a type without an editor. Its line
    // follows that of timeLeft because the fields are drawn in order.
    seat.partner = &partner;
    EXPECT_EQ(pass(), (std::vector<std::string>{"Undefined type: Single", "Undefined type: Seat"}));

    gui.Click("Reset");
    pass();
    EXPECT_EQ(seat.resets, 1);
    EXPECT_TRUE(gui.Find("Button", "Reset")->color == White);
    EXPECT_EQ(gui.Find("Button", "Secret")->color, (GUIColor{0.5f, 0.5f, 0.5f, 1})) << "non-public: grey";
    EXPECT_EQ(gui.Find("Button", "Show"), nullptr) << "a method with parameters gets an empty row";
    // The grey used for names and non-public methods must not leak into whatever is drawn after
    // the inspector.
    EXPECT_EQ(gui.color, White);
}

TEST(InspectorTest, OverlayTabsFollowTheNumberKeysAndSurviveCollapsing) {
    HeadlessSession session;
    // This flag is static and outlives the session, so it is set before the overlay exists and
    // again at the end for later tests.
    OverlayGUI::isExpandedByDefault = true;
    GUITab& first = OverlayGUI::AddTab("Seats");
    first.AddLabel("seats body");
    auto second = std::make_shared<GUITab>("Deal");
    second->AddLabel("deal body");
    second->Attach();
    ASSERT_NE(OverlayGUI::instance, nullptr);
    OverlayGUI& overlay = *OverlayGUI::instance;
    EXPECT_EQ(overlay.Object().Name(), "OverlayGUI");
    EXPECT_EQ(overlay.tabBar.currentTab, &first) << "the first tab attached is current";

    session.Platform().PressKey(KeyOfChar('2'));
    // The key is only queued by PressKey; the overlay reacts to it during the stepped frame.
    session.engine.StepFrames(1);
    EXPECT_EQ(overlay.tabBar.currentTab, second.get());
    session.Platform().PressKey(KeyOfChar('1'));
    session.engine.StepFrames(1);
    EXPECT_EQ(overlay.tabBar.currentTab, &first);

    RecordingGUI gui;
    gui.BeginPass();
    overlay.OnGUI(gui);
    EXPECT_EQ(gui.Texts(), (std::vector<std::string>{"-", "Seats", "Deal", "seats body"}));
    EXPECT_EQ(gui.Find("Button", "-")->options.width, 28);
    gui.Click("-");
    // The first pass carries the click. The texts are read after a second one, which is drawn
    // collapsed from start to end.
    gui.BeginPass();
    overlay.OnGUI(gui);
    gui.BeginPass();
    overlay.OnGUI(gui);
    EXPECT_EQ(gui.Texts(), (std::vector<std::string>{"+"})) << "collapsed: no tab bar";
    EXPECT_EQ(overlay.tabBar.currentTab, &first) << "the current tab is kept for the next expansion";
    OverlayGUI::isExpandedByDefault = true;
}

}  // namespace
}  // namespace oudiro::DevGUI
