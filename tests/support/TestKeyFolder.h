/*
 * Makes a private temporary directory, writes files into it and generates self-signed certificates
 * with OpenSSL. A certificate is built in memory, rendered with its key as PEM text and written
 * out, and the caller gets the two paths and the public key's pin. Those paths are good only while
 * the folder object lives, since its destructor removes the directory.
 */
#pragma once

// Certificates and key files made at run time, in an owner-only folder removed afterwards; for the
// tests and the fuzz targets of the encrypted transports.

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "messaging/tcp/TcpTlsContext.h"

namespace oudiro::test {

struct TestCertificate {
    std::string certificateFile;
    std::string keyFile;
    std::string pin;  // TcpTlsContext::PublicKeyPin of the certificate
};

// An owner-only directory of its own, removed with the object.
class TestKeyFolder {
public:
    TestKeyFolder() {
        // mkdtemp replaces the six X in place, so it needs a writable string, which then holds the
        // real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-keys-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a key folder");
        path = pattern;
    }
    ~TestKeyFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would remove the same directory a second time, under the other object's files.
    TestKeyFolder(const TestKeyFolder&) = delete;
    TestKeyFolder& operator=(const TestKeyFolder&) = delete;
    std::string File(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }

    // Writes text into an owner-only file (mode 0600 unless given).
    std::string Write(const std::string& name, const std::string& text, mode_t mode = 0600) const {
        std::string file = File(name);
        // The mode given here is reduced by the umask and ignored for a file that already exists;
        // the fchmod after the write sets it exactly.
        int fd = ::open(file.c_str(), O_CREAT | O_TRUNC | O_WRONLY, mode);
        if (fd < 0) throw std::runtime_error("cannot write " + file);
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            ::close(fd);
            throw std::runtime_error("cannot write " + file);
        }
        ::fchmod(fd, mode);
        ::close(fd);
        return file;
    }

    // A self-signed P-256 certificate for the names (subjectAltName form, e.g. "DNS:localhost").
    TestCertificate MakeCertificate(const std::string& name,
                                    const std::string& altNames = "DNS:localhost,IP:127.0.0.1",
                                    const std::string& commonName = "localhost") const {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        // The field counts from zero: 2 means X.509 v3, the version that allows the extensions
        // added below.
        X509_set_version(certificate, 2);
        // Adding 1 keeps the serial number above zero.
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), static_cast<long>(std::rand() & 0x7FFFFFFF) + 1);
        // Starting an hour back leaves room for a clock that runs slightly behind.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 2 * 86400);
        X509_set_pubkey(certificate, key);
        X509_NAME* subject = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
        // The issuer name is copied from the subject, so the common name must be in place before
        // this call.
        X509_set_issuer_name(certificate, subject);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // The certificate is both issuer and subject here, as it signs itself.
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        // CA:TRUE lets a client load this same certificate as its trusted CA.
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, altNames},
                                  std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
            // The certificate takes a copy of the extension, so ours is still to be freed.
            X509_add_ext(certificate, extension, -1);
            X509_EXTENSION_free(extension);
        }
        // The signature covers everything set above, so signing comes last.
        X509_sign(certificate, key, EVP_sha256());

        TestCertificate made;
        made.pin = TcpTlsContext::PublicKeyPin(certificate);
        made.certificateFile =
            Write(name + ".crt", Pem([&](BIO* out) { PEM_write_bio_X509(out, certificate); }), 0644);
        made.keyFile = Write(name + ".key", Pem([&](BIO* out) {
                                 PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
                             }));
        X509_free(certificate);
        EVP_PKEY_free(key);
        return made;
    }

private:
    template <class Writer>
    static std::string Pem(Writer write) {
        BIO* out = BIO_new(BIO_s_mem());
        write(out);
        char* data = nullptr;
        long length = BIO_get_mem_data(out, &data);
        // The data belongs to the BIO and has no terminating null: it is copied by length before
        // the BIO is freed.
        std::string text(data, static_cast<size_t>(length));
        BIO_free(out);
        return text;
    }

    std::string path;
};

}  // namespace oudiro::test
