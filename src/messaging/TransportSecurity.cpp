/*
 * Holds the process's transport security settings, loads a server's credentials and decides when a
 * connection may go unencrypted. LoadServerCredentials must run before the server's credentials or
 * the development switch are used, as it sets them from the command line, the environment and key
 * files. PlainTo and ServerPlain then consult the switch, while ClientTls builds its context from
 * the trust fields. Failures are returned as false or null with a reason, not thrown by the code
 * here.
 */
#include "messaging/TransportSecurity.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <asio.hpp>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "messaging/WirefoldDebug.h"
#include "messaging/tcp/TcpTlsContext.h"
#include "runtime/CommandLineParser.h"

#ifndef OUDIRO_TLS_PIN
#define OUDIRO_TLS_PIN ""
#endif
#ifndef OUDIRO_TLS_CA_FILE
#define OUDIRO_TLS_CA_FILE ""
#endif
#ifndef OUDIRO_UDP_SERVER_KEY
#define OUDIRO_UDP_SERVER_KEY ""
#endif

namespace oudiro {

namespace {

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

std::string Setting(const char* option, const char* variable) {
    std::string value = CommandLineParser::TryGetArgument(option, std::string());
    // An option that is absent or empty falls through to the variable, and an unset variable gives
    // an empty string, so callers test only for empty.
    if (!value.empty()) return value;
    const char* env = std::getenv(variable);
    return env ? std::string(env) : std::string();
}

bool SwitchOn(const char* option, const char* variable) {
    if (CommandLineParser::ArgumentExists(option)) return true;
    const char* env = std::getenv(variable);
    // The option counts by its presence alone, but the variable must be exactly "1": a value such
    // as "true" leaves the switch off.
    return env && std::string(env) == "1";
}

}  // namespace

TransportSecurity& TransportSecurity::Current() {
    // Built once, on the first call. Callers share this one object by reference, so a change to a
    // field is seen by later readers.
    static TransportSecurity current = [] {
        TransportSecurity built;
        built.tlsPinnedKey = OUDIRO_TLS_PIN;
        built.tlsCaFile = OUDIRO_TLS_CA_FILE;
        built.udpServerKey = UdpKeyFromHex(OUDIRO_UDP_SERVER_KEY);
        return built;
    }();
    return current;
}

bool TransportSecurity::IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    asio::error_code ec;
    // Parses literal addresses only and looks up no names, so a host name other than "localhost"
    // is not loopback, even if it resolves to this machine.
    auto address = asio::ip::make_address(host, ec);
    return !ec && address.is_loopback();
}

bool TransportSecurity::ReadOwnerOnlyFile(const std::string& path, const std::string& what, std::string& text,
                                          std::string* error) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Fail(error, "cannot read the " + what);
    // The mask covers the group and other bits: mode 0600 passes, while 0640 leaves 040 and is
    // refused.
    if (info.st_uid != getuid() || (info.st_mode & 077) != 0)
        return Fail(error, "the " + what + " must be owned by this user and closed to others");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot read the " + what);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool TransportSecurity::LoadServerCredentials(bool needTls, bool needUdp, std::string* error) {
    plainOnLoopback = SwitchOn(PlainOption, PlainVariable);
    // Plain mode needs no credentials, so serverTls and serverUdpKeys are left as they were and
    // missing files are no error.
    if (plainOnLoopback) return true;
    if (needTls) {
        std::string certificate = Setting(CertificateOption, CertificateVariable);
        std::string key = Setting(KeyOption, KeyVariable);
        if (certificate.empty() || key.empty())
            return Fail(error, std::string("no TLS certificate and key: set ") + CertificateOption + " and " +
                                   KeyOption + " (or " + CertificateVariable + " and " + KeyVariable + ")");
        std::string ignored;
        // Called for its owner and mode checks; ForServer is given the path, not this text.
        if (!ReadOwnerOnlyFile(key, "TLS key file", ignored, error)) return false;
        serverTls = TcpTlsContext::ForServer(certificate, key, error);
        if (!serverTls) return false;
    }
    if (needUdp) {
        std::string path = Setting(UdpKeyOption, UdpKeyVariable);
        if (path.empty())
            return Fail(error, std::string("no UDP secret key: set ") + UdpKeyOption + " (or " +
                                   UdpKeyVariable + ")");
        std::string text;
        if (!ReadOwnerOnlyFile(path, "UDP secret key file", text, error)) return false;
        auto secret = UdpKeyFromHex(text);
        if (!text.empty()) sodium_memzero(text.data(), text.size());
        if (!secret) return Fail(error, "the UDP secret key file does not hold 64 hex digits");
        serverUdpKeys = UdpKeyPair::FromSecret(*secret);
    }
    return true;
}

bool TransportSecurity::PlainTo(const std::string& host, std::string_view category) const {
    if (!plainOnLoopback) return false;
    // The switch alone is not enough: for any other host this warns and returns false, so the
    // caller goes on to encrypt.
    if (!IsLoopbackHost(host)) {
        WirefoldDebug::LogWarning(category, "Encryption stays on for " + host +
                                                ": the development switch applies to this machine only.");
        return false;
    }
    WirefoldDebug::LogWarning(category,
                              "Encryption is off (development switch) for the connection to " + host + ".");
    return true;
}

std::shared_ptr<TcpTlsContext> TransportSecurity::ClientTls(std::string* error) const {
    // Uses the trust fields as they are at the call, so set them before connecting.
    return TcpTlsContext::ForClient(tlsCaFile, tlsPinnedKey, error);
}

bool TransportSecurity::ServerPlain(std::string_view category) const {
    if (!plainOnLoopback) return false;
    WirefoldDebug::LogWarning(category,
                              "Encryption is off (development switch): listening on 127.0.0.1 only.");
    return true;
}

}  // namespace oudiro
