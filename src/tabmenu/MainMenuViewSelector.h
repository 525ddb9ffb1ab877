#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "cloud/ICloudService.h"
#include "cloud/social/FriendService.h"
#include "cloud/social/ZendeskService.h"
#include "engine/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "social/MoreGamesViewV2.h"
#include "views/Scene.h"
#include "views/View.h"

namespace oudiro {

class Account;
class FriendsView;
class PlayView;

// How the icon of the selected tab stands out; one object shared by every tab.
struct SelectorSettings {
    int tabIconMoveValue = 0;
    float tabIconScaleValue = 1;
    Ease moveEase = Ease::OutQuad;
    Ease scaleEase = Ease::OutQuad;
    float tabIconDurationMoveValue = 0.2f;
    float tabIconDurationScaleValue = 0.2f;
    const Sprite* whiteSprite = nullptr;
};

// One tab of the bar: its button area, icon, counter bubble and page. The page is made from
// `viewTemplate` on the first showing and, unless cached, destroyed once it has hidden.
struct MainMenuTab {
    using DrillCallback = std::function<void(Loomwork::View* current, Loomwork::View* next)>;

    WeakRef<EngineObject> tabButtonRect;
    WeakRef<EngineObject> tabIcon;
    WeakRef<Loomwork::View> viewTemplate;
    WeakRef<Image> counterRoot;
    WeakRef<Text> counterText;
    bool cacheInstantiatedView = true;

    WeakRef<Loomwork::View> loadedView;
    bool isShown = false;
    bool isDisabled = false;
    DrillCallback onViewWillDrillDown, onViewWillBackOut;
    std::vector<WeakRef<Loomwork::View>> drillDownViews;
    const SelectorSettings* selectorSettings = nullptr;

    void ShowTab(Loomwork::Scene* targetScene, EngineObject& parent);
    void HideTab();
    void EnableIcon(bool enabled);
    void MoveTab(float position, bool animated);
    void OffsetTab(float offset);
    void SetDisabled();
    void SetCounter(int count);
    void SetIcon(const Sprite* sprite);
    bool isLoaded() const;
    Loomwork::View* TopLevelView() const;
};

// The bottom bar of the tab menu: five tabs over a strip of pages one screen width apart. A tap
// on a tab slides the strip to its page, raises its icon and moves the highlight under it.
// Offline only the play tab reacts. Other screens find it in the scene and switch through it:
//
//   if (auto* bar = MainMenuViewSelector::Find()) bar->ShowFriendsView();
class MainMenuViewSelector : public Component, public IPointerDownHandler {
public:
    struct Tab {
        static constexpr int MoreGames = 0;
        static constexpr int Shop = 1;
        static constexpr int Play = 2;
        static constexpr int Clubhall = 3;
        static constexpr int Friends = 4;
    };

    SelectorSettings selectorSettings;
    WeakRef<EngineObject> selectionHighlight;
    std::vector<MainMenuTab> tabs;
    WeakRef<EngineObject> viewGrid;
    int defaultTabIndex = Tab::Play;
    float highlightMoveTime = 0.2f;
    float highlightScaleTime = 0.2f;
    float scrollBGTime = 0.3f;
    Ease moveEase = Ease::InOutSine;
    Ease scrollBGEase = Ease::InOutSine;

    // The first selector of the current menu scene, else of the running scene; null when none.
    static MainMenuViewSelector* Find();

    MainMenuTab* currentTab() const { return current; }
    float screenWidth() const { return width; }
    MainMenuTab& GetTab(int index) { return tabs.at(static_cast<std::size_t>(index)); }
    int IndexOf(const MainMenuTab& tab) const { return static_cast<int>(&tab - tabs.data()); }

    void ShowTab(MainMenuTab& target);
    // Each selects its tab and returns the page; the shop page is the authored view of its template.
    Loomwork::View* ShowShopView();
    PlayView* ShowPlayView();
    Loomwork::View* ShowSeasonView();
    FriendsView* ShowFriendsView();
    // Selects the tab and returns its page as T; null (logged) when the template is of another type.
    template <class T>
    T* ShowAs(int index);
    void OnEndDragView();
    void OnPointerDown(const PointerEventData& e) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void WrongPageType(int index);
    void MoveViewGrid(float targetX, bool animated);
    void MoveHighlight();
    void BindCounters();
    void UnbindCounters();

    MainMenuTab* current = nullptr;
    float width = 0;
    bool started = false;
    // Identity of the strip and highlight tweens.
    std::unique_ptr<char> tweenObject = std::make_unique<char>();
    std::shared_ptr<Account> loggedInAccount;
    // Kept while bound: the friend list lives in a service the cloud owns.
    std::shared_ptr<ICloudService> boundCloud;
    std::shared_ptr<CloudCachedObject<TicketList>> tickets;
    CloudCachedObject<FriendList>* friends = nullptr;
    CloudCallback<const std::shared_ptr<FriendList>&> onFriends;
    CloudCallback<const std::shared_ptr<TicketList>&> onTickets;
};

// Which page the Clubhall tab holds in the tab menu design: the Clubhall page of its template by
// default, `seasonPageTemplate` once the start-up setting asks for the season page. Sits on the
// menu scene above the bar.
class TabMenuDesign : public Component {
public:
    WeakRef<Loomwork::View> seasonPageTemplate;

    static void UseSeasonPage(bool value) { seasonPage = value; }
    static bool UsesSeasonPage() { return seasonPage; }

private:
    static inline bool seasonPage = false;
};

// Authored pages of the tab design with no behaviour of their own (the more-games page is
// social's, shared with the game's own menu).
class PlayViewMain : public Loomwork::View {};
class SinglePlayerView : public Loomwork::View {};

template <class T>
T* MainMenuViewSelector::ShowAs(int index) {
    if (index < 0 || index >= static_cast<int>(tabs.size())) return nullptr;
    MainMenuTab& tab = GetTab(index);
    ShowTab(tab);
    Loomwork::View* page = tab.loadedView.Get();
    T* typed = dynamic_cast<T*>(page);
    if (page && !typed) WrongPageType(index);
    return typed;
}

}  // namespace oudiro
