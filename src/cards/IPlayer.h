#pragma once

#include <string>

namespace oudiro {

// The read-only view of a seat that other layers (match hosts, missions) use.
// The getters carry a Get prefix because Player keeps the values in plain fields of the bare names.
class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual const std::string& GetName() const = 0;
    virtual int GetSeatingIndex() const = 0;
    virtual int GetTeamIndex() const = 0;
};

}  // namespace oudiro
