/*
 * Derives server time by adding a stored offset to the device clock, so one SetServerTime call
 * shifts every later conversion.
 */
#include "appservices/NetworkTime.h"

namespace oudiro {
namespace {

TimeSpan serverOffset{0};
NetworkTime::DeviceClock deviceClock;

}  // namespace

TimeSpan NetworkTime::ServerOffset() {
    return serverOffset;
}

DateTime NetworkTime::LocalTime() {
    DateTime now = deviceClock ? deviceClock() : DateTime::UtcNow();
    return now.ToLocalTime();
}

DateTime NetworkTime::ServerTime() {
    return AddTime(LocalTime(), serverOffset);
}

void NetworkTime::SetServerTime(DateTime serverTime) {
    // A server at 12:05 and a device at 12:00 give five minutes, which ServerToLocalTime takes off
    // again.
    serverOffset = TimeBetween(serverTime, LocalTime());
}

DateTime NetworkTime::ServerToLocalTime(DateTime time) {
    return AddTime(time, -serverOffset).ToLocalTime();
}

void NetworkTime::SetDeviceClock(DeviceClock clock) {
    deviceClock = std::move(clock);
}

}  // namespace oudiro
