/*
 * Lists, for each holder type, the field names used in templates together with pointers to the
 * matching members. Visit passes member pointers and not values, so it needs no object, and it is
 * a template because each field may have a different type. These specializations must be seen
 * before anything uses RecordFields for the same types, so code handling those holders has to
 * include this header first.
 */
#pragma once

// How templates spell the embedded holders of the season screens.

#include "engine/assets/FieldCodec.h"
#include "progression/SeasonInfoPopup.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

template <>
struct RecordFields<RewardGrid::RewardElement> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("root", &RewardGrid::RewardElement::root);
    }
};

template <>
struct RecordFields<RewardGrid::ValueRewardElement> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using V = RewardGrid::ValueRewardElement;
        // The type of &V::root follows the class that declares root, which can be a base of V;
        // AsFieldOf<V> ties the field to V itself.
        f("root", AsFieldOf<V>(&V::root));
        f("valueLabel", &V::valueLabel);
    }
};

template <>
struct RecordFields<RewardGrid> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        // The quoted names are the link to the templates: a C++ member can be renamed freely, but
        // its string has to stay in step with the template data.
        f("rewardGrid", &RewardGrid::rewardGrid);
        f("selfImage", &RewardGrid::selfImage);
        f("ownColor", &RewardGrid::ownColor);
        f("coinReward", &RewardGrid::coinReward);
        f("gemReward", &RewardGrid::gemReward);
        f("characterReward", &RewardGrid::characterReward);
        f("cardsReward", &RewardGrid::cardsReward);
        f("separatorName", &RewardGrid::separatorName);
    }
};

template <>
struct RecordFields<SimplePlayerPanelWithClubhallAndReward> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using P = SimplePlayerPanelWithClubhallAndReward;
        // The common player panel fields are visited first. The visitor is passed as an lvalue,
        // without forwarding, because it is used again for the fields below.
        VisitPlayerPanelFields<P>(f);
        f("clubhallPanel", AsFieldOf<P>(&P::clubhallPanel));
        f("clubhallBadge", AsFieldOf<P>(&P::clubhallBadge));
        f("clubhallNameLabel", AsFieldOf<P>(&P::clubhallNameLabel));
        f("rewards", &P::rewards);
    }
};

template <>
struct RecordFields<SeasonInfoPopup::InfoPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using I = SeasonInfoPopup::InfoPanel;
        f("currentTopPlayers", &I::currentTopPlayers);
        f("previousTopPlayers", &I::previousTopPlayers);
        f("currentTopPlayersLoadingPanel", &I::currentTopPlayersLoadingPanel);
        f("noCurrentTopPlayersPanel", &I::noCurrentTopPlayersPanel);
        f("previousTopPlayersLoadingPanel", &I::previousTopPlayersLoadingPanel);
        f("noPreviousTopPlayersPanel", &I::noPreviousTopPlayersPanel);
        f("leaderboardButton", &I::leaderboardButton);
    }
};

template <>
struct RecordFields<SeasonInfoPopup::RewardsList> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("grid", &SeasonInfoPopup::RewardsList::grid);
        f("cellPrefab", &SeasonInfoPopup::RewardsList::cellPrefab);
    }
};

}  // namespace oudiro
