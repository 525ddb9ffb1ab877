/*
 * Lets callers reset or delete an object through a base pointer.
 */
#pragma once

namespace oudiro {

class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void Reset() = 0;
};

}  // namespace oudiro
