#pragma once

#include <cstdint>

#include "cards/Card.h"
#include "encoding/ISerializable.h"
#include "trix/rules/Errors.h"
#include "trix/rules/FinishPlace.h"
#include "trix/rules/IOptions.h"
#include "trix/rules/TrixGameStyle.h"
#include "trix/rules/WinnerScore.h"

namespace oudiro {

// The options of one Trix game. Only five switches are stored and sent:
// isDeclaringEnabled, isComplexEnabled, isForceComplexEnabled, isFastTrixEnabled, isTeamGame,
// one byte each in that order. A received or loaded object keeps the defaults for every other field.
class TrixOptions : public ISerializable, public IOptions {
public:
    int32_t cardsToDeal = 13;
    int32_t cardsToDealIncrement = 1;
    int32_t numPlayers = 4;
    bool useLegacyAI = false;
    Card cardForFirstKingdom{CardRank::Num7, CardSuit::Hearts};
    int32_t declareMultiplier = 2;
    int32_t DiamondScore = 10;
    int32_t eatScore = 15;
    bool isBreakingDiamondsEnabled = true;
    bool isComplexEnabled = true;
    bool isDeclareReductionEnabled = true;
    bool isDeclaringEnabled = true;
    bool isFastTrixEnabled = false;
    bool isFinishOnJackEnabled = true;
    bool isFirstKingdomOnCard = true;
    bool isForceComplexEnabled = false;
    bool isForceDeclareEnabled = false;
    bool isHittingOnFirstPlayEnabled = true;
    bool isPlayingEnabled = true;
    bool isRedealEnabled = true;
    bool isSuperDeclareEnabled = true;
    bool isTeamGame = false;
    int32_t kingScore = 75;
    int32_t queensScore = 25;
    int32_t superDeclareMultiplier = 2;
    int32_t trixFirstJackScore = -400;
    int32_t trixFirstScore = -200;
    int32_t trixLastJackScore = -50;
    int32_t trixLastScore = -50;
    int32_t trixSecondJackScore = -150;
    int32_t trixSecondScore = -150;
    CardRank trixSuitStarter = CardRank::Jack;
    int32_t trixThirdJackScore = -100;
    int32_t trixThirdScore = -100;
    WinnerScore winCondition = WinnerScore::lowScore;

    TrixOptions() = default;

    // Consistency checks for hosts; no rule calls it.
    Errors AreOptionsValid() const;
    // Sum of every penalty of a kingdom without declarations; the argument is not used.
    int32_t getScoreSum(bool jackEnd = false) const;
    // The Trix score of a finishing place; 0 for a place outside First..Fourth.
    int32_t GetTrixFinishScore(FinishPlace finishPlace, bool didEndOnJack) const;
    TrixGameStyle GetGameStyle() const;
    // A value outside 0..3 is ignored.
    void SetGameStyle(TrixGameStyle gameStyle);

    void Serialize(ISignalWriter& writer) const override;
    // Reads the five switches into this object; every other field stays as it was.
    void Deserialize(ISignalReader& reader) override;
};

}  // namespace oudiro
