#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace oudiro {

// The HTTP methods of a backend request.
enum class HttpMethod : std::int32_t { Get = 0, Head = 1, Post = 2, Put = 3, Delete = 4, Patch = 5 };

// The method's name as log lines write it: "Get", "Post", ...
const char* HttpMethodName(HttpMethod method);
// The method as it goes on the wire: "GET", "POST", ...
const char* HttpMethodWireName(HttpMethod method);

// The statuses the backend uses by name; any other code travels as its number.
enum class StatusCode : std::int32_t {
    OK = 200,
    Created = 201,
    Accepted = 202,
    NoContent = 204,
    BadRequest = 400,
    NotFound = 404,
    MethodNotAllowed = 405,
    RequestTimeout = 408,
    InternalServerErr = 500,
    BadGateway = 502,
    ServiceUnavailable = 503,
    GatewayTimeout = 504,
};

// The name of a status ("NoContent"), or nothing for a code without one.
std::optional<std::string> StatusCodeName(std::int32_t code);
// The name, or the decimal digits of a code without one ("401").
std::string StatusCodeText(std::int32_t code);

}  // namespace oudiro
