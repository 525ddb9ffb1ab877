#pragma once

// What the frames of a screen test drew, command by command, with the object that drew each:
// the answer to "was this card face ever drawn under another seat?".
//
//   DrawQuery& draws = Draws();  // in a ScreenTest, filled by every stepped frame
//   EXPECT_FALSE(draws.Any(DrawQuery::Under("Table/Seat2") && DrawQuery::SpritePrefix("faces/")));

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DrawList.h"

namespace oudiro {
class Scene;
}

namespace oudiro::testsupport {

// One draw command as the query keeps it.
struct Drawn {
    std::uint64_t frame = 0;  // the engine's frame count after the frame that drew it
    DrawCommand::Kind kind = DrawCommand::Kind::Fill;
    std::string sprite;  // Sprite: the sprite's name
    std::string text;    // Text: the runs' texts joined, in visual order
    std::string path;    // the drawing object's path ("Canvas/Table/Seat2/Card3"); empty when gone
    Rect rect{};
    Color color{};
};

class DrawQuery {
public:
    using Predicate = std::function<bool(const Drawn&)>;

    // Keeps the frame's commands; objects are named from the scene as it is now.
    void Take(const DrawList& frame, std::uint64_t frameNumber, const Scene& scene);
    void Clear();

    const std::vector<Drawn>& All() const { return drawn; }
    std::size_t FrameCount() const { return frames; }
    std::vector<Drawn> Where(const Predicate& p) const;
    bool Any(const Predicate& p) const;
    // The last kept frame's sprites and texts, back to front.
    std::vector<std::string> SpritesOfLastFrame() const;
    std::vector<std::string> TextsOfLastFrame() const;

    // Predicates, combined with && and ||.
    static Predicate Under(std::string path);  // the object or one below it
    static Predicate SpriteNamed(std::string name);
    static Predicate SpritePrefix(std::string prefix);
    static Predicate TextContains(std::string part);
    static Predicate InFrame(std::uint64_t frameNumber);

private:
    std::vector<Drawn> drawn;
    std::size_t frames = 0;
    std::uint64_t lastFrame = 0;
};

inline DrawQuery::Predicate operator&&(DrawQuery::Predicate a, DrawQuery::Predicate b) {
    return [a = std::move(a), b = std::move(b)](const Drawn& d) { return a(d) && b(d); };
}
inline DrawQuery::Predicate operator||(DrawQuery::Predicate a, DrawQuery::Predicate b) {
    return [a = std::move(a), b = std::move(b)](const Drawn& d) { return a(d) || b(d); };
}
inline DrawQuery::Predicate operator!(DrawQuery::Predicate a) {
    return [a = std::move(a)](const Drawn& d) { return !a(d); };
}

}  // namespace oudiro::testsupport
