// Stand-ins for the mod loaders' services on 127.0.0.1: Fabric's and Quilt's
// metadata, their Maven repositories, Maven Central, and the Forge and
// NeoForge repositories with Forge's promotions. Tests serve documents by
// the real URL; `prefixes` points the real hosts here.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/fake_http.hpp"

namespace support {

class FakeMaven {
public:
    FakeMaven();

    FakeHttp& http() { return http_; }
    std::vector<std::pair<std::string, std::string>> prefixes() const;

    // Serves `body` at the real URL.
    void serve(const std::string& url, std::string body);
    // The file and its ".sha1" (the digest, two blanks and a name, as Maven writes it).
    void serve_with_sha1(const std::string& url, const std::string& body);
    void fail(const std::string& url, int status = 500);

    std::size_t requests() const { return http_.requests().size(); }
    std::size_t requests_for(const std::string& url) const;
    std::string local_path(const std::string& url) const;

private:
    FakeHttp http_;
};

// Documents of the services.
std::string fabric_loader_list(const std::vector<std::pair<std::string, bool>>& versions);
std::string maven_metadata(const std::vector<std::string>& versions);

}  // namespace support
