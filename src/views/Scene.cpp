/*
 * Runs a scene's sub-views. ShowSubView lists a view, plays the animation registered for its type
 * and shows it; when the view begins to hide, a handler plays the animation in reverse and takes
 * it off the list. The list holds weak references in showing order, so the newest is at the back.
 */
#include "views/Scene.h"

#include <algorithm>

#include "views/Views.h"

namespace oudiro::Loomwork {

EngineObject* Scene::PopupParent() const {
    // A custom parent wins; otherwise popups become siblings of the scene, not its children.
    if (EngineObject* c = customParent.Get()) return c;
    return Object().Parent();
}

std::vector<View*> Scene::ActiveSubViews() const {
    std::vector<View*> out;
    for (const auto& r : activeSubViews)
        if (View* v = r.Get()) out.push_back(v);
    return out;
}

AssetCache& Scene::Cache() const {
    AssetCache* c = assetCache.Get();
    if (!c) throw std::logic_error("The scene has no asset cache for its sub-views");
    return *c;
}

View& Scene::InstantiateSubView(const View& templateView) {
    return oudiro::Instantiate(templateView, SceneParent(), false);
}

void Scene::PlayAnimation(std::type_index type, bool forward) {
    auto it = subviewAnimations.find(type);
    if (it == subviewAnimations.end() || !it->second) return;
    if (forward)
        it->second->Animate();
    else
        it->second->AnimateReverse();
}

void Scene::ShowSubView(View& view, bool showSubviewAnimations) {
    if (!allowMultipleSubviews) {
        auto live = ActiveSubViews();
        // Hidden before the new view is listed, while the back is still the previous one.
        if (!live.empty()) live.back()->Hide();
    }
    activeSubViews.push_back(MakeWeak(&view));
    // Weak, so a view that outlives the scene can still hide.
    WeakRef<Scene> self = MakeWeak(this);
    auto handle = std::make_shared<EventSubscription>();
    *handle = view.OnViewWillHide.Add([self, handle](View& v) {
        handle->Remove();
        if (Scene* s = self.Get()) s->OnSubViewWillHide(v);
    });
    handlers.push_back(handle);
    if (showSubviewAnimations) PlayAnimation(std::type_index(typeid(view)), true);
    view.Show();
}

void Scene::OnSubViewWillHide(View& view) {
    PlayAnimation(std::type_index(typeid(view)), false);
    auto it = std::find_if(activeSubViews.begin(), activeSubViews.end(),
                           [&view](const WeakRef<View>& r) { return r.Get() == &view; });
    if (it != activeSubViews.end()) activeSubViews.erase(it);
}

bool Scene::HideLastSubView() {
    // Entries whose view is gone or no longer visible would never leave the list by a hide.
    while (!activeSubViews.empty()) {
        View* v = activeSubViews.back().Get();
        if (v && v->isVisible()) {
            v->Hide();
            return true;
        }
        activeSubViews.pop_back();
    }
    return false;
}

int Scene::HideAllSubViews() {
    // Counts only views actually told to hide: with A visible, B gone and C visible, C and A are
    // hidden, B is dropped and the result is 2.
    int hidden = 0;
    while (HideLastSubView()) ++hidden;
    return hidden;
}

void Scene::KillAllSubViews(bool killCacheSubViews) {
    // Open sub-views move under the scene's own object, so they go along with it as it hides.
    for (View* v : ActiveSubViews()) v->Object().SetParent(&Object(), true);
    if (killCacheSubViews) {
        for (auto& [type, ref] : cachedSubViews)
            if (View* v = ref.Get()) v->Object().Destroy();
        cachedSubViews.clear();
    }
}

void Scene::ViewWillHide() {
    KillAllSubViews(true);
    View::ViewWillHide();
}

void Scene::OnDestroyed() {
    // Covers a scene destroyed without hiding first; after a hide the map is already empty.
    for (auto& [type, ref] : cachedSubViews)
        if (View* v = ref.Get()) v->Object().Destroy();
    cachedSubViews.clear();
}

}  // namespace oudiro::Loomwork
