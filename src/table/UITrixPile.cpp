/*
 * Keeps the cards lying on the table, either as a trick with one slot per seat or as four suit
 * columns, and animates them in and out. Each AddCard() sets isCurrentlyTrix, which then decides
 * what the Last and PopAllCards() calls look at. Cards and their players sit in parallel lists
 * under the same index, so both must change together. The lists are updated at once, while the
 * flights run on afterwards. AnimateCardsOut() touches just the widgets it is given; the lists are
 * emptied by the Pop calls.
 */
#include "table/UITrixPile.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "appservices/Configs.h"
#include "cards/Player.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "runtime/Routine.h"
#include "sound/SFXConfig.h"
#include "table/UICardAnimations.h"
#include "table/UICardWidget.h"
#include "table/UITrixCardAnimations.h"
#include "table/UITrixPlayer.h"
#include "views/View.h"

namespace oudiro {

namespace {

void PlaySound(const char* name) {
    try {
        Configs::SFX().PlaySound(name);
    } catch (const std::exception&) {
        // A table without the sound asset plays silently.
    }
}

// Runs `next` after what the tween already does when it completes (a card flight re-parents then).
void ThenOnComplete(Tween& tween, std::function<void()> next) {
    // A tween without a core has nothing to complete, so `next` does not run for it.
    if (!tween.Core()) return;
    std::function<void()> before = tween.Core()->onComplete;
    tween.OnComplete([before, next] {
        if (before) before();
        next();
    });
}

bool IsLocalSeat(const UITrixPlayer* uiplayer) {
    return uiplayer && uiplayer->player && uiplayer->player->isLocal();
}

}  // namespace

// Three cards lie at 0, -s and -2s for a spacing of s. Five lie at 0, -s-6, -s-12, -s-18 and
// -s-24, so that a long column stays short.
float UITrixPile::TrixPile::ColumnY(int k, int m) {
    if (m <= 3) return -trixStackSpacing * static_cast<float>(k);
    // The top card stands alone; the others close up below it.
    return k == 0 ? 0.0f : -trixStackSpacing - 6.0f * static_cast<float>(k);
}

// Keeps the column in falling rank order by letting it grow at its two ends. If it spans ranks 10
// to 12, a 13 goes to the front, a 9 to the back, and an 11 throws before either list has changed.
void UITrixPile::TrixPile::AddSorted(CardPlays& column, UICardWidget& card, UITrixPlayer* player) {
    const Card value = card.card.value_or(Card());
    if (column.Empty()) {
        column.cards.push_back(&card);
        column.players.push_back(player);
        return;
    }
    const Card first = column.cards.front()->card.value_or(Card());
    const Card last = column.cards.back()->card.value_or(Card());
    if (value.Rank < last.Rank) {
        column.cards.push_back(&card);
        column.players.push_back(player);
    } else if (value.Rank > first.Rank) {
        column.cards.insert(column.cards.begin(), &card);
        column.players.insert(column.players.begin(), player);
    } else {
        throw std::invalid_argument("Could not add " + value.ToString() + " before " + first.ToString() +
                                    " or after " + last.ToString());
    }
}

// Without a play area the pile's own transform stands in.
RectTransform& UITrixPile::pileAreaTransform() {
    EngineObject* area = pilePlayArea.Get();
    return area ? area->Transform() : Transform();
}

UICardWidget* UITrixPile::LastUICard() const {
    return isCurrentlyTrix ? trixPile.LastUICard() : standardPile.cardPlays.LastUICard();
}

UITrixPlayer* UITrixPile::LastUIPlayer() const {
    return isCurrentlyTrix ? trixPile.LastUIPlayer() : standardPile.cardPlays.LastUIPlayer();
}

void UITrixPile::AddCard(UICardWidget& card, UITrixPlayer* uiplayer, int localPlayerIndex, bool animated,
                         bool isSpecialCard, bool isTrix) {
    if (isTrix) {
        isCurrentlyTrix = true;
        AddTrixCard(card, uiplayer, animated);
    } else {
        isCurrentlyTrix = false;
        AddStandardCard(card, uiplayer, localPlayerIndex, animated, isSpecialCard);
    }
}

// The local seat's card just moves and scales, while other seats' cards are turned face up on the
// way. The half turn of a special card is therefore seen for other seats only.
Tween UITrixPile::AnimatePlayerCard(EngineObject& parent, UITrixPlayer* uiplayer, UICardWidget& card,
                                    bool isSpecialCard, float scaleModifier) {
    const Vector2 size = StandardPile::cardScale * scaleModifier;
    if (IsLocalSeat(uiplayer))
        return UITrixCardAnimations::DoMoveAndScale(card, parent.Transform(), {0, 0}, size);
    return UITrixCardAnimations::DoFlipAndMoveAndScale(card, parent.Transform(), {0, 0}, isSpecialCard, true,
                                                       size);
}

void UITrixPile::AddStandardCard(UICardWidget& card, UITrixPlayer* uiplayer, int localPlayerIndex,
                                 bool animated, bool isSpecialCard) {
    // Recorded before the flight starts, so LastUICard() already answers with this card while it
    // is in the air.
    standardPile.cardPlays.cards.push_back(&card);
    standardPile.cardPlays.players.push_back(uiplayer);
    const int seat = uiplayer && uiplayer->player ? uiplayer->player->seatingIndex : 0;
    const auto slotIndex = static_cast<std::size_t>(StandardPile::SlotOf(seat, localPlayerIndex));
    EngineObject* slot = slotIndex < standardPile.cardTransforms.size()
                             ? standardPile.cardTransforms[slotIndex].Get()
                             : nullptr;
    // A missing slot falls back to the pile itself, so the card still gets a parent.
    if (!slot) slot = &Object();

    if (!animated) {
        card.FlipImmediately(true);
        card.Object().SetParent(slot, true);
        RectTransform& rt = card.Transform();
        rt.anchoredPosition = {0, 0};
        card.SetLocalEuler({0, 0, 0});
        rt.sizeDelta = StandardPile::cardScale;
    } else if (isSpecialCard) {
        // A special card takes two legs: first to the slot's parent at 1.4 times the size, then to
        // the slot at normal size. The half turn belongs to the second leg, which is why the first
        // one passes false.
        EngineObject* centre = slot->Parent() ? slot->Parent() : slot;
        card.Object().SetParent(centre, true);
        if (Loomwork::FadeView::instance())
            Loomwork::FadeView::FadeTemporarily(card.Object(), 0.5f, 0.2f, 0.7f);
        PlaySound("SpecialEffect");
        Tween first = AnimatePlayerCard(*centre, uiplayer, card, false, 1.4f);
        UICardWidget* c = &card;
        // The second leg starts long after this call has returned. The card, slot and pile are
        // captured as plain pointers, so their watches are asked before that leg begins.
        LivenessWatch cardWatch = card.Watch();
        LivenessWatch slotWatch = slot->Watch();
        LivenessWatch pileWatch = Watch();
        // For another seat the first move takes 0.7 seconds and the pause 0.3, so the second leg
        // starts about one second after the play.
        ThenOnComplete(first, [this, c, uiplayer, slot, cardWatch, slotWatch, pileWatch] {
            Routine::GlobalDelay(0.3f, [this, c, uiplayer, slot, cardWatch, slotWatch, pileWatch] {
                if (cardWatch.IsAlive() && slotWatch.IsAlive() && pileWatch.IsAlive())
                    AnimatePlayerCard(*slot, uiplayer, *c, true, 1);
            });
        });
    } else {
        AnimatePlayerCard(*slot, uiplayer, card, false, 1);
    }
    card.SetVisible(true);
}

void UITrixPile::AddTrixCard(UICardWidget& card, UITrixPlayer* uiplayer, bool animated) {
    const Card value = card.card.value_or(Card());
    const auto suit = static_cast<std::size_t>(value.Suit);
    // Checked before the suit is used as an index into the columns.
    if (suit >= trixPile.piles.size()) throw std::invalid_argument("Could not add " + value.ToString());
    TrixPile::SuitPile& column = trixPile.piles[suit];
    EngineObject* columnObject = column.pileTransform.Get();
    if (!columnObject) columnObject = &Object();
    // The column just played on is drawn above the other three.
    columnObject->SetSiblingIndex(3);

    // Comes before the addOrder entries because it may throw; a refused card then appears in
    // neither record.
    TrixPile::AddSorted(column.cardPlays, card, uiplayer);
    trixPile.addOrder.cards.push_back(&card);
    trixPile.addOrder.players.push_back(uiplayer);

    card.SetVisible(true);
    card.Object().SetParent(columnObject, true);
    // The whole column is laid again, not just the new card: a card added in front shifts the
    // others, and the fourth card changes the spacing.
    LayColumn(column, true);

    RectTransform& rt = card.Transform();
    const void* tag = UITrixCardAnimations::animationTarget();
    if (animated) {
        const float duration = IsLocalSeat(uiplayer) ? 0.3f : 1.0f;
        Tweens::To([&rt] { return rt.sizeDelta; }, [&rt](Vector2 v) { rt.sizeDelta = v; },
                   StandardPile::cardScale, duration)
            .SetTarget(card.Watch())
            .SetId(tag);
    } else {
        rt.sizeDelta = StandardPile::cardScale;
    }
    // A card already face up needs straightening alone. The flip in the other branch ends at angle
    // zero by itself.
    if (card.isFacingUp) {
        if (animated)
            Tweens::Rotate(rt, 0, 0.4f).SetTarget(card.Watch()).SetId(tag);
        else
            card.SetLocalEuler({0, 0, 0});
    } else if (animated) {
        UITrixCardAnimations::DoFlip(card, true, 0.1f);
    } else {
        card.FlipImmediately(true);
        card.SetLocalEuler({0, 0, 0});
    }
}

void UITrixPile::LayColumn(TrixPile::SuitPile& column, bool animated) {
    EngineObject* columnObject = column.pileTransform.Get();
    // Stops this column's earlier slide, which would otherwise keep pulling cards to places worked
    // out for the old count. The slides below carry the column's id rather than the card tag, so
    // killing the card tweens does not reach them.
    if (columnObject) Tweens::Kill(columnObject);
    const int m = static_cast<int>(column.cardPlays.cards.size());
    for (int k = 0; k < m; ++k) {
        UICardWidget& c = *column.cardPlays.cards[static_cast<std::size_t>(k)];
        // Sibling order follows the column, so each lower card is drawn over the one above it.
        c.Object().SetSiblingIndex(k);
        const Vector2 target{0, TrixPile::ColumnY(k, m)};
        if (animated)
            Tweens::AnchorPos(c.Transform(), target, 1.4f)
                .SetEase(Ease::OutExpo)
                .SetId(columnObject ? IdOf(columnObject) : IdOf(this));
        else
            c.Transform().anchoredPosition = target;
    }
}

// Takes back the latest card and reports who played it, or throws when there is none. Running card
// tweens are killed first, so that an old flight does not go on moving a card that has left the
// pile.
void UITrixPile::PopLastCard(bool isTrixGame, UICardWidget*& card, UITrixPlayer*& uiplayer) {
    UICardAnimations::DoKillAllTweens();
    UITrixCardAnimations::DoKillAllTweens();
    if (!isTrixGame) {
        CardPlays& plays = standardPile.cardPlays;
        if (plays.Empty()) throw std::out_of_range("The trick holds no card to take back.");
        card = plays.cards.back();
        uiplayer = plays.players.back();
        plays.cards.pop_back();
        plays.players.pop_back();
        return;
    }
    // The columns are sorted by rank and cannot tell which card came last. After ranks 11, 10 and
    // 12 the column reads 12, 11, 10, yet the card to take back is the 12 at its front.
    CardPlays& order = trixPile.addOrder;
    if (order.Empty()) throw std::out_of_range("The layout holds no card to take back.");
    card = order.cards.back();
    uiplayer = order.players.back();
    order.cards.pop_back();
    order.players.pop_back();
    for (TrixPile::SuitPile& column : trixPile.piles) {
        auto& cards = column.cardPlays.cards;
        for (std::size_t k = 0; k < cards.size(); ++k) {
            if (cards[k] != card) continue;
            cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(k));
            // The player is erased at the same index as the card to keep the two lists in step.
            // The return follows directly, as the column has been changed under the loop.
            column.cardPlays.players.erase(column.cardPlays.players.begin() + static_cast<std::ptrdiff_t>(k));
            LayColumn(column, false);
            return;
        }
    }
}

