#pragma once

#include <string>

namespace oudiro {

// What both halves of a scope pair have: the concrete class name and whether the scope is live.
class IBaseScope {
public:
    virtual ~IBaseScope() = default;
    virtual std::string name() const = 0;
    virtual bool IsActive() const = 0;
};

// The marker every generated sender interface derives from.
class IScopeSender {
public:
    virtual ~IScopeSender() = default;
};

}  // namespace oudiro
