// A certificate made by the test, for TLS fakes trusted through SSL_CERT_FILE.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace support {

struct TestCertificate {
    std::filesystem::path certificate;  // PEM; also what SSL_CERT_FILE names
    std::filesystem::path key;          // PEM

    // A self-signed certificate for `names` (DNS names) plus 127.0.0.1 and
    // localhost, written into `folder`.
    static TestCertificate make(const std::filesystem::path& folder,
                                const std::vector<std::string>& names = {});
};

}  // namespace support
