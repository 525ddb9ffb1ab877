#pragma once

// Fresh transport credentials for a test process, made at run time and never stored in the tree: a
// self-signed certificate for "localhost" and 127.0.0.1 with its key, and a UDP key pair. Including
// this header installs them into TransportSecurity::Current() before the first test, the servers'
// side and the clients' trust alike (the certificate is the clients' CA file).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestKeyFolder.h"
#include "messaging/TransportSecurity.h"
#include "messaging/tcp/TcpTlsContext.h"

namespace oudiro::test {

// The process's credentials: made once, installed before the first test.
struct TestTransportKeys {
    TestKeyFolder folder;
    TestCertificate certificate = folder.MakeCertificate("server");
    UdpKeyPair udp = UdpKeyPair::Generate();
    std::string udpSecretFile = folder.Write("udp.key", UdpKeyToHex(udp.secretKey));

    static TestTransportKeys& Get() {
        static TestTransportKeys keys;
        return keys;
    }

    // Both sides encrypted with these credentials, the clients trusting the certificate as their CA.
    static void Install() {
        TestTransportKeys& keys = Get();
        TransportSecurity& security = TransportSecurity::Current();
        security = TransportSecurity{};
        security.tlsCaFile = keys.certificate.certificateFile;
        security.udpServerKey = keys.udp.publicKey;
        std::string error;
        security.serverTls =
            TcpTlsContext::ForServer(keys.certificate.certificateFile, keys.certificate.keyFile, &error);
        if (!security.serverTls) throw std::runtime_error("test TLS context: " + error);
        security.serverUdpKeys = keys.udp;
    }
};

// For a test of the framing inside the encryption (a raw peer reads or writes the bytes): the
// development switch, on loopback only, for the object's life.
class ScopedPlainTransports {
public:
    ScopedPlainTransports() { TransportSecurity::Current().plainOnLoopback = true; }
    ~ScopedPlainTransports() { TransportSecurity::Current().plainOnLoopback = false; }
    ScopedPlainTransports(const ScopedPlainTransports&) = delete;
    ScopedPlainTransports& operator=(const ScopedPlainTransports&) = delete;
};

class TestTransportKeysEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TestTransportKeys::Install(); }
};

inline const bool testTransportKeysInstalled =
    (::testing::AddGlobalTestEnvironment(new TestTransportKeysEnvironment), true);

}  // namespace oudiro::test
