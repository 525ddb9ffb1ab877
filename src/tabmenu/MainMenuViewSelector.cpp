/*
 * Runs the menu's tab bar, whose pages stand side by side in a grid, one page width apart, so that
 * choosing a tab slides the grid by whole widths. The selector keeps the current tab and, on a
 * switch, hides the old page, loads or reuses the new one, puts it in its slot and then moves the
 * grid and the highlight. Start measures the width and hands each tab its settings, which these
 * moves rely on. Separately, while the component is enabled and an account is logged in, the
 * friend and ticket lists feed the counters on two tabs.
 */
#include "tabmenu/MainMenuViewSelector.h"

#include <algorithm>
#include <string>

#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/ICloudService.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/assets/TemplateIO.h"
#include "engine/tween/Tweens.h"
#include "runtime/Routine.h"
#include "social/FriendsView.h"
#include "tabmenu/PlayView.h"
#include "views/Views.h"

namespace oudiro {

namespace {

constexpr float PageMoveTime = 0.4f;
constexpr Color DisabledIconTint{0.5f, 0.5f, 0.5f, 1};
constexpr Color DisabledUnderlayColor{0.1f, 0.1f, 0.1f, 1};

ICloudService* CloudOrNull() {
    return Services::Get<ICloudService>(false).get();
}

}  // namespace

// A page already asked to be destroyed counts as not loaded even while the reference still
// resolves, so ShowTab builds a new one instead of showing a dying page.
bool MainMenuTab::isLoaded() const {
    const Loomwork::View* page = loadedView.Get();
    return page && !page->Object().IsDestroyRequested();
}

// Searches from the newest drill-down back, passing over views that are gone: with A then B opened
// and B destroyed, A is returned, and with neither left the tab's own page is.
Loomwork::View* MainMenuTab::TopLevelView() const {
    for (auto it = drillDownViews.rbegin(); it != drillDownViews.rend(); ++it)
        if (Loomwork::View* v = it->Get()) return v;
    return isLoaded() ? loadedView.Get() : nullptr;
}

void MainMenuTab::ShowTab(Loomwork::Scene* targetScene, EngineObject& parent) {
    if (!isLoaded()) {
        const Loomwork::View* pageTemplate = viewTemplate.Get();
        if (!pageTemplate) return;
        Loomwork::View& page = targetScene ? targetScene->InstantiateSubView(*pageTemplate)
                                           : oudiro::Instantiate(*pageTemplate, &parent, false);
        page.Object().SetParent(&parent, false);
        loadedView = MakeWeak(&page);
    }
    // Looked up again after loading, since a drill-down view still alive takes precedence over the
    // page itself.
    Loomwork::View* top = TopLevelView();
    if (!top) return;
    top->Show();
    isShown = true;
    // Without caching, hiding destroys the view, and the next ShowTab instantiates the template
    // again.
    top->destroyAfterHiding = !cacheInstantiatedView;
}

void MainMenuTab::HideTab() {
    if (Loomwork::View* top = TopLevelView()) top->Hide();
    isShown = false;
}

void MainMenuTab::EnableIcon(bool enabled) {
    EngineObject* icon = tabIcon.Get();
    // The settings pointer is filled in by Start; before that the icon does not move.
    if (!icon || !selectorSettings) return;
    const SelectorSettings& s = *selectorSettings;
    RectTransform& rt = icon->Transform();
    // Enabling lifts and scales the icon to the configured values; disabling returns it to height
    // 0 and scale 1.
    Tweens::AnchorPosY(rt, enabled ? static_cast<float>(s.tabIconMoveValue) : 0.0f,
                       s.tabIconDurationMoveValue)
        .SetEase(s.moveEase);
    Tweens::Scale(rt, enabled ? s.tabIconScaleValue : 1.0f, s.tabIconDurationScaleValue).SetEase(s.scaleEase);
}

void MainMenuTab::MoveTab(float position, bool animated) {
    Loomwork::View* page = TopLevelView();
    if (!page) return;
    RectTransform& rt = page->Transform();
    // The tween carries the page as its id, which is how the selector's ShowTab finds and kills
    // it.
    if (animated)
        Tweens::AnchorPosX(rt, position, PageMoveTime).SetEase(Ease::OutExpo).SetId(page);
    else
        rt.anchoredPosition.x = position;
}

void MainMenuTab::OffsetTab(float offset) {
    if (Loomwork::View* page = TopLevelView()) page->Transform().anchoredPosition.x += offset;
}

void MainMenuTab::SetDisabled() {
    // OnPointerDown skips tabs with this flag; the selector's ShowTab does not test it, so code
    // can still open the page.
    isDisabled = true;
    if (EngineObject* icon = tabIcon.Get()) {
        Image* image = icon->GetComponentInChildren<Image>(true);
        if (image) {
            image->color = DisabledIconTint;
            image->greyscale = true;
        }
    }
    EngineObject* button = tabButtonRect.Get();
    if (!button) return;
    EngineObject& underlay = button->GetScene().CreateObject("DisabledButtonUnderlay", button);
    RectTransform& rt = underlay.Transform();
    // Anchors at opposite corners with a zero size delta make the underlay cover the button
    // whatever its size.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
    // The first sibling is drawn before the others, which keeps the underlay behind the button's
    // icon and text.
    underlay.SetAsFirstSibling();
    Image& image = underlay.AddComponent<Image>();
    image.sprite = selectorSettings ? selectorSettings->whiteSprite : nullptr;
    image.color = DisabledUnderlayColor;
}

void MainMenuTab::SetCounter(int count) {
    Image* root = counterRoot.Get();
    // Zero and negative counts hide the badge and leave its old text in place, which the next
    // positive count overwrites before the badge shows.
    if (count > 0) {
        if (Text* text = counterText.Get()) text->SetText(std::to_string(count));
        if (root) root->Object().SetActive(true);
    } else if (root) {
        root->Object().SetActive(false);
    }
}

void MainMenuTab::SetIcon(const Sprite* sprite) {
    if (EngineObject* icon = tabIcon.Get())
        if (Image* image = icon->GetComponentInChildren<Image>(true)) image->sprite = sprite;
}

// Null without a current scene or when the scene has no tab bar, so callers test the result.
MainMenuViewSelector* MainMenuViewSelector::Find() {
    if (Loomwork::Scene* scene = Loomwork::Views::currentScene())
        if (auto* selector = scene->Object().GetComponentInChildren<MainMenuViewSelector>(true))
            return selector;
    return nullptr;
}

void MainMenuViewSelector::WrongPageType(int index) {
    EngineLog::Error("The page of tab " + std::to_string(index) + " is not of the type asked for");
}

void MainMenuViewSelector::Start() {
    started = true;
    // The page width is that of the grandparent's rectangle; if either ancestor is missing, the
    // field keeps its earlier value.
    if (EngineObject* parent = Object().Parent())
        if (EngineObject* grand = parent->Parent()) width = grand->Transform().Size().x;
    // The season page takes over the Clubhall slot. The template must be swapped before a tab is
    // shown, because a page already instantiated would keep the old one.
    if (auto* design = Object().GetComponentInParent<TabMenuDesign>())
        if (TabMenuDesign::UsesSeasonPage() && design->seasonPageTemplate && tabs.size() > Tab::Clubhall)
            GetTab(Tab::Clubhall).viewTemplate = design->seasonPageTemplate;
    for (MainMenuTab& tab : tabs) {
        tab.selectorSettings = &selectorSettings;
        // Empty handlers leave both callbacks callable without a null test.
        tab.onViewWillDrillDown = [](Loomwork::View*, Loomwork::View*) {};
        tab.onViewWillBackOut = [](Loomwork::View*, Loomwork::View*) {};
    }
    // With an index outside the tabs no tab is current, and the bar starts without a page.
    if (defaultTabIndex >= 0 && defaultTabIndex < static_cast<int>(tabs.size())) {
        MainMenuTab& tab = GetTab(defaultTabIndex);
        current = &tab;
        if (EngineObject* grid = viewGrid.Get()) tab.ShowTab(Loomwork::Views::currentScene(), *grid);
        tab.EnableIcon(true);
        // Page and grid move by opposite amounts: for index 2 and width 1000 the page stands at
        // 2000 and the grid at -2000, which brings the page into view. Neither is animated, so the
        // menu opens in place.
        tab.MoveTab(width * static_cast<float>(defaultTabIndex), false);
        MoveViewGrid(width * static_cast<float>(defaultTabIndex), false);
        // The delayed call may run after the bar is gone, so it holds a weak reference.
        WeakRef<MainMenuViewSelector> self = MakeWeak(this);
        Routine::GlobalDelay(0.2f, [self] {
            if (MainMenuViewSelector* s = self.Get()) s->MoveHighlight();
        });
    }
    // The play tab is not in this list and stays usable offline. The size test allows for bars
    // with fewer tabs.
    if (Services::isOfflineMode())
        for (int i : {Tab::MoreGames, Tab::Shop, Tab::Clubhall, Tab::Friends})
            if (i < static_cast<int>(tabs.size())) GetTab(i).SetDisabled();
}

void MainMenuViewSelector::OnPointerDown(const PointerEventData& e) {
    for (MainMenuTab& tab : tabs) {
        if (tab.isDisabled || &tab == current) continue;
        EngineObject* rect = tab.tabButtonRect.Get();
        if (rect && rect->Transform().ContainsWorldPoint(e.position)) {
            ShowTab(tab);
            return;
        }
    }
}

void MainMenuViewSelector::ShowTab(MainMenuTab& target) {
    // Showing the current tab again would hide and reload its page for nothing.
    if (&target == current) return;
    const int index = IndexOf(target);
    if (current) {
        current->HideTab();
        current->EnableIcon(false);
        current = nullptr;
    }
    // A leftover MoveTab tween would go on writing the page's position after it is placed below,
    // so it is killed first.
    if (Loomwork::View* page = target.TopLevelView()) Tweens::Kill(page, true);
    if (EngineObject* grid = viewGrid.Get()) target.ShowTab(Loomwork::Views::currentScene(), *grid);
    target.EnableIcon(true);
    // The page jumps straight to its slot; the visible slide comes from the grid alone.
    target.MoveTab(width * static_cast<float>(index), false);
    MoveViewGrid(width * static_cast<float>(index), true);
    // Must be set before MoveHighlight, which takes its destination from the current tab.
    current = &target;
    MoveHighlight();
}

Loomwork::View* MainMenuViewSelector::ShowShopView() {
    return ShowAs<Loomwork::View>(Tab::Shop);
}

PlayView* MainMenuViewSelector::ShowPlayView() {
    return ShowAs<PlayView>(Tab::Play);
}

// The season page has no index of its own, since Start puts it in the Clubhall slot.
Loomwork::View* MainMenuViewSelector::ShowSeasonView() {
    return ShowAs<Loomwork::View>(Tab::Clubhall);
}

FriendsView* MainMenuViewSelector::ShowFriendsView() {
    return ShowAs<FriendsView>(Tab::Friends);
}

// Ending a drag does not change the tab: the grid slides back to the current page's slot.
void MainMenuViewSelector::OnEndDragView() {
    if (!current) return;
    MoveViewGrid(width * static_cast<float>(IndexOf(*current)), true);
    MoveHighlight();
}

void MainMenuViewSelector::MoveViewGrid(float targetX, bool animated) {
    EngineObject* grid = viewGrid.Get();
    if (!grid) return;
    RectTransform& rt = grid->Transform();
    if (animated) {
        // The highlight's tweens share this id and are killed too, so callers move the grid first
        // and the highlight after it; the other way round the highlight would stop as soon as it
        // started.
        Tweens::Kill(tweenObject.get());
        // The grid moves against the page offset: a target of 3000 puts it at -3000.
        Tweens::AnchorPosX(rt, -targetX, scrollBGTime).SetEase(scrollBGEase).SetId(tweenObject.get());
    } else {
        rt.anchoredPosition.x = -targetX;
    }
}

void MainMenuViewSelector::MoveHighlight() {
    EngineObject* highlight = selectionHighlight.Get();
    EngineObject* target = current ? current->tabButtonRect.Get() : nullptr;
    if (!highlight || !target) return;
    RectTransform& rt = highlight->Transform();
    // The size tween's lambdas keep this raw pointer, so the tween is also given a watch on the
    // highlight's object as its target.
    RectTransform* h = &rt;
    const RectTransform& to = target->Transform();
    Tweens::AnchorPos(rt, to.anchoredPosition, highlightMoveTime).SetEase(moveEase).SetId(tweenObject.get());
    Tweens::To([h] { return h->sizeDelta; }, [h](Vector2 v) { h->sizeDelta = v; }, to.sizeDelta,
               highlightScaleTime)
        .SetEase(moveEase)
        .SetId(tweenObject.get())
        .SetTarget(highlight->Watch());
}

void MainMenuViewSelector::OnEnable() {
    BindCounters();
}

void MainMenuViewSelector::OnDisable() {
    UnbindCounters();
}

void MainMenuViewSelector::BindCounters() {
    ICloudService* cloud = CloudOrNull();
    IAccountService* accounts = cloud ? cloud->Account() : nullptr;
    // The account doubles as the mark that counters are bound: without one nothing is bound, and
    // UnbindCounters returns at once.
    loggedInAccount = accounts ? accounts->currentAccount() : nullptr;
    if (!loggedInAccount) return;
    // The lists call these handlers later, so they hold the bar weakly and do nothing once it is
    // gone.
    WeakRef<MainMenuViewSelector> self = MakeWeak(this);
    onFriends = [self](const std::shared_ptr<FriendList>& list) {
        MainMenuViewSelector* s = self.Get();
        if (!s || !list || s->tabs.size() <= static_cast<std::size_t>(Tab::Friends)) return;
        // Only requests still pending are counted: two pending and three accepted friends show 2,
        // and none hides the badge.
        const auto pending = std::count_if(list->begin(), list->end(), [](const std::shared_ptr<Friend>& f) {
            return f && f->status() == FriendStatus::Pending;
        });
        s->GetTab(Tab::Friends).SetCounter(static_cast<int>(pending));
    };
    onTickets = [self](const std::shared_ptr<TicketList>& list) {
        MainMenuViewSelector* s = self.Get();
        if (!s || !list || s->tabs.empty()) return;
        const auto unread =
            std::count_if(list->begin(), list->end(), [](const Ticket& t) { return t.HasUnread; });
        s->GetTab(Tab::MoreGames).SetCounter(static_cast<int>(unread));
    };
    if (IFriendService* service = cloud->Friends()) {
        // The friend list is kept as a raw pointer into the service, so the service is held for as
        // long as that pointer is in use.
        boundCloud = Services::Get<ICloudService>(false);
        friends = &service->AllFriends();
        friends->BindObject(onFriends, true);
    }
    tickets = ZendeskService::GetTicketsCachedObject(loggedInAccount.get());
    if (tickets) tickets->BindObject(onTickets, true);
}

void MainMenuViewSelector::UnbindCounters() {
    if (!loggedInAccount) return;
    // Unbinding passes the same stored handlers that were bound, which is why they are members and
    // not locals.
    if (friends) friends->UnbindObject(onFriends);
    if (tickets) tickets->UnbindObject(onTickets);
    // The raw list pointer is cleared before the service that owns the list is released.
    friends = nullptr;
    boundCloud.reset();
    tickets.reset();
    loggedInAccount.reset();
}

}  // namespace oudiro
