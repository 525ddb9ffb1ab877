/*
 * Describes the Trix table's views, players, piles and score screens to the shared TypeRegistry.
 * The first part specializes RecordFields for plain structs that are not registered by name,
 * handing a visitor each member's key and member pointer. The second part is one function that
 * registers the components and views themselves, with their bases and fields. The specializations
 * have to stay above that function, because C++ requires an explicit specialization to be declared
 * before its first use. Adding a member to one of these structs therefore means adding a line to
 * its Visit, and adding one to a component means adding a Field call.
 */
#include "engine/assets/TypeRegistry.h"
#include "table/DomainEffect.h"
#include "table/TableTypes.h"
#include "table/TrixDeclarationView.h"
#include "table/TrixDomainSelector.h"
#include "table/TrixMatchSummaryPopup.h"
#include "table/TrixRoundOverView.h"
#include "table/TrixScorePad.h"
#include "table/TrixTableTestDriver.h"
#include "table/UITrixPile.h"
#include "table/UITrixPlayerHandler.h"
#include "visuals/CardBackConfig.h"

namespace oudiro {

using Selector = TrixDomainSelector;

// The pattern for the records below: Visit calls f once per member with a key and a pointer to
// that member. No object is needed, since a member pointer only says where in the struct the
// member lies. The member types differ, so f must be callable with each of them, as a generic
// lambda is.
template <>
struct RecordFields<Selector::DomainButton> {
    // A compile-time constant, so templates can branch on it without creating an object.
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        // f is called by name and not forwarded, because it is used several times; forwarding it
        // could let the first call consume a temporary visitor.
        f("button", &Selector::DomainButton::button);
        f("image", &Selector::DomainButton::image);
        f("selected", &Selector::DomainButton::selected);
        f("contentCanvasGroups", &Selector::DomainButton::contentCanvasGroups);
    }
};

// Even a struct with a single member gets its own specialization, since the visitor needs member
// pointers of exactly this type.
template <>
struct RecordFields<Selector::VoteButton> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("voteGOs", &Selector::VoteButton::voteGOs);
    }
};

// One vote entry for each of the five choices, in the order the buttons of NormalTrixView are
// listed: king, queens, diamonds, eats, trix.
template <>
struct RecordFields<Selector::SuperTrixOverlay> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using O = Selector::SuperTrixOverlay;
        f("parentGO", &O::parentGO);
        f("kingVotes", &O::kingVotes);
        f("queensVotes", &O::queensVotes);
        f("diamondsVotes", &O::diamondsVotes);
        f("eatsVotes", &O::eatsVotes);
        f("trixVotes", &O::trixVotes);
    }
};

// Holds just the parent object, where the super overlay also lists votes. The two stay separate
// records because they are unrelated types here.
template <>
struct RecordFields<Selector::NormalTrixOverlay> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("parentGO", &Selector::NormalTrixOverlay::parentGO);
    }
};

// Takes in the five choice buttons and both overlays, normal and super. Each overlay is one entry
// at this level; its own members are described by the overlay's specialization above.
template <>
struct RecordFields<Selector::NormalTrixView> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using V = Selector::NormalTrixView;
        f("parentGO", &V::parentGO);
        f("kingButton", &V::kingButton);
        f("queensButton", &V::queensButton);
        f("diamondsButton", &V::diamondsButton);
        f("eatsButton", &V::eatsButton);
        f("trixButton", &V::trixButton);
        f("normalOverlay", &V::normalOverlay);
        f("superOverlay", &V::superOverlay);
    }
};

// Offers two buttons, trix and complex, in place of the five single choices of the normal view.
template <>
struct RecordFields<Selector::ForceComplexTrixView> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using V = Selector::ForceComplexTrixView;
        f("parentGO", &V::parentGO);
        f("trixButton", &V::trixButton);
        f("complexButton", &V::complexButton);
    }
};

// Each queen has an entry by suit while the king has a single one. This struct stands on its own
// in the namespace and is not nested in a view.
template <>
struct RecordFields<DoubleIndicators> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("queenSpades", &DoubleIndicators::queenSpades);
        f("queenClubs", &DoubleIndicators::queenClubs);
        f("queenHearts", &DoubleIndicators::queenHearts);
        f("queenDiamonds", &DoubleIndicators::queenDiamonds);
        f("king", &DoubleIndicators::king);
    }
};

