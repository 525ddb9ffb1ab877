/*
 * Holds the one store environment that the store screens share and hands it out by reference.
 */
#include "store/StoreEnvironment.h"

#include <stdexcept>

namespace oudiro {

namespace {
std::shared_ptr<IStoreEnvironment>& Installed() {
    static std::shared_ptr<IStoreEnvironment> installed;
    return installed;
}
}  // namespace

IStoreEnvironment& IStoreEnvironment::Current() {
    if (!Installed()) throw std::logic_error("No store environment installed.");
    return *Installed();
}

bool IStoreEnvironment::IsInstalled() {
    return Installed() != nullptr;
}

// Passing null uninstalls: IsInstalled then answers false and Current throws.
void IStoreEnvironment::Install(std::shared_ptr<IStoreEnvironment> environment) {
    Installed() = std::move(environment);
}

}  // namespace oudiro
