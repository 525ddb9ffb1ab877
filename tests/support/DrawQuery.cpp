/*
 * Take flattens each frame's draw commands into Drawn records that pile up across frames until
 * Clear, and the queries scan that list from the start, so results keep drawing order. The static
 * functions build predicates that own copies of their strings, so they can be stored and combined
 * after the arguments are gone.
 */
#include "support/DrawQuery.h"

#include "engine/Scene.h"

namespace oudiro::testsupport {

void DrawQuery::Take(const DrawList& frame, std::uint64_t frameNumber, const Scene& scene) {
    ++frames;
    lastFrame = frameNumber;
    for (const DrawCommand& c : frame.commands) {
        Drawn d;
        d.frame = frameNumber;
        d.kind = c.kind;
        if (c.sprite) d.sprite = c.sprite->name;
        for (const TextRun& r : c.runs) d.text += r.text;
        // The path is copied as text, so the record stays readable after the object is destroyed.
        if (const EngineObject* o = scene.FindById(c.objectId)) d.path = o->Path();
        d.rect = c.rect;
        d.color = c.color;
        drawn.push_back(std::move(d));
    }
}

void DrawQuery::Clear() {
    drawn.clear();
    frames = 0;
    lastFrame = 0;
}

std::vector<Drawn> DrawQuery::Where(const Predicate& p) const {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn)
        if (p(d)) out.push_back(d);
    return out;
}

bool DrawQuery::Any(const Predicate& p) const {
    for (const Drawn& d : drawn)
        if (p(d)) return true;
    return false;
}

std::vector<std::string> DrawQuery::SpritesOfLastFrame() const {
    std::vector<std::string> out;
    // A last frame without commands gives an empty list, not the sprites of an earlier frame.
    for (const Drawn& d : drawn)
        if (d.frame == lastFrame && d.kind == DrawCommand::Kind::Sprite) out.push_back(d.sprite);
    return out;
}

std::vector<std::string> DrawQuery::TextsOfLastFrame() const {
    std::vector<std::string> out;
    for (const Drawn& d : drawn)
        if (d.frame == lastFrame && d.kind == DrawCommand::Kind::Text) out.push_back(d.text);
    return out;
}

DrawQuery::Predicate DrawQuery::Under(std::string path) {
    return [path = std::move(path)](const Drawn& d) {
        // The '/' check keeps Under("Canvas/Seat2") from matching "Canvas/Seat20", while
        // "Canvas/Seat2/Card3" still matches. The size check comes first so the index stays inside
        // the path.
        return d.path == path || (d.path.size() > path.size() && d.path.compare(0, path.size(), path) == 0 &&
                                  d.path[path.size()] == '/');
    };
}

DrawQuery::Predicate DrawQuery::SpriteNamed(std::string name) {
    return [name = std::move(name)](const Drawn& d) {
        return d.kind == DrawCommand::Kind::Sprite && d.sprite == name;
    };
}

DrawQuery::Predicate DrawQuery::SpritePrefix(std::string prefix) {
    return [prefix = std::move(prefix)](const Drawn& d) {
        // A name shorter than the prefix compares unequal, and an empty prefix matches every
        // sprite command.
        return d.kind == DrawCommand::Kind::Sprite && d.sprite.compare(0, prefix.size(), prefix) == 0;
    };
}

DrawQuery::Predicate DrawQuery::TextContains(std::string part) {
    return [part = std::move(part)](const Drawn& d) {
        return d.kind == DrawCommand::Kind::Text && d.text.find(part) != std::string::npos;
    };
}

DrawQuery::Predicate DrawQuery::InFrame(std::uint64_t frameNumber) {
    return [frameNumber](const Drawn& d) { return d.frame == frameNumber; };
}

}  // namespace oudiro::testsupport
