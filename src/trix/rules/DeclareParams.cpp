/*
 * Collects one seat's declarations, checking each against the deal's contracts, the target and the
 * seat's cards before it enters the list. The Nothing entry stands alone: AddDeclare drops it for
 * the first real declaration, and RemoveDeclareOfType puts it back when the last one goes. Once
 * isDone is set, adding, removing and flushing change nothing. ToDeclareParamsData turns the
 * result into seat numbers in place of pointers.
 */
#include "trix/rules/DeclareParams.h"

#include <algorithm>
#include <stdexcept>

#include "trix/rules/DeclareParamsData.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

// Because the contract list is held by address, later changes to it affect the validity checks
// here.
DeclareParams::DeclareParams(TrixPlayer* theDeclarer, const std::vector<Domains>& currentDomains)
    : _currentDomains(&currentDomains), declarer(theDeclarer) {
    declares.emplace_back(Declares::Nothing, nullptr);
}

Errors DeclareParams::AddDeclare(Declares type, TrixPlayer* targetPlayer) {
    if (isDone) return Errors::DeclaredPreviusly;
    if (type == Declares::Nothing) {
        // Accepted only for an empty list, as CheckForNothingDeclare can leave it; the constructor
        // already puts a Nothing entry in.
        if (!declares.empty()) return Errors::InvalidDeclaringType;
        declares.emplace_back(Declares::Nothing, nullptr);
        return Errors::NoErrors;
    }
    // The order of the checks decides which error the caller sees when several apply: contract,
    // repeat, target, then cards.
    if (!isValidDeclare(type)) return Errors::InvalidDeclareInCurrentDomain;
    if (DidDeclare(type)) return Errors::DeclaredPreviusly;
    if (targetPlayer != nullptr) {
        if (!isSuperDeclare(type)) return Errors::AtargetPlayerIsOnlyValidForSuperDiclares;
        if (targetPlayer == declarer) return Errors::CannotSuperDeclareToMySelf;
    } else if (isSuperDeclare(type)) {
        return Errors::SuperDiclaresNeedATargetPlayer;
    }
    if (declarer == nullptr || !declarer->HeldAtDealStart(type)) return Errors::PlayerDoesNotHaveCard;
    // Done only after every check has passed, so a refused declaration leaves the Nothing entry in
    // place.
    CheckForNothingDeclare();
    declares.emplace_back(type, targetPlayer);
    return Errors::NoErrors;
}

DeclareParamsData DeclareParams::ToDeclareParamsData() const {
    DeclareParamsData data;
    ToDeclareParamsData(data);
    return data;
}

// The two lists run in parallel: entry i of one belongs to entry i of the other, and -1 marks no
// target. A seat without declarations therefore yields one Nothing with -1.
void DeclareParams::ToDeclareParamsData(DeclareParamsData& data) const {
    if (declarer == nullptr) throw std::logic_error("DeclareParams without a declarer");
    data.declarerSeat = declarer->seatingIndex;
    data.declareTypes.clear();
    data.declareSeatTargets.clear();
    for (const DeclarePair& p : declares) {
        data.declareTypes.push_back(p.declare);
        data.declareSeatTargets.push_back(p.targetPlayer != nullptr ? p.targetPlayer->seatingIndex : -1);
    }
}

bool DeclareParams::Contains(Domains domain) const {
    return std::find(_currentDomains->begin(), _currentDomains->end(), domain) != _currentDomains->end();
}

Errors DeclareParams::RemoveDeclareOfType(Declares type) {
    if (isDone) return Errors::DeclaredPreviusly;
    auto it = std::find_if(declares.begin(), declares.end(),
                           [&](const DeclarePair& p) { return p.declare == type; });
    if (it == declares.end()) return Errors::DeclareNotFound;
    declares.erase(it);
    // Keeps the list from staying empty. Removing Nothing itself succeeds too and ends with a new
    // Nothing entry.
    if (declares.empty()) declares.emplace_back(Declares::Nothing, nullptr);
    return Errors::NoErrors;
}

void DeclareParams::flushDeclares() {
    if (isDone) return;
    // The types are gathered first because each removal changes the list that the loop would be
    // walking.
    std::vector<Declares> toRemove;
    for (const DeclarePair& p : declares)
        if (p.declare != Declares::Nothing) toRemove.push_back(p.declare);
    // Each type was just found in the list, so none is refused.
    for (Declares d : toRemove) static_cast<void>(RemoveDeclareOfType(d));
}

// Each type needs only its own contract among the current ones; a type that is neither queen nor
// king passes.
bool DeclareParams::isValidDeclare(Declares type) const {
    if (isQDeclare(type) && !Contains(Domains::Queens)) return false;
    if (GetDeclarable(type) == Declarable::King && !Contains(Domains::King)) return false;
    return true;
}

bool DeclareParams::DidDeclare(Declares type) const {
    return std::any_of(declares.begin(), declares.end(),
                       [&](const DeclarePair& p) { return p.declare == type; });
}

bool DeclareParams::DidDeclare(Declarable declarable) const {
    switch (declarable) {
        case Declarable::King:
            return DidDeclare(Declares::NormalK);
        case Declarable::Queen:
            return DidDeclareQueen();
        case Declarable::None:
            // With no card to declare, the question counts as answered, so None gives true even
            // for an empty list.
            return true;
    }
    return true;
}

bool DeclareParams::DidDeclareQueen() const {
    return DidDeclare(Declares::NormalCQ) || DidDeclare(Declares::NormalDQ) ||
           DidDeclare(Declares::NormalHQ) || DidDeclare(Declares::NormalSQ);
}

void DeclareParams::CheckForNothingDeclare() {
    // Looking at the front is enough, since Nothing never shares the list with a real declaration.
    if (!declares.empty() && declares.front().declare == Declares::Nothing) declares.clear();
}

// Works on the numeric values of Declares, as isSuperDeclare does, so renumbering that enum means
// changing both. The ranges overlap: 7 to 10 are queen and super, 6 is super only, 5 is neither.
bool DeclareParams::isQDeclare(Declares declare) {
    auto v = static_cast<uint8_t>(declare);
    return (v >= 1 && v <= 4) || (v >= 7 && v <= 10);
}

bool DeclareParams::isSuperDeclare(Declares declare) {
    auto v = static_cast<uint8_t>(declare);
    return v >= 6 && v <= 10;
}

Declarable DeclareParams::GetDeclarable(Declares declare) {
    switch (declare) {
        case Declares::NormalSQ:
        case Declares::NormalHQ:
        case Declares::NormalCQ:
        case Declares::NormalDQ:
            return Declarable::Queen;
        case Declares::NormalK:
        case Declares::SuperK:
            return Declarable::King;
        default:
            return Declarable::None;
    }
}

}  // namespace oudiro
