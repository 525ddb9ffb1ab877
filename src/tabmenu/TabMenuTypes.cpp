/*
 * Tells the engine's type registry which fields the tab menu's types have and under which names.
 * The RecordFields specializations list the fields of plain value structs for a visitor, while
 * RegisterTabMenuTypes enters the component and view classes with their bases and fields. It then
 * calls the registration functions of the page families, so one call covers the whole menu, and a
 * repeated call returns at once.
 */
#include "tabmenu/TabMenuTypes.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "tabmenu/MaxPlayersIndicator.h"
#include "tabmenu/PlayView.h"
#include "widgets/ShineAnimation.h"

namespace oudiro {

// Visit calls f once per field with its name and member pointer, so one list serves any visitor. A
// field left out here is never passed to f. The specialization has to be declared before code that
// would instantiate RecordFields for this type, which is why the records stand above the
// registration.
template <>
struct RecordFields<SelectorSettings> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("tabIconMoveValue", &SelectorSettings::tabIconMoveValue);
        f("tabIconScaleValue", &SelectorSettings::tabIconScaleValue);
        f("moveEase", &SelectorSettings::moveEase);
        f("scaleEase", &SelectorSettings::scaleEase);
        f("tabIconDurationMoveValue", &SelectorSettings::tabIconDurationMoveValue);
        f("tabIconDurationScaleValue", &SelectorSettings::tabIconDurationScaleValue);
        f("whiteSprite", &SelectorSettings::whiteSprite);
    }
};

// The strings are the names a visitor sees; renaming a member leaves them as they are, while
// changing a string changes the name itself.
template <>
struct RecordFields<MainMenuTab> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("tabButtonRect", &MainMenuTab::tabButtonRect);
        f("tabIcon", &MainMenuTab::tabIcon);
        f("viewTemplate", &MainMenuTab::viewTemplate);
        f("counterRoot", &MainMenuTab::counterRoot);
        f("counterText", &MainMenuTab::counterText);
        f("cacheInstantiatedView", &MainMenuTab::cacheInstantiatedView);
    }
};

template <>
struct RecordFields<IndicatorContent> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("sprite", &IndicatorContent::sprite);
        f("text", &IndicatorContent::text);
    }
};

void RegisterTabMenuTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // MainMenuViewSelector stands for the whole set: once it is known, everything below is
    // skipped, the page families included.
    if (r.Of<MainMenuViewSelector>()) return;
    r.Register<MainMenuViewSelector, Component>("TabMenu.MainMenuViewSelector", "TabMenu")
        .Field("selectorSettings", &MainMenuViewSelector::selectorSettings)
        .Field("selectionHighlight", &MainMenuViewSelector::selectionHighlight)
        .Field("tabs", &MainMenuViewSelector::tabs)
        .Field("viewGrid", &MainMenuViewSelector::viewGrid)
        .Field("defaultTabIndex", &MainMenuViewSelector::defaultTabIndex)
        .Field("highlightMoveTime", &MainMenuViewSelector::highlightMoveTime)
        .Field("highlightScaleTime", &MainMenuViewSelector::highlightScaleTime)
        .Field("scrollBGTime", &MainMenuViewSelector::scrollBGTime)
        .Field("moveEase", &MainMenuViewSelector::moveEase)
        .Field("scrollBGEase", &MainMenuViewSelector::scrollBGEase);
    r.Register<TabMenuDesign, Component>("TabMenu.TabMenuDesign", "TabMenu")
        .Field("seasonPageTemplate", &TabMenuDesign::seasonPageTemplate);
    r.Register<PlayView, Loomwork::View>("TabMenu.PlayView", "TabMenu")
        .Field("missionsButton", &PlayView::missionsButton)
        .Field("missionsShineAnimation", &PlayView::missionsShineAnimation)
        .Field("missionsTimer", &PlayView::missionsTimer)
        .Field("missionIconSprite_selected", &PlayView::missionIconSprite_selected)
        .Field("missionIconSprite_unselected", &PlayView::missionIconSprite_unselected)
        .Field("mainTemplate", &PlayView::mainTemplate);
    // These two views add no fields of their own here, just their type names and their base.
    r.Register<PlayViewMain, Loomwork::View>("TabMenu.PlayViewMain", "TabMenu");
    r.Register<SinglePlayerView, Loomwork::View>("TabMenu.SinglePlayerView", "TabMenu");
    r.Register<MaxPlayersIndicator, Component>("TabMenu.MaxPlayersIndicator", "TabMenu")
        .Field("image", &MaxPlayersIndicator::image)
        .Field("label", &MaxPlayersIndicator::label)
        .Field("contentSource", &MaxPlayersIndicator::contentSource);
    RegisterVenuesPageTypes();
    RegisterLobbyTypes();
    RegisterMissionSetTypes();
}

}  // namespace oudiro
