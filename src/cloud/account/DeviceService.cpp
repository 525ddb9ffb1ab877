#include "cloud/account/DeviceService.h"

#include <sys/utsname.h>

#include "cloud/ItemPage.h"
#include "engine/Engine.h"

namespace oudiro {

namespace {
utsname Uname() {
    utsname u{};
    if (uname(&u) != 0) return utsname{};
    return u;
}
}  // namespace

std::string HostDeviceInfo::DeviceName() const {
    return Uname().nodename;
}

std::string HostDeviceInfo::DeviceModel() const {
    return Uname().machine;
}

std::string HostDeviceInfo::OperatingSystem() const {
    const utsname u = Uname();
    return std::string(u.sysname) + " " + u.release;
}

DeviceService::DeviceService(ISimpleCloudService& cloudService, std::shared_ptr<IDeviceInfo> deviceInfo)
    : cloud(cloudService), info(deviceInfo ? std::move(deviceInfo) : std::make_shared<HostDeviceInfo>()) {}

oudiro::Device DeviceService::MakeDeviceRecord() const {
    oudiro::Device device;
    device.uniqueID = oudiro::Device::uniqueDeviceID();
    device.name = info->DeviceName();
    device.model = info->DeviceModel();
    device.type = info->DeviceType();
    device.operatingSystem = info->OperatingSystem();
    const ScreenMetrics screen = Engine::Current().Screen();
    device.resolution = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    device.pushChannel = oudiro::Device::currentDevicePushChannel;
    device.numberOfButtons = 1;
    return device;
}

std::shared_ptr<APIRequest> DeviceService::Register(const Account& account) {
    auto request = cloud.requestProvider().Post(CloudUrls::AccountUserDevice, account.authToken);
    request->SetObjectPayload(MakeDeviceRecord());
    return request;
}

void DeviceService::GetDevice(const Account& authUser, std::int32_t userID, const std::string& deviceUniqueID,
                              std::function<void(TypedAPIResponse<oudiro::Device>&)> onComplete) {
    auto request = cloud.requestProvider().Get<ItemPage<oudiro::Device>>(CloudUrls::AccountUserDevice,
                                                                         authUser.authToken);
    request->AddPostfix("user", std::to_string(userID));
    request->AddPostfix("did", deviceUniqueID);
    request->ContinueWith([onComplete](TypedAPIResponse<ItemPage<oudiro::Device>>& r) {
        std::shared_ptr<oudiro::Device> first;
        if (r.isSuccess) {
            auto page = r.ReadSafe();
            if (page && !page->items.empty()) first = std::make_shared<oudiro::Device>(page->items.front());
        }
        onComplete(*r.ConvertResponseTo(first));
    });
}

std::shared_ptr<APIRequest> DeviceService::PatchDevicePushToken(const Account& authorizedAccount,
                                                                const oudiro::Device& device,
                                                                const std::string& token) {
    auto request = cloud.requestProvider().Patch(device.url, authorizedAccount.authToken);
    request->AddPayloadParameter("d_token", token);
    request->AddPostfix("n_channel", oudiro::Device::currentDevicePushChannel);
    return request;
}

}  // namespace oudiro