// The suits run heart, spade, diamond, club here, but spades, clubs, hearts, diamonds for the
// queens above. Match entries by key and never by position between the two.
template <>
struct RecordFields<TrixTwoIndicators> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("twoHeart", &TrixTwoIndicators::twoHeart);
        f("twoSpade", &TrixTwoIndicators::twoSpade);
        f("twoDiamond", &TrixTwoIndicators::twoDiamond);
        f("twoClub", &TrixTwoIndicators::twoClub);
    }
};

// Plain layout values, with no widget or object reference among the keys.
template <>
struct RecordFields<RectAlignment> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("offset", &RectAlignment::offset);
        f("anchorMin", &RectAlignment::anchorMin);
        f("anchorMax", &RectAlignment::anchorMax);
        f("size", &RectAlignment::size);
        f("rotation", &RectAlignment::rotation);
    }
};

// Nested in TrixScorePlayersView, which is registered further down with its own fields; this
// covers one player's entry only.
template <>
struct RecordFields<TrixScorePlayersView::ScorePlayerView> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using V = TrixScorePlayersView::ScorePlayerView;
        f("avatar", &V::avatar);
        f("nameLabel", &V::nameLabel);
        f("avatarPlaceholder", &V::avatarPlaceholder);
    }
};

// The summary rows share a base, whose members are named as members of the row itself.
template <class R>
struct SummaryRowFields {
    // R must derive from TrixRoundOverView::Row. Each row's Visit calls this first, so a member
    // added to Row needs one line here and not one in every row.
    template <class F>
    static void VisitBase(F&& f) {
        // Taken through Row, the pointer has type WeakRef<Image> Row::*, even if it were written
        // with the derived class's name. The cast turns it into a pointer to a member of R, so the
        // visitor sees one owning class for the whole record. C++ allows this from a base to a
        // derived class as long as the base is not virtual or ambiguous.
        f("backgroundImage", static_cast<WeakRef<Image> R::*>(&TrixRoundOverView::Row::backgroundImage));
        f("playerRoots",
          static_cast<std::vector<WeakRef<EngineObject>> R::*>(&TrixRoundOverView::Row::playerRoots));
    }
};

template <>
struct RecordFields<TrixRoundOverView::CountRow> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        // f has a name here and so is passed as an lvalue: the same visitor sees the base members
        // first and then the row's own, and any state it gathers carries over.
        SummaryRowFields<TrixRoundOverView::CountRow>::VisitBase(f);
        f("countIndicators", &TrixRoundOverView::CountRow::countIndicators);
    }
};

// The counts for one player, not a row: it has no Row base, so there is no VisitBase call. Normal,
// doubled and fed, and doubled and eaten are kept as three separate entries.
template <>
struct RecordFields<TrixRoundOverView::PlayerKingIndicators> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using K = TrixRoundOverView::PlayerKingIndicators;
        f("normalCount", &K::normalCount);
        f("doubledFedCount", &K::doubledFedCount);
        f("doubledEatenCount", &K::doubledEatenCount);
    }
};

// Shared row members first, then the king indicators whose layout is described just above.
template <>
struct RecordFields<TrixRoundOverView::KingRow> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        SummaryRowFields<TrixRoundOverView::KingRow>::VisitBase(f);
        f("kingIndicators", &TrixRoundOverView::KingRow::kingIndicators);
    }
};

// The keys repeat those of the king indicators, but a member pointer belongs to one class, so that
// specialization cannot serve for this struct. A key changed in one is not changed in the other.
template <>
struct RecordFields<TrixRoundOverView::PlayerQueenIndicators> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using Q = TrixRoundOverView::PlayerQueenIndicators;
        f("normalCount", &Q::normalCount);
        f("doubledFedCount", &Q::doubledFedCount);
        f("doubledEatenCount", &Q::doubledEatenCount);
    }
};

// Differs from the king row only in the indicators it adds after the shared members.
template <>
struct RecordFields<TrixRoundOverView::QueensRow> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        SummaryRowFields<TrixRoundOverView::QueensRow>::VisitBase(f);
        f("queenIndicators", &TrixRoundOverView::QueensRow::queenIndicators);
    }
};

