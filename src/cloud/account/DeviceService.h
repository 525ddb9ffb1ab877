#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/APIRequest.h"
#include "cloud/ICloudService.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/DeviceRecords.h"

namespace oudiro {

// What the platform says about the device a player uses.
class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;
    virtual std::string DeviceName() const = 0;
    virtual std::string DeviceModel() const = 0;
    // Handheld, Console, Desktop or Unknown.
    virtual std::string DeviceType() const = 0;
    virtual std::string OperatingSystem() const = 0;
};

// This machine as the operating system names it (uname); a desktop.
class HostDeviceInfo : public IDeviceInfo {
public:
    std::string DeviceName() const override;
    std::string DeviceModel() const override;
    std::string DeviceType() const override { return "Desktop"; }
    std::string OperatingSystem() const override;
};

// Ties the player's device to the account on the backend.
class IDeviceService {
public:
    virtual ~IDeviceService() = default;
    // Queued; the caller attaches its continuation.
    virtual std::shared_ptr<APIRequest> Register(const Account& account) = 0;
    virtual void GetDevice(const Account& authUser, std::int32_t userID, const std::string& deviceUniqueID,
                           std::function<void(TypedAPIResponse<oudiro::Device>&)> onComplete) = 0;
    virtual std::shared_ptr<APIRequest> PatchDevicePushToken(const Account& authorizedAccount,
                                                             const oudiro::Device& device,
                                                             const std::string& token) = 0;
};

class DeviceService : public IDeviceService {
public:
    explicit DeviceService(ISimpleCloudService& cloud, std::shared_ptr<IDeviceInfo> info = nullptr);

    // The record Register posts: platform id, name, model, type, system, screen size, channel, one button.
    oudiro::Device MakeDeviceRecord() const;

    std::shared_ptr<APIRequest> Register(const Account& account) override;
    // An empty page gives a response without a value.
    void GetDevice(const Account& authUser, std::int32_t userID, const std::string& deviceUniqueID,
                   std::function<void(TypedAPIResponse<oudiro::Device>&)> onComplete) override;
    std::shared_ptr<APIRequest> PatchDevicePushToken(const Account& authorizedAccount,
                                                     const oudiro::Device& device,
                                                     const std::string& token) override;

private:
    ISimpleCloudService& cloud;
    std::shared_ptr<IDeviceInfo> info;
};

}  // namespace oudiro
