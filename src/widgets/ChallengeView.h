/*
 * Declares the completed-challenge notification card and lists its references by name, so that
 * generic code can visit them as a record. A new reference has to be added to the struct and to
 * Visit, or the visitor will not see it.
 */
#pragma once

#include "engine/Liveness.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "widgets/NotificationBaseView.h"

namespace oudiro {

// The completed-challenge card: the challenge's name fades in, then its rewards.
struct ChallengeView : NotificationBaseView {
    WeakRef<Text> challengeLabel;
    WeakRef<Text> coinRewardLabel;
    WeakRef<Text> xpRewardLabel;
    WeakRef<CanvasGroup> rewardCanvas;

    EngineRoutine Animate(Notifications notification) override;
};

template <>
struct RecordFields<ChallengeView> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        // mainCanvasGroup is inherited, so its member pointer has the base class's type; the cast
        // makes it a member of ChallengeView like the others.
        f("mainCanvasGroup",
          static_cast<WeakRef<CanvasGroup> ChallengeView::*>(&ChallengeView::mainCanvasGroup));
        f("challengeLabel", &ChallengeView::challengeLabel);
        f("coinRewardLabel", &ChallengeView::coinRewardLabel);
        f("xpRewardLabel", &ChallengeView::xpRewardLabel);
        f("rewardCanvas", &ChallengeView::rewardCanvas);
    }
};

}  // namespace oudiro
