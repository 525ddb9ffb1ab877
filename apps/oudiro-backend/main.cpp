// oudiro-backend: the local stand-in for the game's REST backend, on 127.0.0.1.
//
//   oudiro-backend --port 8000 --data-dir ./backend-data --fixtures data/backend
//
// Secrets never come from the command line: the administrators' token is read from
// OUDIRO_BACKEND_ADMIN_TOKEN or from the owner-only file named by --admin-token-file; the support
// service's credential from OUDIRO_SUPPORT_CREDENTIAL or --support-credential-file. Everything it
// writes is owner-only.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "localbackend/LocalBackend.h"

namespace {

using oudiro::localbackend::BackendOptions;
using oudiro::localbackend::LocalBackend;

void Usage() {
    std::cerr << "usage: oudiro-backend [--port N] [--data-dir DIR] [--db FILE|:memory:] [--fixtures DIR]\n"
                 "                      [--admin-token-file FILE] [--support-credential-file FILE]\n"
                 "                      [--token-idle-days N]\n";
}

// A secret file must belong to this user and be closed to everyone else.
bool ReadSecretFile(const std::string& path, std::string& out) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        std::cerr << "oudiro-backend: cannot read " << path << "\n";
        return false;
    }
    if (info.st_uid != getuid() || (info.st_mode & 077) != 0) {
        std::cerr << "oudiro-backend: " << path << " must be owned by this user and not readable by others\n";
        return false;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return true;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    // The database, its WAL and shared-memory files and the data folder hold password hashes,
    // e-mail addresses, push tokens and tickets: nothing this program creates is open to others.
    umask(077);
    BackendOptions options;
    options.port = 8000;
    options.fixturesDir = "data/backend";
    std::string dataDir = ".";
    std::string db;
    std::string adminFile, supportFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port") {
            int port = std::atoi(next().c_str());
            if (port < 0 || port > 65535) {
                Usage();
                return 2;
            }
            options.port = static_cast<uint16_t>(port);
        } else if (arg == "--data-dir") {
            dataDir = next();
        } else if (arg == "--db") {
            db = next();
        } else if (arg == "--fixtures") {
            options.fixturesDir = next();
        } else if (arg == "--admin-token-file") {
            adminFile = next();
        } else if (arg == "--support-credential-file") {
            supportFile = next();
        } else if (arg == "--token-idle-days") {
            int days = std::atoi(next().c_str());
            if (days < 1 || days > 3650) {
                Usage();
                return 2;
            }
            options.tokenIdleMs = int64_t(days) * 24 * 3600 * 1000;
        } else {
            Usage();
            return 2;
        }
    }
    options.adminToken = Env("OUDIRO_BACKEND_ADMIN_TOKEN");
    if (!adminFile.empty() && !ReadSecretFile(adminFile, options.adminToken)) return 1;
    options.supportCredential = Env("OUDIRO_SUPPORT_CREDENTIAL");
    if (!supportFile.empty() && !ReadSecretFile(supportFile, options.supportCredential)) return 1;
    if (db.empty()) {
        std::error_code ec;
        if (std::filesystem::create_directories(dataDir, ec)) {
            std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
        }
        struct stat info {};
        if (stat(dataDir.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            std::cerr << "oudiro-backend: " << dataDir << " is open to other users; chmod 700 it\n";
        db = (std::filesystem::path(dataDir) / "backend.sqlite").string();
    }
    options.databasePath = db;
    if (options.adminToken.empty())
        std::cerr << "oudiro-backend: no administrators' token; their calls are refused\n";

    // The service threads must not take the stop signals; the main thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LocalBackend backend(options);
    std::string error;
    if (!backend.Start(&error)) {
        std::cerr << "oudiro-backend: " << error << "\n";
        return 1;
    }
    std::cout << "oudiro-backend listening on " << backend.BaseUrl() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    backend.Stop();
    return 0;
}
