/*
 * Holds the installed facades in one function-local pointer; Current() falls back to a static
 * do-nothing object, so callers need no null check.
 */
#include "client/ShellFacades.h"

namespace oudiro {

namespace {
std::shared_ptr<IShellFacades>& Installed() {
    static std::shared_ptr<IShellFacades> facades;
    return facades;
}
}  // namespace

IShellFacades& IShellFacades::Current() {
    static NullShellFacades none;
    if (auto& f = Installed()) return *f;
    return none;
}

void IShellFacades::Install(std::shared_ptr<IShellFacades> facades) {
    Installed() = std::move(facades);
}

}  // namespace oudiro