// Empties the active arrangement. A trick comes back in playing order, a layout column by column
// from the highest card down. Parents and visibility are untouched, so the cards stay in view
// until the caller deals with them.
std::vector<UICardWidget*> UITrixPile::PopAllCards() {
    std::vector<UICardWidget*> out;
    if (isCurrentlyTrix) {
        for (TrixPile::SuitPile& column : trixPile.piles) {
            out.insert(out.end(), column.cardPlays.cards.begin(), column.cardPlays.cards.end());
            column.cardPlays.Clear();
        }
        trixPile.addOrder.Clear();
    } else {
        out = standardPile.cardPlays.cards;
        standardPile.cardPlays.Clear();
    }
    return out;
}

void UITrixPile::AnimateCardsOut(const std::vector<UICardWidget*>& cards, UITrixPlayer* targetPlayer,
                                 bool animated) {
    // The colour is reset to opaque white after hiding, so that a widget used again does not start
    // faded.
    if (!animated) {
        for (UICardWidget* c : cards) {
            c->SetVisible(false);
            c->SetColor(Color{1, 1, 1, 1});
        }
        return;
    }
    EngineObject* host = Object().Parent() ? Object().Parent() : &Object();
    Routine& routine = Routine::Target(*host);
    EngineObject* targetArea = targetPlayer ? targetPlayer->cardsViewRect() : nullptr;
    // A seat without a cards area is aimed at through its own object.
    if (!targetArea && targetPlayer) targetArea = &targetPlayer->Object();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        UICardWidget* c = cards[i];
        LivenessWatch cardWatch = c->Watch();
        LivenessWatch targetWatch = targetArea ? targetArea->Watch() : LivenessWatch();
        // Starts are staggered by 0.15 seconds: the cards of a four-card trick leave at 0, 0.15,
        // 0.3 and 0.45, and the last arrives at 1.25. Since a card or the target may be gone by
        // then, both are checked when the delay ends.
        routine.Delay(static_cast<float>(i) * 0.15f, [c, cardWatch, targetArea, targetWatch] {
            if (!cardWatch.IsAlive()) return;
            PlaySound("Swoosh");
            RectTransform* rt = &c->Transform();
            // The destination is read as the card leaves, so a seat that has moved meanwhile is
            // still met. Without a live target the card shrinks and fades where it lies.
            if (targetArea && targetWatch.IsAlive()) {
                const Vector2 end = targetArea->Transform().WorldPosition();
                Tweens::To([rt] { return rt->WorldPosition(); }, [rt](Vector2 p) { rt->SetWorldPosition(p); },
                           end, 0.8f)
                    .SetEase(Ease::InOutSine)
                    .SetTarget(cardWatch)
                    .SetId(UITrixCardAnimations::animationTarget());
            }
            Tweens::To([rt] { return rt->sizeDelta; }, [rt](Vector2 v) { rt->sizeDelta = v; }, Vector2{0, 0},
                       0.8f)
                .SetTarget(cardWatch)
                .SetId(UITrixCardAnimations::animationTarget());
            Tween fade = UITrixCardAnimations::DoFadeOut(*c, true);
            // Added after the fade's own completion step, which is kept. The colour has to be
            // restored here because the fade leaves the card transparent.
            ThenOnComplete(fade, [c, cardWatch] {
                if (!cardWatch.IsAlive()) return;
                c->SetVisible(false);
                c->SetColor(Color{1, 1, 1, 1});
            });
        });
    }
}

}  // namespace oudiro
