/*
 * Draws chat rows through the SDL platform with offscreen drivers and judges them by reading
 * pixels back. The fixture builds an engine on a virtual clock, and Canvas gives it a dark
 * background under a layout scaled to the window. The test sets up four message cells and two
 * event rows from templates, steps a few frames so that they are laid out and drawn, and then
 * compares their rectangles and counts dark or light pixels inside them. World rectangles are used
 * directly as window pixels, so they can be handed to At without conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "allscreens/AllScreenTypes.h"
#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "cloud/CloudJson.h"
#include "clubhall/ChatCells.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

// The offscreen drivers keep allocations of their own until the process ends; the screens' leaks
// are checked by the headless suite.
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

// Half of the 1080 by 1920 reference resolution set in Canvas, so two layout units make one window
// pixel.
constexpr int Width = 540;
constexpr int Height = 960;
const char* const Data = OUDIRO_TEST_DIR "/../../data";

struct Rgb {
    int r, g, b;
};

class ChatWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the platform is created, because SDL looks at these variables when it starts
        // its drivers. The final 1 overrides a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-chat-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // writable buffer. Runs side by side get separate folders.
        folder = mkdtemp(pattern.data());
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"chat", Width, Height, true, true});
        // Taken before ownership moves into the engine options; the pointer is good only while the
        // engine lives.
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        engine = std::make_unique<Engine>(std::move(o));
        // Both registrations come before the first template is instantiated, since the cells are
        // looked up by component type.
        RegisterAllTypes();
        RegisterAllScreenTypes();
        LocalizationManager::LoadTermTables(std::string(Data) + "/localization");
    }
    void TearDown() override {
        // The engine goes first because it was given the folder that is removed below.
        engine.reset();
        // The language is static state, so it is put back for the tests that follow.
        LocalizationManager::SetCurrentLanguage("English");
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Rgb At(Vector2 p) const {
        // Red is in the top byte and the lowest byte is dropped: 0x336699FF gives 51, 102, 153.
        // Coordinates are rounded but not limited, so the point must lie inside the window.
        const std::uint32_t px =
            platform->PixelAt(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
        return {static_cast<int>((px >> 24) & 0xFF), static_cast<int>((px >> 16) & 0xFF),
                static_cast<int>((px >> 8) & 0xFF)};
    }
    // Pixels of the rectangle far from the bubble's light fill: the text's ink.
    int InkIn(const Rect& r) const {
        // The loops stay inside the edges, where the border could be blended: y 10 with height 20
        // scans rows 11 to 28. A pixel counts when its channels add up to less than 300 of 765, so
        // grey 90 (270) is ink and grey 110 (330) is not.
        int ink = 0;
        for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.yMax()) - 1; ++y)
            for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.xMax()) - 1; ++x) {
                const Rgb p = At({static_cast<float>(x), static_cast<float>(y)});
                ink += p.r + p.g + p.b < 300;
            }
        return ink;
    }
    // Light pixels of the rectangle: the ink of a light text on a dark row.
    int LightInkIn(const Rect& r) const {
        // Same scan with the opposite limit: white (765) counts, while grey 160 (480) does not.
        int ink = 0;
        for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.yMax()) - 1; ++y)
            for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.xMax()) - 1; ++x) {
                const Rgb p = At({static_cast<float>(x), static_cast<float>(y)});
                ink += p.r + p.g + p.b > 500;
            }
        return ink;
    }
    EngineObject& Canvas() {
        EngineObject& c = engine->GetScene().CreateObject("Canvas");
        // Qualified because the method's own name hides the component type here.
        c.AddComponent<oudiro::Canvas>();
        auto& scaler = c.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        EngineObject& bg = engine->GetScene().CreateObject("Background", &c);
        bg.Transform().Stretch();
        // The channels add up to about 145, so this background counts as dark ink. InkIn therefore
        // tells something only inside a light bubble, and LightInkIn is the one for text on dark
        // rows.
        bg.AddComponent<Image>().color = Color{0.09f, 0.3f, 0.18f, 1};
        return c;
    }
    std::unique_ptr<Engine> engine;
    SdlPlatform* platform = nullptr;
    std::filesystem::path folder;
};

// The id serves as the avatar number too, so different senders also differ in avatar.
SuperThinProfile Sender(int id, const std::string& name) {
    SuperThinProfile p;
    p.user = std::make_shared<ThinAccount>();
    p.user->userID = id;
    p.user->userName = name;
    p.user->isGuest = false;
    p.avatarID = id;
    return p;
}

// Four lines, English and Arabic from the player (no account: user 0) and from another member,
// and an event line: the player's bubbles sit right of their avatars, the others' are mirrored,
// and every text has ink inside its bubble.
TEST_F(ChatWindowTest, OwnAndOtherMembersLinesInEnglishAndArabicAreMirroredApart) {
    LocalizationManager::SetCurrentLanguage("English");
    EngineObject& canvas = Canvas();
    struct Row {
        int sender;
        const char* name;
        const char* text;
        const char* role;
    };
    // The sender number alone decides which side the checks below expect: 0 is the player, 52 the
    // other member. The last two rows are the Arabic ones, which the loop near the end picks by
    // index.
    const Row rows[] = {
        {0, "layla", "Good game everyone!", "Leader"},
        {52, "omar", "Ready for the next table?", "Member"},
        {0, "layla",
         "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xAC\xD9\x85\xD9\x8A\xD8\xB9",
         "Leader"},
        {52, "\xD8\xB9\xD9\x85\xD8\xB1",
         "\xD9\x86\xD9\x84\xD8\xB9\xD8\xA8 \xD8\xA7\xD9\x84\xD8\xAA\xD8\xB1\xD9\x8A\xD9\x83\xD8\xB3 "
         "\xD8\xA7\xD9\x84\xD9\x84\xD9\x8A\xD9\x84\xD8\xA9",
         "\xD8\xB9\xD8\xB6\xD9\x88"},
    };
    std::vector<ChatMessageCell*> cells;
    // In layout units from the canvas, 240 apart: the cells land at 640, 400, 160 and -80, which
    // leaves -320 for the first event row and -450 for the second.
    float y = 640;
    for (const Row& r : rows) {
        EngineObject* o = engine->Templates().Instantiate("ui/clubhall/ChatMessageCell.json", &canvas);
        ASSERT_NE(o, nullptr);
        o->SetActive(true);
        o->Transform().anchoredPosition = {0, y};
        y -= 240;
        auto* cell = o->GetComponent<ChatMessageCell>();
        ChatMessage m;
        m.senderUserID = r.sender;
        m.messageText = r.text;
        m.timestamp = DateTime::UtcNow();
        cell->Set(m, Sender(r.sender, r.name), r.role);
        // Kept in the order of rows, so that index i below names the same line in both.
        cells.push_back(cell);
    }
    EngineObject* eventRow = engine->Templates().Instantiate("ui/clubhall/ChatEventCell.json", &canvas);
    ASSERT_NE(eventRow, nullptr);
    eventRow->SetActive(true);
    eventRow->Transform().anchoredPosition = {0, y};
    ClubhallMessage joined;
    joined.type = ClubhallMessageType::MemberJoined;
    joined.fromUser = std::make_shared<SuperThinProfile>(Sender(60, "sami"));
    joined.timestamp = DateTime::UtcNow();
    eventRow->GetComponent<ChatEventCell>()->Set(joined);
    // A role change as the backend sends it, without role ids.
    EngineObject* roleRow = engine->Templates().Instantiate("ui/clubhall/ChatEventCell.json", &canvas);
    ASSERT_NE(roleRow, nullptr);
    roleRow->SetActive(true);
    roleRow->Transform().anchoredPosition = {0, y - 130};
    ClubhallMessage promoted;
    promoted.type = ClubhallMessageType::MemberRoleChanged;
    promoted.fromUser = std::make_shared<SuperThinProfile>(Sender(0, "layla"));
    promoted.toUser = std::make_shared<SuperThinProfile>(Sender(52, "omar"));
    // An empty object, so the message carries no role to name.
    promoted.messageActions = CloudJson::object();
    promoted.timestamp = DateTime::UtcNow();
    roleRow->GetComponent<ChatEventCell>()->Set(promoted);
    // Rectangles and pixels are read only after these frames, once the rows have been laid out and
    // drawn.
    engine->StepFrames(5);
    const std::string png =
        (std::filesystem::path(OUDIRO_TEST_DIR) / "../../build/release/clubhall-chat.png").string();
    // The picture is for looking at; the checks read the platform's pixels, not the file.
    platform->SaveScreenshot(png);

    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        const bool other = rows[i].sender != 0;
        EXPECT_EQ(cells[i]->isMirrored(), other);
        const Rect avatar = cells[i]->avatar->Transform().WorldRect();
        // The label's parent is the bubble.
        const Rect bubble = cells[i]->messageLabel->Object().Parent()->Transform().WorldRect();
        // Compares two truth values, so one line covers both sides: the avatar must be left of the
        // bubble for the player and not left of it for the other member. The next line does the
        // same against the window's middle, 270.
        EXPECT_EQ(avatar.Center().x < bubble.Center().x, !other);
        EXPECT_EQ(avatar.Center().x < Width / 2.0f, !other);
        // The limits are low on purpose of the check: they show that text was drawn at all, not
        // that its glyphs are right.
        EXPECT_GT(InkIn(cells[i]->messageLabel->Transform().WorldRect()), 40);
        EXPECT_GT(InkIn(cells[i]->nameLabel->Transform().WorldRect()), 10);
    }
    // Arabic lines read from the right: their ink starts at the right end of the label.
    for (std::size_t i : {std::size_t(2), std::size_t(3)}) {
        // The label is cut into two equal halves. A line that starts at the right and does not
        // fill the label leaves more ink in the right half; one laid out from the left would turn
        // the comparison round.
        const Rect label = cells[i]->messageLabel->Transform().WorldRect();
        const Rect rightHalf{label.x + label.width / 2, label.y, label.width / 2, label.height};
        const Rect leftHalf{label.x, label.y, label.width / 2, label.height};
        EXPECT_GT(InkIn(rightHalf), InkIn(leftHalf)) << i;
    }
    const Text* eventText = eventRow->GetComponent<ChatEventCell>()->text.Get();
    EXPECT_EQ(eventText->GetText(), "sami joined the Clubhall");
    const Text* roleText = roleRow->GetComponent<ChatEventCell>()->text.Get();
    // The sentence ends after the name because the message gave no role.
    EXPECT_EQ(roleText->GetText(), "layla made omar");
    EXPECT_GT(LightInkIn(roleText->Transform().WorldRect()), 20);
}

}  // namespace
}  // namespace oudiro
