/*
 * Checks object pools, layout helpers, JSON-stored objects with the attachment cache, and the byte
 * form of a vector. The pool tests log provider callbacks as strings, so a comparison covers their
 * order as well as their number. The store tests put files into the session's data folder and
 * unload the static instances, which makes the next Instance() call read from disk. The round trip
 * saves, then starts this same test binary again as a child process that finds the folder through
 * an environment variable.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ViewsTestSupport.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"
#include "engine/EngineLog.h"
#include "views/AttachmentCache.h"
#include "views/BinaryExtensions.h"
#include "views/ObjectPool.h"
#include "views/PersistentObject.h"

namespace oudiro::Loomwork::testing {
namespace {

using Lines = std::vector<std::string>;

// ---- pools

struct Cell {
    int id;
};

// Owns its cells through unique_ptr, so the raw pointers held by a pool stay valid while the
// vector grows. The tests declare the provider before the pool, which makes it outlive the pool.
class Provider : public IObjectPoolProvider<Cell*> {
public:
    std::vector<std::unique_ptr<Cell>> made;
    Lines calls;
    Cell* OnPoolNeedsNewObject() override {
        // The size is read before the push, so ids count 0, 1, 2 in order of creation.
        made.push_back(std::make_unique<Cell>(Cell{static_cast<int>(made.size())}));
        calls.push_back("new " + std::to_string(made.back()->id));
        return made.back().get();
    }
    void OnPoolWillReuse(Cell* c) override { calls.push_back("reuse " + std::to_string(c->id)); }
    void OnPoolWillPool(Cell* c) override { calls.push_back("pool " + std::to_string(c->id)); }
};

TEST(ObjectPoolTest, RebuildGivesTheCellsBackInTheirOldOrder) {
    Provider p;
    ObjectPool<Cell*> pool(p);
    Cell* first = pool.RequestObject();
    Cell* second = pool.RequestObject();
    // Active objects are pooled from last to first (1, then 0) and the most recently pooled one is
    // handed out first, so the two reversals cancel and the old order returns.
    pool.PoolAllActiveObjects();
    EXPECT_EQ(pool.RequestObject(), first);
    EXPECT_EQ(pool.RequestObject(), second);
    EXPECT_EQ(p.calls,
              (Lines{"new 0", "reuse 0", "new 1", "reuse 1", "pool 1", "pool 0", "reuse 0", "reuse 1"}));
    EXPECT_EQ(pool.activeObjects(), (std::vector<Cell*>{first, second}));
}

TEST(ObjectPoolTest, PreloadCountsOnlyPooledObjectsAndStrayReturnsArePushed) {
    Provider p;
    ObjectPool<Cell*> pool(p);
    for (int i = 0; i < 5; ++i) pool.RequestObject();
    // The active list shrinks with the first call, so index 0 names a different cell in the
    // second.
    pool.PoolObject(pool.activeObjects()[0]);
    pool.PoolObject(pool.activeObjects()[0]);
    p.calls.clear();
    pool.PreloadObjects(5);  // 2 pooled, 3 active: 3 new, nothing prepared
    EXPECT_EQ(p.calls, (Lines{"new 5", "new 6", "new 7"}));
    // This cell never came from the pool. It still gets the pooling callback and, being pushed
    // last, is the next one handed out.
    Cell stray{99};
    p.calls.clear();
    pool.PoolObject(&stray);
    EXPECT_EQ(p.calls, Lines{"pool 99"});
    EXPECT_EQ(pool.RequestObject(), &stray);
}

struct Other {
    int id;
};
// Hands out one and the same object on request; it is there to give the multi-pool a second
// element type.
class OtherProvider : public IObjectPoolProvider<Other*> {
public:
    Other one{1};
    Other* OnPoolNeedsNewObject() override { return &one; }
    void OnPoolWillReuse(Other*) override {}
    void OnPoolWillPool(Other*) override {}
};

TEST(ObjectPoolTest, MultiPoolKeepsOnePoolPerType) {
    MultiObjectPool pools;
    Provider p;
    // Asking for a type before CreatePool throws. The message names the pointed-to type, without
    // the asterisk, and with dots where C++ has double colons.
    try {
        pools.RequestObject<Cell*>();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "No pool defined with the type oudiro.Loomwork.testing.(anonymous namespace).Cell");
    }
    auto& old = pools.CreatePool<Cell*>(p);
    OtherProvider o;
    pools.CreatePool<Other*>(o);
    Cell* c = pools.RequestObject<Cell*>();
    EXPECT_EQ(&old, pools.GetPool<Cell*>());
    pools.CreatePool<Cell*>(p);  // replaces it: the old pool's objects are dropped
    // Only pools still registered are reached: no "pool 0" is logged, because the cell handed out
    // earlier belonged to the replaced pool.
    pools.PoolAllActiveObjects();
    EXPECT_EQ(p.calls, (Lines{"new 0", "reuse 0"}));
    // The provider still owns c, so a new cell cannot land on its address and the pointer
    // comparison is meaningful.
    EXPECT_NE(pools.RequestObject<Cell*>(), c);
    EXPECT_EQ(pools.RequestObject<Other*>()->id, 1);
}

// ---- layout helpers

TEST_F(ViewsTest, AspectScalerValuesInSinglePrecision) {
    struct Case {
        int width, height;
        float factor, ratio, scale;
    };
    const Case cases[] = {
        {1080, 1920, 1, 0, 1},      // 16:9 portrait reads as 0.5625: clamped to the tablet end
        {1920, 1080, 1, 0, 1},      // phone
        {2732, 2048, 0, 1, 1.15f},  // tablet
        {2170, 1000, 1, 0, 1},      // wider than a phone
    };
    auto& scaler = canvas->AddComponent<AspectCanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    for (const Case& c : cases) {
        // Both sides are cast before dividing: 1920 / 1080 gives about 1.78 in float, while
        // integer division would give 1.
        const float factor =
            scaler.MatchFactorFor(static_cast<float>(c.width) / static_cast<float>(c.height));
        if (c.width < c.height) {
            EXPECT_EQ(factor, 0) << c.width;  // portrait is narrower than a tablet
            continue;
        }
        // This call must come before the checks below, since it updates the scaler's match value
        // and the two static values that are read through the class.
        scaler.ComputeScaleFactor(ScreenMetrics::Of(c.width, c.height));
        EXPECT_EQ(scaler.matchWidthOrHeight, c.factor) << c.width;
        EXPECT_EQ(AspectCanvasScaler::PhoneToTabletRatio(), c.ratio) << c.width;
        EXPECT_EQ(AspectCanvasScaler::DeviceSpecificScale(), c.scale) << c.width;
    }
    // In float, 1.15 is stored slightly below its decimal value, so subtracting 1 leaves
    // 0.14999998 rather than 0.15. The table above is compared exactly, so its expected values
    // must be floats too.
    EXPECT_EQ(1.15f - 1.0f, 0.14999998f);
    // With both ends equal, the range between phone and tablet has no width. The tablet end wins:
    // 1920 by 1080, a phone in the table above, now gives factor 0 and ratio 1.
    scaler.iPadAspectRatio = scaler.iPhoneAspectRatio;
    scaler.ComputeScaleFactor(ScreenMetrics::Of(1920, 1080));
    EXPECT_EQ(scaler.matchWidthOrHeight, 0);
    EXPECT_EQ(AspectCanvasScaler::PhoneToTabletRatio(), 1);
}

TEST_F(ViewsTest, ExpanderUsesSymmetricInsets) {
    ScreenMetrics screen = ScreenMetrics::Of(2400, 1080);
    // Read as x, y, width and height, this area ends at 44 + 2356 = 2400, the screen's right edge.
    // Only the left side is cut, yet both insets come out as 44, so the content stays centred.
    screen.safeArea = {44, 0, 2356, 1080};
    session.Platform().SetScreen(screen);
    EngineObject& o = session.engine.GetScene().CreateObject("bg", canvas, false);
    o.Transform().anchorMin = {0, 0};
    o.Transform().anchorMax = {1, 1};
    o.Transform().SetOffsets({-10, 0}, {10, 0});
    auto& e = o.AddComponent<RectTransformExpander>();
    // The object is activated only after its offsets and the expander are in place, so the
    // expansion starts from -10 and 10: -10 - 44 = -54 and 10 + 44 = 54.
    o.SetActive(true);
    EXPECT_EQ(RectTransformExpander::Cutouts()->left, 44);
    EXPECT_EQ(RectTransformExpander::Cutouts()->right, 44);
    EXPECT_EQ(o.Transform().OffsetMin().x, -54);
    EXPECT_EQ(o.Transform().OffsetMax().x, 54);
    // Deactivating moves each edge inwards by twice the inset: -54 + 88 = 34 on the left and 54 -
    // 88 = -34 on the right. The edges end 44 inside the offsets first set.
    e.DeactivateExpander();
    EXPECT_EQ(o.Transform().OffsetMin().x, 34);
    EXPECT_EQ(o.Transform().OffsetMax().x, -34);
    // The static call keeps no record of earlier expansions, so two calls add up to 2 * 44 = 88.
    RectTransformExpander::ExpandTransform(o.Transform());
    RectTransformExpander::ExpandTransform(o.Transform());
    EXPECT_EQ(o.Transform().OffsetMin().x, 34 - 88);
}

// Both generators start a rectangle where the previous one ended. The GUI one returns other
// heights than asked for (16 for 20, 20 for 30); the plain one keeps them, and added space counts
// towards its height: 20 + 30 + 5 = 55.
TEST(RectGeneratorTest, StackedRectangles) {
    GUIRectGenerator gui;
    gui.Initialize({0, 0, 100, 300});
    EXPECT_EQ(gui.GenerateRect(20), (Rect{0, 0, 100, 16}));
    EXPECT_EQ(gui.GenerateRect(30), (Rect{0, 16, 100, 20}));
    RectGenerator plain;
    plain.Initialize({0, 0, 100, 300});
    EXPECT_EQ(plain.GenerateRect(20), (Rect{0, 0, 100, 20}));
    EXPECT_EQ(plain.GenerateRect(30), (Rect{0, 20, 100, 30}));
    plain.AddSpace(5);
    EXPECT_EQ(plain.GetHeight(), 55);
}

class Row : public Component {
public:
    int shownAs = -1;
};

// Stands in for a real list: count sets how many cells Refresh must show, and each updated cell
// remembers the index it was given.
class RowList : public UIList<Row> {
public:
    int count = 0;
    int NumberOfCells() override { return count; }
    void UpdateCell(int index, Row& cell) override { cell.shownAs = index; }
};

TEST_F(ViewsTest, UIListReusesSpareCellsOldestFirst) {
    // The registry is a singleton that outlasts a single test, so a repeated run in the same
    // process finds Row already registered.
    if (!TypeRegistry::Instance().Of<Row>())
        TypeRegistry::Instance().Register<Row, Component>("Tests.Row", "Tests");
    EngineObject& o = session.engine.GetScene().CreateObject("List", canvas);
    auto& group = o.AddComponent<VerticalLayoutGroup>();
    auto& list = o.AddComponent<RowList>();
    list.layoutGroup = MakeWeak<LayoutGroup>(&group);
    list.cellTemplate = MakeWeak(&session.engine.GetScene().CreateObject("Row", holder).AddComponent<Row>());
    list.count = 3;
    list.Refresh();
    // A copy of the three cells in their first order, used below to follow which cell went where.
    auto cells = list.Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2]->Object().Name(), "Cell2");
    list.count = 1;
    list.Refresh();
    // Shrinking gives up cells from the front: the last cell stays and is shown as index 0, while
    // the first two become inactive spares.
    EXPECT_EQ(list.Cells(), std::vector<Row*>{cells[2]});
    EXPECT_EQ(cells[2]->shownAs, 0);
    EXPECT_FALSE(cells[0]->Object().ActiveSelf());
    list.count = 3;
    list.Refresh();
    // Growing again appends the spares in the order they were given up, so the order is now 2, 0,
    // 1 and not the original one.
    EXPECT_EQ(list.Cells(), (std::vector<Row*>{cells[2], cells[0], cells[1]}));
    EXPECT_TRUE(list.PooledCells().empty());
}

// ---- stored objects and the attachment cache

struct Notes : PersistentObject<Notes> {
    std::vector<std::string> lines;
};
void to_json(nlohmann::json& j, const Notes& n) {
    j = {{"lines", n.lines}};
}
// at() throws when the key is missing and get() throws on a wrong element type; the damaged-file
// test counts on such input ending in a warning and a default object.
void from_json(const nlohmann::json& j, Notes& n) {
    n.lines = j.at("lines").get<std::vector<std::string>>();
}

// Collects log messages and starts each test without loaded instances. The list is declared before
// the subscription, so it exists before the callback can fill it and is destroyed after it.
// Unloading happens again in the destructor because the instances are static and would otherwise
// carry over.
class StoreTest : public ViewsTest {
protected:
    Lines logged;
    ScopedSubscription sub = EngineLog::OnMessage().Add(
        [this](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
    StoreTest() {
        Notes::Unload();
        AttachmentCache::Unload();
    }
    ~StoreTest() override {
        Notes::Unload();
        AttachmentCache::Unload();
    }
    std::filesystem::path Data() const { return session.dataFolder; }
    void Write(const std::string& name, const std::string& text) {
        // An output stream does not create missing folders, so this must come first.
        std::filesystem::create_directories(Data());
        std::ofstream(Data() / name, std::ios::binary) << text;
    }
};

TEST_F(StoreTest, NoFileGivesTheDefaultAndSavingCreatesIt) {
    Notes::Save();  // nothing loaded: nothing written
    EXPECT_FALSE(std::filesystem::exists(Data() / "Notes"));
    EXPECT_TRUE(Notes::Instance().lines.empty());
    EXPECT_FALSE(std::filesystem::exists(Data() / "Notes"));
    Notes::Instance().lines = {"a", "b"};
    // FilePath() returns a reference, so assigning to it redirects the save. Neither "deep" nor
    // "folder" exists yet; Save has to create both.
    Notes::FilePath() = (Data() / "deep" / "folder" / "Notes").string();
    Notes::Save();
    std::string text;
    ASSERT_TRUE(ReadTextFile(Data() / "deep" / "folder" / "Notes", text));
    EXPECT_EQ(text, R"({"lines":["a","b"]})");
    EXPECT_FALSE(std::filesystem::exists(Data() / "deep" / "folder" / "Notes.tmp"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(StoreTest, DamagedFilesGiveTheDefaultAndAWarning) {
    struct Case {
        const char* text;
        bool warns;
    };
    // A literal null is valid JSON and gives the default silently. Cut-off text, a wrong shape, a
    // wrong element type and an empty file each log one warning; an empty file is thus not treated
    // like a missing one.
    const Case cases[] = {
        {"null", false},  {"not json", true},         {R"({"lines":["a",)", true},
        {"[1, 2]", true}, {R"({"lines":[1]})", true}, {"", true},
    };
    for (const Case& c : cases) {
        Notes::Unload();
        logged.clear();
        Write("Notes", c.text);
        EXPECT_TRUE(Notes::Instance().lines.empty()) << c.text;
        ASSERT_EQ(logged.size(), c.warns ? 1u : 0u) << c.text;
        if (c.warns) {
            // Searching backwards from position 0 can match only at the start, so this checks the
            // prefix and leaves the rest of the message open.
            EXPECT_EQ(logged[0].rfind("Failed to deserialize type Notes. ", 0), 0u) << logged[0];
        }
        std::string kept;
        ReadTextFile(Data() / "Notes", kept);
        EXPECT_EQ(kept, c.text);  // left for the next save to replace
    }
}

TEST_F(StoreTest, AttachmentsAreCachedInTheirFolder) {
    AttachmentCache& cache = AttachmentCache::Instance();
    EXPECT_EQ(cache.TryGetCachedLocalFile("https://x/1.png"), std::nullopt);
    const std::string path = cache.CacheLocalFile("https://x/1.png", {1, 2, 3});
    const std::filesystem::path p(path);
    EXPECT_EQ(p.parent_path(), Data() / "ticket_attachments");
    EXPECT_EQ(p.extension(), ".png");
    EXPECT_EQ(p.stem().string().size(), 36u);
    EXPECT_EQ(cache.TryGetCachedLocalFile("https://x/1.png"), path);
    // A lookup also checks the disk: with the file gone it finds nothing, though the index entry
    // stays until the next CacheLocalFile for that address replaces it with a newly named file.
    std::filesystem::remove(p);
    EXPECT_EQ(cache.TryGetCachedLocalFile("https://x/1.png"), std::nullopt);
    EXPECT_EQ(cache.cacheIndex().count("https://x/1.png"), 1u);
    const std::string again = cache.CacheLocalFile("https://x/1.png", {4});
    EXPECT_NE(again, path);
    EXPECT_EQ(cache.cacheIndex().at("https://x/1.png"), again);
}

TEST_F(StoreTest, IndexEntriesOutsideTheAttachmentFolderAreRefused) {
    std::filesystem::create_directories(Data() / "ticket_attachments");
    // Both files really exist, so "a" and "b" are refused for their location and not for being
    // absent. Entry "b" starts with the attachment folder's path and leaves it through "..", so
    // comparing prefixes alone would let it pass. Each refusal logs one message.
    Write("secret", "x");
    Write("ticket_attachments/ok.png", "y");
    const nlohmann::json index = {{"cacheIndex",
                                   {{"a", (Data() / "secret").string()},
                                    {"b", (Data() / "ticket_attachments" / ".." / "secret").string()},
                                    {"c", "/etc/passwd"},
                                    {"d", (Data() / "ticket_attachments" / "ok.png").string()}}}};
    // The index must be on disk before the first Instance() call, which loads it.
    Write("AttachmentCache", index.dump());
    AttachmentCache& cache = AttachmentCache::Instance();
    EXPECT_EQ(cache.TryGetCachedLocalFile("a"), std::nullopt);
    EXPECT_EQ(cache.TryGetCachedLocalFile("b"), std::nullopt);
    EXPECT_EQ(cache.TryGetCachedLocalFile("c"), std::nullopt);
    EXPECT_EQ(cache.TryGetCachedLocalFile("d"), (Data() / "ticket_attachments" / "ok.png").string());
    EXPECT_EQ(logged.size(), 3u);
}

TEST_F(StoreTest, DamagedIndexGivesAnEmptyCache) {
    // The three texts are cut-off JSON, an index of the wrong shape, and a number where an object
    // is expected.
    for (const char* text : {R"({"cacheIndex":)", R"({"cacheIndex":[1]})", "17"}) {
        AttachmentCache::Unload();
        logged.clear();
        Write("AttachmentCache", text);
        EXPECT_TRUE(AttachmentCache::Instance().cacheIndex().empty()) << text;
        EXPECT_EQ(logged.size(), 1u) << text;
    }
}

// Run by the round-trip tests in a second process, with the data folder in the environment.
TEST(StoreSecondProcess, ReadBack) {
    const char* folder = std::getenv("OUDIRO_VIEWS_READBACK");
    if (!folder) GTEST_SKIP() << "run by the round-trip tests";
    HeadlessSession session(0.1);
    session.engine.SetPersistentDataPath(folder);
    // Unloading after the data path is set makes both instances load from the folder passed in.
    AttachmentCache::Unload();
    Notes::Unload();
    const auto& index = AttachmentCache::Instance().cacheIndex();
    ASSERT_EQ(index.size(), 2u);
    for (const auto& [url, path] : index) {
        ASSERT_TRUE(AttachmentCache::Instance().TryGetCachedLocalFile(url).has_value()) << url;
        std::string bytes;
        ASSERT_TRUE(ReadTextFile(path, bytes));
        EXPECT_EQ(bytes, url == "https://x/a" ? "AA" : "BBB");
    }
    EXPECT_EQ(Notes::Instance().lines, (std::vector<std::string>{"kept"}));
}

TEST_F(StoreTest, RoundTripThroughASecondProcess) {
    AttachmentCache& cache = AttachmentCache::Instance();
    cache.CacheLocalFile("https://x/a", {'A', 'A'});
    cache.CacheLocalFile("https://x/b", {'B', 'B', 'B'});
    // Both saves must finish before the child starts, because it sees only what is on disk.
    AttachmentCache::Save();
    Notes::Instance().lines = {"kept"};
    Notes::Save();
    std::string text;
    ASSERT_TRUE(ReadTextFile(Data() / "AttachmentCache", text));
    const auto j = nlohmann::json::parse(text);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j.at("cacheIndex").size(), 2u);
    EXPECT_EQ(text.find('\n'), std::string::npos);

    // On Linux this link points to the running executable, so the child is the same build of these
    // tests.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The variable and the filter must match the ReadBack test exactly: a skipped test, or a
    // filter that selects nothing, also exits with 0.
    const std::string command = "OUDIRO_VIEWS_READBACK='" + Data().string() + "' '" + self +
                                "' --gtest_filter=StoreSecondProcess.ReadBack > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code; a child ended by a signal has no exit
    // code to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace oudiro::Loomwork::testing

namespace oudiro::Loomwork::testing {
namespace {

TEST(BinaryExtensionsTest, VectorIsTwoLittleEndianFloats) {
    SignalWriter writer;
    // Measuring from here leaves out anything the writer already holds before the vector is
    // written.
    const std::size_t before = writer.Written().size();
    BinaryExtensions::Write(writer, {1.5f, -2.0f});
    auto bytes = writer.Written();
    ASSERT_EQ(bytes.size() - before, 8u);
    const std::vector<std::uint8_t> tail(bytes.begin() + static_cast<std::ptrdiff_t>(before), bytes.end());
    // 1.5f is 0x3FC00000 and -2.0f is 0xC0000000; with the lowest byte first they become 00 00 C0
    // 3F and 00 00 00 C0, x before y.
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0}));
    SignalReader reader(tail);
    EXPECT_EQ(BinaryExtensions::ReadVector2(reader), (Vector2{1.5f, -2.0f}));
}

}  // namespace
}  // namespace oudiro::Loomwork::testing