// Adds finish place texts, where the other rows of the round add counts or scores.
template <>
struct RecordFields<TrixRoundOverView::TrixRow> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        SummaryRowFields<TrixRoundOverView::TrixRow>::VisitBase(f);
        f("finishPlaceTexts", &TrixRoundOverView::TrixRow::finishPlaceTexts);
    }
};

// Carries the score texts under the key scoreValuesText, which is singular although the member of
// the trix row is finishPlaceTexts; keys follow the members' spelling as it stands.
template <>
struct RecordFields<TrixRoundOverView::RoundScoresRow> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        SummaryRowFields<TrixRoundOverView::RoundScoresRow>::VisitBase(f);
        f("scoreValuesText", &TrixRoundOverView::RoundScoresRow::scoreValuesText);
    }
};

// The standard pile is described by its card transforms alone, in contrast to the trix pile below,
// which is divided by suit.
template <>
struct RecordFields<UITrixPile::StandardPile> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("cardTransforms", &UITrixPile::StandardPile::cardTransforms);
    }
};

// Nested two levels deep, inside UITrixPile::TrixPile, so the full path is needed to name it. The
// order among these specializations is free, as none of them refers to another.
template <>
struct RecordFields<UITrixPile::TrixPile::SuitPile> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("pileTransform", &UITrixPile::TrixPile::SuitPile::pileTransform);
    }
};

// Lists only the piles; the transform of each suit pile belongs to the record above.
template <>
struct RecordFields<UITrixPile::TrixPile> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("piles", &UITrixPile::TrixPile::piles);
    }
};

