/*
 * Builds a P-256 key and a self-signed certificate in memory with OpenSSL, then writes both as PEM
 * files. Each checked step throws through one helper, and smart pointers free the key and
 * certificate on the way out. The signing comes after all fields and extensions are set, because
 * it covers them.
 */
#include "support/tls.hpp"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace support {
namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

void add_extension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Subject and issuer are the same certificate, as it signs itself; the "hash" value reads the
    // public key through this context.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension made here is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

void write_pem(const std::filesystem::path& path, auto writer) {
    FILE* f = std::fopen(path.c_str(), "w");
    check(f != nullptr, "open");
    // The result is kept until the file is closed, so a failed write does not leak the handle when
    // check throws.
    bool ok = writer(f);
    std::fclose(f);
    check(ok, "write");
}

}  // namespace

TestCertificate TestCertificate::make(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    check(key != nullptr, "key");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    // The field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago, which tolerates small clock differences, until seven days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("torvane test"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    std::string san = "DNS:localhost,IP:127.0.0.1";
    for (const auto& n : names) san += ",DNS:" + n;
    add_extension(cert.get(), NID_subject_alt_name, san);
    // CA:TRUE lets the certificate a server presents also act as the trusted root.
    add_extension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    add_extension(cert.get(), NID_subject_key_identifier, "hash");
    // X509_sign returns the signature's size, or 0 on failure, hence the comparison.
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign");

    TestCertificate out{folder / "test-ca.pem", folder / "test-key.pem"};
    write_pem(out.certificate, [&](FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
    write_pem(out.key, [&](FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    return out;
}

}  // namespace support
