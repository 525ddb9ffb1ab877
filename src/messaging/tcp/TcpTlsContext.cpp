/*
 * Builds the OpenSSL contexts for both ends of a connection and decides whether a client accepts
 * the server's certificate. ForServer and ForClient start from a context the constructor has
 * hardened, load files into it, and return null with a reason if a step fails. Verify later judges
 * the chain for one host, by asio's host name check or, with a pin, by the leaf's key hash. That
 * hash comes from PublicKeyPin, so a pin must be made the same way, as PublicKeyPinOfFile does.
 */
#include "messaging/tcp/TcpTlsContext.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <cstdio>

namespace oudiro {

namespace {

// Reports the oldest queued error and drops the rest, so they cannot be taken for the reason of a
// later failure on this thread.
std::string OpenSslError() {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

void Harden(asio::ssl::context& context) {
    context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    // Renegotiation would let a peer make the server redo the expensive part at will.
    SSL_CTX_set_options(context.native_handle(), SSL_OP_NO_RENEGOTIATION);
}

bool IsAddress(const std::string& host) {
    asio::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

}  // namespace

TcpTlsContext::TcpTlsContext(bool server, std::string pin)
    : server(server),
      pin(std::move(pin)),
      context(server ? asio::ssl::context::tls_server : asio::ssl::context::tls_client) {
    Harden(context);
}

std::shared_ptr<TcpTlsContext> TcpTlsContext::ForServer(const std::string& certificateFile,
                                                        const std::string& keyFile, std::string* error) {
    std::shared_ptr<TcpTlsContext> tls(new TcpTlsContext(true, {}));
    SSL_CTX* ctx = tls->context.native_handle();
    // An error left by earlier OpenSSL calls on this thread would otherwise be the one
    // OpenSslError reports.
    ERR_clear_error();
    if (SSL_CTX_use_certificate_chain_file(ctx, certificateFile.c_str()) != 1) {
        Fail(error, "cannot read the TLS certificate file: " + OpenSslError());
        return nullptr;
    }
    if (SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        Fail(error, "cannot read the TLS key file: " + OpenSslError());
        return nullptr;
    }
    if (SSL_CTX_check_private_key(ctx) != 1) {
        Fail(error, "the TLS key does not belong to the certificate");
        return nullptr;
    }
    return tls;
}

std::shared_ptr<TcpTlsContext> TcpTlsContext::ForClient(const std::string& caFile,
                                                        const std::string& pinnedKeyHex, std::string* error) {
    // White space is dropped and letters are lowered because Verify compares the text byte for
    // byte with PublicKeyPin's output. A pin of nothing but spaces ends up empty and counts as no
    // pin.
    std::string pin;
    for (char c : pinnedKeyHex)
        if (!std::isspace(static_cast<unsigned char>(c))) pin += static_cast<char>(std::tolower(c));
    if (!pin.empty() &&
        (pin.size() != 64 || pin.find_first_not_of("0123456789abcdef") != std::string::npos)) {
        Fail(error, "the pinned TLS key is not 64 hex digits");
        return nullptr;
    }
    std::shared_ptr<TcpTlsContext> tls(new TcpTlsContext(false, pin));
    asio::error_code ec;
    if (!caFile.empty()) {
        tls->context.load_verify_file(caFile, ec);
        if (ec) {
            Fail(error, "cannot read the TLS CA file: " + ec.message());
            return nullptr;
        }
    } else if (pin.empty()) {
        // Reached with neither a CA file nor a pin. A pin alone loads no CAs, as Verify then goes
        // by the key.
        tls->context.set_default_verify_paths(ec);
        if (ec) {
            Fail(error, "cannot read the system's CA certificates: " + ec.message());
            return nullptr;
        }
    }
    tls->context.set_verify_mode(asio::ssl::verify_peer | asio::ssl::verify_fail_if_no_peer_cert);
    return tls;
}

// Hashes the DER form of the public key, not the whole certificate, so a certificate renewed with
// the same key keeps its pin. A failure gives an empty string, which cannot equal a 64-digit pin.
std::string TcpTlsContext::PublicKeyPin(X509* certificate) {
    if (!certificate) return {};
    unsigned char* der = nullptr;
    int length = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &der);
    if (length <= 0) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    bool ok = EVP_Digest(der, static_cast<size_t>(length), digest, &digestLength, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(der);
    if (!ok) return {};
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < digestLength; ++i) {
        // High half first: byte 0xA7 gives 10 and 7, so "a7". The 32 bytes of a SHA-256 make 64
        // digits.
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

std::string TcpTlsContext::PublicKeyPinOfFile(const std::string& certificateFile) {
    FILE* file = std::fopen(certificateFile.c_str(), "r");
    if (!file) return {};
    X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    // A failed read needs no branch: PublicKeyPin returns empty for null, and X509_free accepts
    // null.
    std::string pinText = PublicKeyPin(certificate);
    X509_free(certificate);
    return pinText;
}

bool TcpTlsContext::Verify(const std::string& host, bool preverified,
                           asio::ssl::verify_context& chain) const {
    X509_STORE_CTX* store = chain.native_handle();
    if (pin.empty()) return asio::ssl::host_name_verification(host)(preverified, chain);
    // Pinned: the leaf's key is the trust; the chain above it (often a self-signed certificate) is
    // not asked to reach a CA.
    if (X509_STORE_CTX_get_error_depth(store) > 0) return true;
    X509* leaf = X509_STORE_CTX_get_current_cert(store);
    std::string leafPin = PublicKeyPin(leaf);
    // The sizes are compared first so that CRYPTO_memcmp never reads past an empty leafPin.
    if (leafPin.size() != pin.size() || CRYPTO_memcmp(leafPin.data(), pin.data(), pin.size()) != 0)
        return false;
    // Certificates list addresses and names as different kinds of entry, so each has its own
    // check. Both may return a negative error, hence the test for exactly 1.
    if (IsAddress(host)) return X509_check_ip_asc(leaf, host.c_str(), 0) == 1;
    return X509_check_host(leaf, host.c_str(), host.size(), 0, nullptr) == 1;
}

void TcpTlsContext::PrepareClient(SSL* session, const std::string& host) {
    // The TLS server name extension carries host names, not literal addresses.
    if (!IsAddress(host)) SSL_set_tlsext_host_name(session, host.c_str());
}

}  // namespace oudiro
