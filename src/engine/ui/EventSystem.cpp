#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/EngineLog.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

namespace {

template <class H>
H* HandlerOn(EngineObject& o) {
    for (const auto& c : o.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

// The first object from `from` upwards with a live handler of kind H.
template <class H>
EngineObject* FindHandler(EngineObject* from) {
    for (EngineObject* o = from; o; o = o->Parent())
        if (HandlerOn<H>(*o)) return o;
    return nullptr;
}

template <class H, class F>
void Send(EngineObject* o, const LivenessWatch& watch, PointerEventData data, F&& call) {
    if (!o || !watch.IsAlive()) return;
    H* h = HandlerOn<H>(*o);
    if (!h) return;
    data.target = o;
    try {
        call(*h, data);
    } catch (...) {
        EngineLog::CurrentException();
    }
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(const Scene& scene, Vector2 p) {
    std::vector<Graphic*> hits;
    const RectTransform::ReadPass pass;
    WalkCanvases(scene, [&](Graphic& g, const CanvasWalkState& s) {
        if (!g.raycastTarget || s.raycastsBlocked) return;
        if (s.clipped && !s.clip.Contains(p)) return;
        if (!g.Transform().ContainsWorldPoint(p)) return;
        hits.push_back(&g);
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* EventSystem::Raycast(const Scene& scene, Vector2 p) {
    auto hits = RaycastAll(scene, p);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::Process(Scene& scene, const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (e.type == InputEventType::KeyDown || e.type == InputEventType::KeyUp) continue;
        PointerEventData data;
        data.pointerId = e.pointerId;
        data.position = e.position;
        data.pressPosition = press.pressPosition;
        data.delta = e.position - press.last;
        switch (e.type) {
            case InputEventType::PointerDown: {
                press = {};
                press.down = true;
                press.pressPosition = press.last = e.position;
                data.pressPosition = e.position;
                data.delta = {};
                Graphic* hit = Raycast(scene, e.position);
                EngineObject* at = hit ? &hit->Object() : nullptr;
                if ((press.pressHandler = FindHandler<IPointerDownHandler>(at)))
                    press.pressWatch = press.pressHandler->Watch();
                if ((press.clickHandler = FindHandler<IPointerClickHandler>(at)))
                    press.clickWatch = press.clickHandler->Watch();
                if ((press.dragHandler = FindHandler<IDragHandler>(at)))
                    press.dragWatch = press.dragHandler->Watch();
                Send<IPointerDownHandler>(press.pressHandler, press.pressWatch, data,
                                          [](auto& h, const auto& d) { h.OnPointerDown(d); });
                break;
            }
            case InputEventType::PointerMove: {
                if (!press.down) break;
                if (!press.dragging && (e.position - press.pressPosition).Magnitude() >= dragThreshold &&
                    press.dragHandler) {
                    press.dragging = true;
                    Send<IBeginDragHandler>(press.dragHandler, press.dragWatch, data,
                                            [](auto& h, const auto& d) { h.OnBeginDrag(d); });
                }
                if (press.dragging)
                    Send<IDragHandler>(press.dragHandler, press.dragWatch, data,
                                       [](auto& h, const auto& d) { h.OnDrag(d); });
                press.last = e.position;
                break;
            }
            case InputEventType::PointerUp: {
                if (!press.down) break;
                Press ended = press;
                press = {};
                Send<IPointerUpHandler>(ended.pressHandler, ended.pressWatch, data,
                                        [](auto& h, const auto& d) { h.OnPointerUp(d); });
                Graphic* hit = Raycast(scene, e.position);
                EngineObject* at = hit ? &hit->Object() : nullptr;
                if (ended.dragging) {
                    if (EngineObject* drop = FindHandler<IDropHandler>(at))
                        Send<IDropHandler>(drop, drop->Watch(), data,
                                           [](auto& h, const auto& d) { h.OnDrop(d); });
                    Send<IEndDragHandler>(ended.dragHandler, ended.dragWatch, data,
                                          [](auto& h, const auto& d) { h.OnEndDrag(d); });
                } else if (ended.clickHandler &&
                           FindHandler<IPointerClickHandler>(at) == ended.clickHandler) {
                    Send<IPointerClickHandler>(ended.clickHandler, ended.clickWatch, data,
                                               [](auto& h, const auto& d) { h.OnPointerClick(d); });
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace oudiro
