#pragma once

#include <memory>

namespace oudiro {

// The root of every authored rule asset: the rule nodes (conditions, contract and card rules,
// declaration selectors) and the managers, selectors and objectives that hold them. Assets are
// built once by the rule-asset loader, never change afterwards, and are shared by every computer
// seat of every game, so their operations are const and keep no state.
class RuleNode {
public:
    virtual ~RuleNode() = default;
};

}  // namespace oudiro
