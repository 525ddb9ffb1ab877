#pragma once

#include <functional>

#include "appservices/TimeSpan.h"
#include "encoding/DateTime.h"

namespace oudiro {

// The server's clock as an offset to the device clock.
// Example: after SetServerTime(t) from the server, ServerTime() reads t plus the time gone by since.
class NetworkTime {
public:
    using DeviceClock = std::function<DateTime()>;

    // Server time minus device time; zero until the first SetServerTime.
    static TimeSpan ServerOffset();
    // The device's current local date-time.
    static DateTime LocalTime();
    static DateTime ServerTime();

    static void SetServerTime(DateTime serverTime);
    // A time of the server's clock as a local time of the device.
    static DateTime ServerToLocalTime(DateTime time);

    // Replaces the device clock (tests fix the time with it); an empty clock restores the system clock.
    static void SetDeviceClock(DeviceClock clock);
};

}  // namespace oudiro
