#pragma once

namespace oudiro {

// A service kept in the service registry: enabled once when registered, paused and resumed with
// the application, disabled when it quits.
class ILoomworkService {
public:
    virtual ~ILoomworkService() = default;
    virtual void OnEnableService() = 0;
    virtual void OnDisableService() = 0;
    virtual void OnPauseService(bool paused) = 0;
};

}  // namespace oudiro
