#pragma once

#include <memory>
#include <vector>

#include "ai/DomainType.h"
#include "ai/RuleNode.h"

namespace oudiro {

class AiController;

// An authored declaration rule for one contract: the options it wants for the computer player's
// dealt hand, as a new list (possibly empty) that the caller owns.
class DeclareSelector : public RuleNode {
public:
    static constexpr const char* KindName = "DeclareSelector";
    virtual std::vector<Ai::DeclareOption> GetDeclare(AiController& ai) const = 0;
};

using DeclareSelectorPtr = std::shared_ptr<const DeclareSelector>;

}  // namespace oudiro
