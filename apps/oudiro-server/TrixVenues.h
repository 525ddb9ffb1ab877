#pragma once

#include <memory>
#include <string>

namespace oudiro {

class APIRequestProvider;
class IServerVenueSource;

// The Trix venues of the backend, read with the administrators' token.
std::unique_ptr<IServerVenueSource> MakeTrixVenueSource(APIRequestProvider& provider,
                                                        const std::string& adminToken);

}  // namespace oudiro
