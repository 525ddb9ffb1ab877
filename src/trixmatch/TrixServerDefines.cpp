/*
 * Lends out a raw, possibly null pointer to the shared assets after checking the configuration.
 */
#include "trixmatch/TrixServerDefines.h"

namespace oudiro {

const TrixSharedConfig* TrixServerDefines::SharedConfig() {
    if (!GetServerConfig().sharedConfig.Get()) return nullptr;
    return TrixSharedConfig::Shared().get();
}

}  // namespace oudiro
