#pragma once

namespace oudiro {

// The pauses of a game driver, in seconds. Hosts normally pass the timers of the shared game
// configuration; these are the built-in defaults. Tools and tests that run games at full speed
// call ZeroOutTimers, which keeps the people's time limits and the idle kick as they are.
struct TrixPlayTimers {
    float delayAfterDealing = 2.0f;
    float delayAISelectDomains = 1.0f;
    float delayAfterBreakingDiamonds = 1.4f;
    float delayTrixPass = 1.0f;
    float delayAIPlay = 1.0f;
    float delayDeclaringPerDomain = 1.0f;
    float delayEndTrick = 1.0f;
    float delayNewHand = 2.0f;
    float delaySuperTrickBetweenDomainSelections = 1.6f;
    float delayBeforeRedealing = 2.0f;
    float delayEndRoundOrGame = 1.6f;
    float autoSetDomain = 10.0f;
    float autoDeclare = 10.0f;
    float autoPlayTimer = 15.0f;
    float kickAfterSecondsOfIdle = 30.0f;

    // The first ten pauses (through delayBeforeRedealing) become 0.1 s.
    void ZeroOutTimers() {
        for (float* t : {&delayAfterDealing, &delayAISelectDomains, &delayAfterBreakingDiamonds,
                         &delayTrixPass, &delayAIPlay, &delayDeclaringPerDomain, &delayEndTrick,
                         &delayNewHand, &delaySuperTrickBetweenDomainSelections, &delayBeforeRedealing})
            *t = 0.1f;
    }
};

}  // namespace oudiro
