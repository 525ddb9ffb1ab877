#include "cloud/HttpMethod.h"

namespace oudiro {

const char* HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "Get";
        case HttpMethod::Head:
            return "Head";
        case HttpMethod::Post:
            return "Post";
        case HttpMethod::Put:
            return "Put";
        case HttpMethod::Delete:
            return "Delete";
        case HttpMethod::Patch:
            return "Patch";
    }
    return "Get";
}

const char* HttpMethodWireName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Head:
            return "HEAD";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
        case HttpMethod::Patch:
            return "PATCH";
    }
    return "GET";
}

std::optional<std::string> StatusCodeName(std::int32_t code) {
    switch (static_cast<StatusCode>(code)) {
        case StatusCode::OK:
            return "OK";
        case StatusCode::Created:
            return "Created";
        case StatusCode::Accepted:
            return "Accepted";
        case StatusCode::NoContent:
            return "NoContent";
        case StatusCode::BadRequest:
            return "BadRequest";
        case StatusCode::NotFound:
            return "NotFound";
        case StatusCode::MethodNotAllowed:
            return "MethodNotAllowed";
        case StatusCode::RequestTimeout:
            return "RequestTimeout";
        case StatusCode::InternalServerErr:
            return "InternalServerErr";
        case StatusCode::BadGateway:
            return "BadGateway";
        case StatusCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case StatusCode::GatewayTimeout:
            return "GatewayTimeout";
    }
    return std::nullopt;
}

std::string StatusCodeText(std::int32_t code) {
    if (auto name = StatusCodeName(code)) return *name;
    return std::to_string(code);
}

}  // namespace oudiro
