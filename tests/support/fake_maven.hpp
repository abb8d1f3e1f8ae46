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

// A Forge installer for one loader version, served by a FakeMaven: its jar and
// ".sha1", the Maven metadata and the promotions. Its two client processors are
// real jars (built with JDK 17's javac) that copy the vanilla jar to their
// output; a third processor is for servers only. `failing` makes the first
// processor print 30 lines (15 to each stream) and exit with 1.
struct ForgeInstaller {
    std::string minecraft = "1.20.1";
    std::string loader = "47.2.0";
    std::string vanilla_jar;  // what versions/<minecraft>/<minecraft>.jar holds
    bool failing = false;
    std::string profile_minecraft;  // empty: `minecraft`; "-" leaves the key out
    // Set: the processors' jar is listed with this URL and no sha1, not packed.
    std::string unpinned_tool_url;
    // version.json stored with a wrong CRC, so reading it fails.
    bool damaged_version = false;

    std::string installer_url() const;
    std::string installer;  // the jar's bytes, after `serve`
    // The installer and its catalogue documents on the fake.
    void serve(FakeMaven& maven);
};
// The processors' jar, built once per process.
const std::string& processor_tool_jar();

// Documents of the services.
std::string fabric_loader_list(const std::vector<std::pair<std::string, bool>>& versions);
std::string maven_metadata(const std::vector<std::string>& versions);

}  // namespace support
