#pragma once

#include <memory>
#include <optional>
#include <string>

#include "messaging/udp/UdpSecureChannel.h"

namespace oudiro {

class TcpTlsContext;

// How this process's message transports are secured: TLS over TCP, the encrypted handshake and
// sealed messages over UDP. Encryption is on by default; the adapters and network servers read the
// process's settings (Current()) when they connect or start listening.
//
// A client trusts the server by a CA file, a pinned public key of its certificate, or the system's
// CAs (TLS), and by the server's pinned X25519 public key (UDP); a server holds its certificate and
// key and its UDP key pair, read from owner-only files (LoadServerCredentials).
//
// The development switch (plainOnLoopback) turns encryption off, and only where the other end is
// this machine: a client still encrypts to any other host, and a server then listens on 127.0.0.1
// only. Every use of it is logged.
struct TransportSecurity {
    // Client trust.
    std::string tlsCaFile;
    std::string tlsPinnedKey;  // TcpTlsContext::PublicKeyPin of the server's certificate
    std::optional<X25519Key> udpServerKey;
    // Server credentials.
    std::shared_ptr<TcpTlsContext> serverTls;
    std::optional<UdpKeyPair> serverUdpKeys;
    // The development switch.
    bool plainOnLoopback = false;

    // The process's settings; at start the build's pinned keys (OUDIRO_TLS_PIN, OUDIRO_TLS_CA_FILE,
    // OUDIRO_UDP_SERVER_KEY at configure time), nothing else.
    static TransportSecurity& Current();

    // Options and variables of the servers' credentials (options first).
    static constexpr const char* CertificateOption = "-tlsCert";
    static constexpr const char* CertificateVariable = "OUDIRO_TLS_CERT_FILE";
    static constexpr const char* KeyOption = "-tlsKey";
    static constexpr const char* KeyVariable = "OUDIRO_TLS_KEY_FILE";
    static constexpr const char* UdpKeyOption = "-udpSecretKey";
    static constexpr const char* UdpKeyVariable = "OUDIRO_UDP_SECRET_KEY_FILE";
    static constexpr const char* PlainOption = "-plainOnLoopback";
    static constexpr const char* PlainVariable = "OUDIRO_PLAIN_ON_LOOPBACK";

    // A server's start: reads the development switch, and unless it is given the certificate, its key
    // and the UDP secret key from the files the options or variables name (the key files must be
    // owned by this user and closed to others). needTls / needUdp: the transports the server runs.
    // False with the reason in `error`; the server must not start then.
    bool LoadServerCredentials(bool needTls, bool needUdp, std::string* error);

    // Client: whether the connection to host goes plain (the switch is on and host is this machine;
    // logged). Otherwise the trust below is used.
    bool PlainTo(const std::string& host, std::string_view category) const;
    // Client: the TLS context of the trust set; null with the reason in `error`.
    std::shared_ptr<TcpTlsContext> ClientTls(std::string* error) const;
    // Server: whether it runs plain on 127.0.0.1 (the switch is on; logged), else encrypted.
    bool ServerPlain(std::string_view category) const;

    static bool IsLoopbackHost(const std::string& host);
    // Reads an owner-only file whole; false with the reason in `error`.
    static bool ReadOwnerOnlyFile(const std::string& path, const std::string& what, std::string& text,
                                  std::string* error);
};

}  // namespace oudiro
