/*
 * Gives a scene typed entry points for creating, caching, showing, hiding and replacing sub-views.
 * The templates make a component through the asset cache or find one in the scene's lists, then
 * pass it to the untyped ShowSubView or to the view's own Hide. Both lists hold weak references,
 * so lookups must pass over entries whose view has died. Cached views are created beside the
 * scene, under its parent, while ordinary ones go under the scene itself.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "views/Transitions.h"
#include "views/View.h"

namespace oudiro::Loomwork {

// A full-screen view of which one is current at a time (Views). It keeps the sub-views shown
// inside it, optionally one at a time, a per-type cache of reusable ones, and animations
// played when sub-views of a type show and hide.
class Scene : public View {
public:
    std::string viewNames;
    bool allowMultipleSubviews = false;
    WeakRef<EngineObject> customParent;

    // Where popups of this scene are placed.
    EngineObject* PopupParent() const;
    // The live sub-views, oldest first.
    std::vector<View*> ActiveSubViews() const;

    View& InstantiateSubView(const View& templateView);
    void ShowSubView(View& view, bool showSubviewAnimations);
    template <class T>
    T& ShowSubView(bool showSubviewAnimations);
    template <class T>
    T& ShowPopupAsSubView();
    template <class T>
    T& PreCacheSubView();
    template <class T>
    T& ShowCachedSubView();
    template <class T>
    void HideCachedSubView();
    template <class T>
    T& ToggleCachedSubView();
    template <class T>
    bool HideSubView();
    bool HideLastSubView();
    int HideAllSubViews();
    template <class T>
    void ReplaceSubView(View& viewToHide, std::function<void(T&)> onWillShow = {});
    template <class T>
    void SetSubviewAnimation(std::shared_ptr<ViewAnimationGroup> anim) {
        // The key is the static type T, and setting it again replaces the earlier group.
        subviewAnimations[std::type_index(typeid(T))] = std::move(anim);
    }
    void KillAllSubViews(bool killCacheSubViews);

protected:
    void ViewWillHide() override;
    void OnDestroyed() override;

private:
    void PlayAnimation(std::type_index type, bool forward);
    void OnSubViewWillHide(View& view);
    EngineObject* SceneParent() const { return Object().Parent(); }
    AssetCache& Cache() const;

    std::vector<WeakRef<View>> activeSubViews;
    // Keyed by the exact T that was asked for, so a base class and its subclass get separate
    // entries.
    std::vector<std::pair<std::type_index, WeakRef<View>>> cachedSubViews;
    std::map<std::type_index, std::shared_ptr<ViewAnimationGroup>> subviewAnimations;
    std::vector<std::shared_ptr<EventSubscription>> handlers;
};

template <class T>
T& Scene::ShowSubView(bool showSubviewAnimations) {
    T& view = Cache().template InstantiateComponent<T>(&Object(), false);
    ShowSubView(view, showSubviewAnimations);
    return view;
}

template <class T>
T& Scene::PreCacheSubView() {
    // An entry whose view has died is skipped, and a new one is then appended.
    for (auto& [type, ref] : cachedSubViews)
        if (type == std::type_index(typeid(T)))
            if (View* v = ref.Get()) return dynamic_cast<T&>(*v);
    T& view = Cache().template InstantiateComponent<T>(SceneParent(), false);
    // With true, BaseViewDidHide would destroy the object after its first hide and leave nothing
    // to reuse.
    view.destroyAfterHiding = false;
    cachedSubViews.emplace_back(std::type_index(typeid(T)), MakeWeak<View>(&view));
    return view;
}

template <class T>
T& Scene::ShowCachedSubView() {
    T& view = PreCacheSubView<T>();
    ShowSubView(view, true);
    return view;
}

template <class T>
void Scene::HideCachedSubView() {
    for (auto& [type, ref] : cachedSubViews)
        if (type == std::type_index(typeid(T)))
            if (View* v = ref.Get()) v->Hide();
}

template <class T>
T& Scene::ToggleCachedSubView() {
    T& view = PreCacheSubView<T>();
    if (view.isVisible())
        view.Hide();
    else
        ShowSubView(view, true);
    return view;
}

template <class T>
bool Scene::HideSubView() {
    // Matches subclasses of T too and hides just the first match. It returns at once because hide
    // handlers may change the list being walked.
    for (auto& ref : activeSubViews)
        if (T* t = dynamic_cast<T*>(ref.Get())) {
            t->Hide();
            return true;
        }
    return false;
}

template <class T>
void Scene::ReplaceSubView(View& viewToHide, std::function<void(T&)> onWillShow) {
    // The new view's animation starts now, alongside the old view's hide, so the later ShowSubView
    // call passes false.
    PlayAnimation(std::type_index(typeid(T)), true);
    WeakRef<Scene> self = MakeWeak(this);
    // Subscribed before Hide, since a view without a transition raises OnViewDidHide inside that
    // call. viewToHide must be visible: Hide ignores a hidden view, and T would then wait for a
    // later hide.
    viewToHide.OnViewDidHide.Add([self, onWillShow](View&) {
        Scene* s = self.Get();
        if (!s) return;
        T& view = s->template ShowSubView<T>(false);
        if (onWillShow) onWillShow(view);
    });
    viewToHide.Hide();
}

}  // namespace oudiro::Loomwork
