#pragma once

#include <cstdint>
#include <string>

#include "encoding/DateTime.h"

namespace oudiro {

// A registered device of an account. Like the user interfaces (IAccount.h), these are implemented
// one level below their records, whose members carry the same names.
class IDevice {
public:
    virtual ~IDevice() = default;
    virtual std::string pushToken() const = 0;
    virtual void pushToken(std::string value) = 0;
    virtual std::string name() const = 0;
    virtual std::string uniqueID() const = 0;
    virtual std::string pushChannel() const = 0;
    virtual std::string model() const = 0;
    virtual std::string type() const = 0;
    virtual std::string resolution() const = 0;
    virtual int32_t numberOfButtons() const = 0;
    virtual DateTime lastUsed() const = 0;
    virtual std::string url() const = 0;
    virtual std::string operatingSystem() const = 0;
    virtual DateTime createdAt() const = 0;
    virtual DateTime updatedAt() const = 0;
};

// A push-notification endpoint of a registered device.
class IEndpoint {
public:
    virtual ~IEndpoint() = default;
    virtual std::string endpointUrl() const = 0;
    virtual std::string deviceUrl() const = 0;
    virtual std::string arn() const = 0;
    virtual std::string status() const = 0;
    virtual DateTime dateModified() const = 0;
    virtual std::string errors() const = 0;
};

// The data versions of the versioned models, as the backend's constants carry them.
class ICloudModelVersions {
public:
    virtual ~ICloudModelVersions() = default;
    virtual int32_t version_Venues() const = 0;
    virtual int32_t version_Products() const = 0;
    virtual int32_t version_Challenges() const = 0;
    virtual int32_t version_ReportTypes() const = 0;
    virtual int32_t version_Packages() const = 0;
};

}  // namespace oudiro
