#pragma once

#include <vector>

#include "runtime/InlineList.h"
#include "trix/rules/DeclarePair.h"
#include "trix/rules/Declares.h"
#include "trix/rules/Domains.h"
#include "trix/rules/Errors.h"

namespace oudiro {

class TrixPlayer;
class DeclareParamsData;

// One seat's declarations for one deal. A single Nothing entry stands for "no declaration".
//   DeclareParams params(&seat, kingdom.currentDomains);
//   if (params.AddDeclare(Declares::NormalK) == Errors::NoErrors) ...
// The contract list is the caller's (the kingdom's own current list) and is kept by reference,
// not copied: it must outlive this object.
class DeclareParams {
public:
    const std::vector<Domains>* _currentDomains;
    // A seat declares at most its four queens and the king: the list stays inside the object, so
    // that making and copying one (three times a declaration) costs no allocation.
    InlineList<DeclarePair, 5> declares;
    // Set once the declarations have been applied to the game; afterwards they cannot change.
    bool isDone = false;
    // The declaring seat (not owned).
    TrixPlayer* declarer;

    DeclareParams(TrixPlayer* theDeclarer, const std::vector<Domains>& currentDomains);
    // A temporary list would dangle.
    DeclareParams(TrixPlayer* theDeclarer, std::vector<Domains>&& currentDomains) = delete;

    const std::vector<Domains>& currentDomains() const { return *_currentDomains; }

    Errors AddDeclare(Declares type, TrixPlayer* targetPlayer = nullptr);
    Errors RemoveDeclareOfType(Declares type);
    // Leaves the single Nothing entry (no change once applied).
    void flushDeclares();
    bool isValidDeclare(Declares type) const;
    bool DidDeclare(Declares type) const;
    bool DidDeclare(Declarable declarable) const;
    bool DidDeclareQueen() const;
    // The Nothing entry gives way to the first real declaration.
    void CheckForNothingDeclare();

    static bool isQDeclare(Declares declare);
    static bool isSuperDeclare(Declares declare);
    static Declarable GetDeclarable(Declares declare);

    DeclareParamsData ToDeclareParamsData() const;
    // The same into `data`, reusing the room of its lists.
    void ToDeclareParamsData(DeclareParamsData& data) const;

private:
    bool Contains(Domains domain) const;
};

}  // namespace oudiro
