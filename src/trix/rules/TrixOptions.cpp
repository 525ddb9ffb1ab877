/*
 * Holds the option logic: a consistency check, the Trix place scores, and the mapping between
 * three style switches and one TrixGameStyle. SetGameStyle writes all three switches for each
 * style it knows, so GetGameStyle returns the style just set. The switches also travel through
 * Serialize and Deserialize, which must agree on order because nothing in the data names a field.
 */
#include "trix/rules/TrixOptions.h"

namespace oudiro {

// The checks run in sequence and the first failure is returned, so options with several problems
// report only one of them.
Errors TrixOptions::AreOptionsValid() const {
    if ((isForceDeclareEnabled || isSuperDeclareEnabled || isDeclareReductionEnabled) && !isDeclaringEnabled)
        return Errors::InvalidDeclaringOptions;
    if (isForceComplexEnabled && !isComplexEnabled) return Errors::InvalidComplexOptions;
    // A joker's rank shares the values of Num2 and Num3, so the suit test is the one that tells.
    if (cardForFirstKingdom.Suit == CardSuit::Jokers || cardForFirstKingdom.Rank == CardRank::Num2 ||
        cardForFirstKingdom.Rank == CardRank::Num3)
        return Errors::InvalidCardForFirstKingdom;
    if (trixSuitStarter == CardRank::Num2 || trixSuitStarter == CardRank::Num3)
        return Errors::InvalidCardForTrixSuitStarter;
    // One kingdom must balance to zero. The defaults do: the places give -500, and king 75, queens
    // 4 * 25, diamonds 13 * 10 and tricks 13 * 15 add up to 500. The jack scores take no part.
    int32_t sum = trixFirstScore + trixSecondScore + trixThirdScore + trixLastScore + kingScore +
                  4 * queensScore + 13 * DiamondScore + 13 * eatScore;
    if (sum != 0) return Errors::ScoresDontSumToZero;
    return Errors::NoErrors;
}

int32_t TrixOptions::getScoreSum(bool) const {
    return (DiamondScore + eatScore) * 13 + trixFirstScore + trixSecondScore + trixThirdScore +
           trixLastScore + kingScore + 4 * queensScore;
}

int32_t TrixOptions::GetTrixFinishScore(FinishPlace finishPlace, bool didEndOnJack) const {
    switch (finishPlace) {
        case FinishPlace::First:
            return didEndOnJack ? trixFirstJackScore : trixFirstScore;
        case FinishPlace::Second:
            return didEndOnJack ? trixSecondJackScore : trixSecondScore;
        case FinishPlace::Third:
            return didEndOnJack ? trixThirdJackScore : trixThirdScore;
        case FinishPlace::Fourth:
            return didEndOnJack ? trixLastJackScore : trixLastScore;
        default:
            return 0;
    }
}

// The order matters where switches overlap: fast Trix wins over both complex switches, and forced
// complex is tested before plain complex because the Complex style has both on.
TrixGameStyle TrixOptions::GetGameStyle() const {
    if (isFastTrixEnabled) return TrixGameStyle::Super;
    if (isForceComplexEnabled) return TrixGameStyle::Complex;
    if (isComplexEnabled) return TrixGameStyle::Mixed;
    return TrixGameStyle::Classic;
}

void TrixOptions::SetGameStyle(TrixGameStyle gameStyle) {
    switch (gameStyle) {
        case TrixGameStyle::Classic:
            isComplexEnabled = false;
            isForceComplexEnabled = false;
            isFastTrixEnabled = false;
            break;
        case TrixGameStyle::Mixed:
            isComplexEnabled = true;
            isForceComplexEnabled = false;
            isFastTrixEnabled = false;
            break;
        case TrixGameStyle::Complex:
            isComplexEnabled = true;
            isForceComplexEnabled = true;
            isFastTrixEnabled = false;
            break;
        case TrixGameStyle::Super:
            isFastTrixEnabled = true;
            isComplexEnabled = false;
            isForceComplexEnabled = false;
            break;
        default:
            break;
    }
}

void TrixOptions::Serialize(ISignalWriter& writer) const {
    writer.Write(isDeclaringEnabled);
    writer.Write(isComplexEnabled);
    writer.Write(isForceComplexEnabled);
    writer.Write(isFastTrixEnabled);
    writer.Write(isTeamGame);
}

// Reads in the exact order Serialize writes; a switch added to one must be added at the same
// position in the other.
void TrixOptions::Deserialize(ISignalReader& reader) {
    isDeclaringEnabled = reader.ReadBoolean();
    isComplexEnabled = reader.ReadBoolean();
    isForceComplexEnabled = reader.ReadBoolean();
    isFastTrixEnabled = reader.ReadBoolean();
    isTeamGame = reader.ReadBoolean();
}

}  // namespace oudiro
