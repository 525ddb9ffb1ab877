#pragma once

#include <memory>
#include <string>

#include <asio.hpp>
#include <asio/ssl.hpp>

namespace oudiro {

// The TLS side of the TCP transport: TLS 1.2 at least (1.3 where both ends have it), the transport's
// framing unchanged inside. A server context holds the certificate chain and its key; a client
// context says how the server is trusted: a CA file, a pinned public key (the SHA-256 of the
// certificate's SubjectPublicKeyInfo, hex), or the system's CAs when neither is given. The host
// name the client connected to is always checked against the certificate.
//
//   std::string error;
//   auto tls = TcpTlsContext::ForClient("", pinnedKeyHex, &error);
//   client.Connect("play.example.com", 7979, tls);
class TcpTlsContext {
public:
    // Null with the reason in `error` when a file cannot be read or the key does not match.
    static std::shared_ptr<TcpTlsContext> ForServer(const std::string& certificateFile,
                                                    const std::string& keyFile, std::string* error);
    static std::shared_ptr<TcpTlsContext> ForClient(const std::string& caFile,
                                                    const std::string& pinnedKeyHex, std::string* error);

    bool IsServer() const { return server; }
    asio::ssl::context& Native() { return context; }

    // Client: the check of the server's certificate chain for a connection to `host`.
    bool Verify(const std::string& host, bool preverified, asio::ssl::verify_context& chain) const;
    // Sets the host name sent to the server (not for an address).
    static void PrepareClient(SSL* session, const std::string& host);

    // The SHA-256 of a certificate's SubjectPublicKeyInfo in lower-case hex: what a client pins.
    static std::string PublicKeyPin(X509* certificate);
    // The same, of the first certificate of a PEM file; empty when it cannot be read.
    static std::string PublicKeyPinOfFile(const std::string& certificateFile);

private:
    TcpTlsContext(bool server, std::string pin);

    bool server;
    std::string pin;  // client: empty unless pinned
    asio::ssl::context context;
};

}  // namespace oudiro
