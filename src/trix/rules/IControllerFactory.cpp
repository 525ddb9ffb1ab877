/*
 * Holds one process-wide pointer that Set replaces without deleting the old factory; Get turns an
 * empty slot into an exception, which IsSet lets a caller test for first.
 */
#include "trix/rules/IControllerFactory.h"

#include <stdexcept>

namespace oudiro {

namespace {
IControllerFactory* installedFactory = nullptr;
}

void IControllerFactory::Set(IControllerFactory* factory) {
    installedFactory = factory;
}

IControllerFactory& IControllerFactory::Get() {
    if (installedFactory == nullptr)
        throw std::logic_error("no computer-player factory is installed (IControllerFactory::Set)");
    return *installedFactory;
}

bool IControllerFactory::IsSet() {
    return installedFactory != nullptr;
}

}  // namespace oudiro