// Safe to repeat in the sense that a second call changes nothing. Within the function each table
// base comes ahead of the types derived from it, as UIPlayerBase does before UITrixPlayer.
void RegisterBoardTableTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // TrixDomainSelector stands for the whole set, and it is the first type entered below. If
    // another place registered it earlier, this would return with none of the others in the
    // registry.
    if (r.Of<TrixDomainSelector>()) return;
    using Loomwork::Popup;
    using Loomwork::View;

    // The button, vote, overlay and view structs at the top of the file are nested in this class.
    // Only its outermost members are listed here.
    r.Register<TrixDomainSelector, View>("oudiro.TrixDomainSelector")
        .Field("normalView", &TrixDomainSelector::normalView)
        .Field("forceComplexView", &TrixDomainSelector::forceComplexView)
        .Field("confirmButton", &TrixDomainSelector::confirmButton);
    // One mini card for each of the five choices, listed with trix first, so the order differs
    // from the selector's buttons.
    r.Register<DomainEffect, Component>("oudiro.DomainEffect")
        .Field("trixMiniCard", &DomainEffect::trixMiniCard)
        .Field("kingMiniCard", &DomainEffect::kingMiniCard)
        .Field("eatsMiniCard", &DomainEffect::eatsMiniCard)
        .Field("queensMiniCard", &DomainEffect::queensMiniCard)
        .Field("diamondsMiniCard", &DomainEffect::diamondsMiniCard);
    // A component of its own with a canvas group and a hold time, so it has its own key and is not
    // part of DomainEffect's list.
    r.Register<DomainEffectMotion, Component>("oudiro.DomainEffectMotion")
        .Field("canvasGroup", &DomainEffectMotion::canvasGroup)
        .Field("holdSeconds", &DomainEffectMotion::holdSeconds);
    // One canvas for declaring nothing, one per queen and one for the king. cellSize and
    // snapDuration are entered beside them through the same Field call as the object references.
    r.Register<TrixDeclarationView, View>("oudiro.TrixDeclarationView")
        .Field("noDeclaresCanvas", &TrixDeclarationView::noDeclaresCanvas)
        .Field("queenHCanvas", &TrixDeclarationView::queenHCanvas)
        .Field("queenSCanvas", &TrixDeclarationView::queenSCanvas)
        .Field("queenDCanvas", &TrixDeclarationView::queenDCanvas)
        .Field("queenCCanvas", &TrixDeclarationView::queenCCanvas)
        .Field("kingCanvas", &TrixDeclarationView::kingCanvas)
        .Field("confirmButton", &TrixDeclarationView::confirmButton)
        .Field("cellSize", &TrixDeclarationView::cellSize)
        .Field("snapDuration", &TrixDeclarationView::snapDuration);

    // Holds what a seat at the table needs whatever the game: rects, labels, avatar, indicators
    // and timer colours. RankbadgeImage starts with a capital, unlike its neighbours; keys are
    // plain strings, so the spelling has to match exactly wherever it is looked up.
    r.Register<UIPlayerBase, Component>("oudiro.UIPlayerBase")
        .Field("playerRect", &UIPlayerBase::playerRect)
        .Field("cardsRect", &UIPlayerBase::cardsRect)
        .Field("nameAreaRect", &UIPlayerBase::nameAreaRect)
        .Field("nameLabel", &UIPlayerBase::nameLabel)
        .Field("levelLabel", &UIPlayerBase::levelLabel)
        .Field("avatarPlaceholder", &UIPlayerBase::avatarPlaceholder)
        .Field("avatarParent", &UIPlayerBase::avatarParent)
        .Field("RankbadgeImage", &UIPlayerBase::RankbadgeImage)
        .Field("selfButton", &UIPlayerBase::selfButton)
        .Field("turnIndicator", &UIPlayerBase::turnIndicator)
        .Field("robotIndicator", &UIPlayerBase::robotIndicator)
        .Field("readyCheck", &UIPlayerBase::readyCheck)
        .Field("readySpinner", &UIPlayerBase::readySpinner)
        .Field("avatarSize", &UIPlayerBase::avatarSize)
        .Field("timerGradient", &UIPlayerBase::timerGradient);
    // Adds only the Trix parts to the base seat. The doubled card and two indicators use the keys
    // of the DoubleIndicators and TrixTwoIndicators records above.
    r.Register<UITrixPlayer, UIPlayerBase>("oudiro.UITrixPlayer")
        .Field("kingIndicator", &UITrixPlayer::kingIndicator)
        .Field("roundScoreLabel", &UITrixPlayer::roundScoreLabel)
        .Field("roundScoreCanvasGroup", &UITrixPlayer::roundScoreCanvasGroup)
        .Field("doubleIndicators", &UITrixPlayer::doubleIndicators)
        .Field("twoIndicators", &UITrixPlayer::twoIndicators);
    // Holds the seats as a group, together with the turn particle and the switch for autoplay
    // timers, which is one setting for the handler and not one per seat.
    r.Register<UITrixPlayerHandler, Component>("oudiro.UITrixPlayerHandler")
        .Field("trixUIPlayers", &UITrixPlayerHandler::trixUIPlayers)
        .Field("playerTurnParticle", &UITrixPlayerHandler::playerTurnParticle)
        .Field("enableAutoplayTimers", &UITrixPlayerHandler::enableAutoplayTimers)
        .Field("gameAssets", &UITrixPlayerHandler::gameAssets);

    // Both pile forms are fields of one component, so a single UITrixPile carries the standard
    // layout and the suit layout side by side.
    r.Register<UITrixPile, Component>("oudiro.UITrixPile")
        .Field("standardPile", &UITrixPile::standardPile)
        .Field("trixPile", &UITrixPile::trixPile)
        .Field("pilePlayArea", &UITrixPile::pilePlayArea);

    // Entered with the rest under no condition, so the test driver is known to the registry
    // wherever this function has run.
    r.Register<TrixTableTestDriver, Component>("oudiro.TrixTableTestDriver")
        .Field("playerHandler", &TrixTableTestDriver::playerHandler)
        .Field("pile", &TrixTableTestDriver::pile)
        .Field("deck", &TrixTableTestDriver::deck)
        .Field("playerConfig", &TrixTableTestDriver::playerConfig)
        .Field("cardBacks", &TrixTableTestDriver::cardBacks)
        .Field("dealOnStart", &TrixTableTestDriver::dealOnStart);

    // The score pad is built from several small components, and the pad itself comes last, after
    // the totals, players, score cell and kingdom cell types.
    r.Register<TrixScoreTotalsView, Component>("oudiro.TrixScoreTotalsView")
        .Field("totalLabels", &TrixScoreTotalsView::totalLabels);
    r.Register<TrixScorePlayersView, Component>("oudiro.TrixScorePlayersView")
        .Field("playerViews", &TrixScorePlayersView::playerViews)
        .Field("kingCrown", &TrixScorePlayersView::kingCrown)
        .Field("localPlayerIndicator", &TrixScorePlayersView::localPlayerIndicator)
        .Field("gameAssets", &TrixScorePlayersView::gameAssets);
    r.Register<TrixScoreCell, Component>("oudiro.TrixScoreCell")
        .Field("roundScoreLabels", &TrixScoreCell::roundScoreLabels)
        .Field("pivotOfCalls", &TrixScoreCell::pivotOfCalls)
        .Field("detailButton", &TrixScoreCell::detailButton)
        .Field("localPlayerScoreIndicator", &TrixScoreCell::localPlayerScoreIndicator);
    r.Register<TrixScoreKingdomCell, Component>("oudiro.TrixScoreKingdomCell")
        .Field("crownRect", &TrixScoreKingdomCell::crownRect)
        .Field("layoutElement", &TrixScoreKingdomCell::layoutElement);
    // A Popup, unlike the round and match summaries below. It holds one template for a kingdom,
    // one mini card per choice and three separate parents for players, scores and totals.
    r.Register<TrixScorePad, Popup>("oudiro.TrixScorePad")
        .Field("scoreKingdomTemplate", &TrixScorePad::scoreKingdomTemplate)
        .Field("miniCardKing", &TrixScorePad::miniCardKing)
        .Field("miniCardQueens", &TrixScorePad::miniCardQueens)
        .Field("miniCardDiamonds", &TrixScorePad::miniCardDiamonds)
        .Field("miniCardEats", &TrixScorePad::miniCardEats)
        .Field("miniCardTrix", &TrixScorePad::miniCardTrix)
        .Field("playersParent", &TrixScorePad::playersParent)
        .Field("scoresParent", &TrixScorePad::scoresParent)
        .Field("totalsParent", &TrixScorePad::totalsParent)
        .Field("scrollRect", &TrixScorePad::scrollRect)
        .Field("gameAssets", &TrixScorePad::gameAssets);

    // Base of both summary screens below. It has separate totals templates for solo and team play,
    // so neither screen lists them again.
    r.Register<TrixBaseScoreSummaryView, View>("oudiro.TrixBaseScoreSummaryView")
        .Field("totalsRoot", &TrixBaseScoreSummaryView::totalsRoot)
        .Field("soloTotalsTemplate", &TrixBaseScoreSummaryView::soloTotalsTemplate)
        .Field("teamTotalsTemplate", &TrixBaseScoreSummaryView::teamTotalsTemplate);
    // Each row field has its own struct type or shares CountRow, and all of them are described by
    // the row records above. A new row struct needs its RecordFields specialization up there as
    // well as a Field line here.
    r.Register<TrixRoundOverView, TrixBaseScoreSummaryView>("oudiro.TrixRoundOverView")
        .Field("playersView", &TrixRoundOverView::playersView)
        .Field("diamondsRow", &TrixRoundOverView::diamondsRow)
        .Field("kingRow", &TrixRoundOverView::kingRow)
        .Field("eatsRow", &TrixRoundOverView::eatsRow)
        .Field("queensRow", &TrixRoundOverView::queensRow)
        .Field("trixRow", &TrixRoundOverView::trixRow)
        .Field("roundScoresRow", &TrixRoundOverView::roundScoresRow)
        .Field("resizableContentRect", &TrixRoundOverView::resizableContentRect);
    // Named a popup, but its base is TrixBaseScoreSummaryView, which is registered as a View. It
    // therefore takes its totals fields from there and lists a score entry per choice in place of
    // the rows.
    r.Register<TrixMatchSummaryPopup, TrixBaseScoreSummaryView>("oudiro.TrixMatchSummaryPopup")
        .Field("playersView", &TrixMatchSummaryPopup::playersView)
        .Field("eatsScores", &TrixMatchSummaryPopup::eatsScores)
        .Field("diamondsScores", &TrixMatchSummaryPopup::diamondsScores)
        .Field("kingScores", &TrixMatchSummaryPopup::kingScores)
        .Field("queensScores", &TrixMatchSummaryPopup::queensScores)
        .Field("trixScores", &TrixMatchSummaryPopup::trixScores);
}

}  // namespace oudiro
