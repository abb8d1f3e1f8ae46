#include "support/fake_maven.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "support/fake_mojang.hpp"

namespace support {
namespace {

const std::pair<std::string_view, std::string_view> hosts[] = {
    {"https://meta.fabricmc.net", "/fabric-meta"},       {"https://meta.quiltmc.org", "/quilt-meta"},
    {"https://maven.fabricmc.net", "/fabric-maven"},     {"https://maven.quiltmc.org", "/quilt-maven"},
    {"https://repo1.maven.org", "/central"},             {"https://maven.minecraftforge.net", "/forge-maven"},
    {"https://files.minecraftforge.net", "/forge-files"}, {"https://maven.neoforged.net", "/neoforge"},
};

}  // namespace

FakeMaven::FakeMaven() = default;

std::vector<std::pair<std::string, std::string>> FakeMaven::prefixes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [real, local] : hosts) out.emplace_back(std::string(real), http_.url(local));
    return out;
}

std::string FakeMaven::local_path(const std::string& url) const {
    for (const auto& [real, local] : hosts)
        if (url.starts_with(real)) return std::string(local) + url.substr(real.size());
    throw std::invalid_argument("not a loader service URL: " + url);
}

void FakeMaven::serve(const std::string& url, std::string body) {
    http_.route("GET", local_path(url), Reply{.body = std::move(body)});
}

void FakeMaven::serve_with_sha1(const std::string& url, const std::string& body) {
    serve(url, body);
    serve(url + ".sha1", sha1_hex(body) + "  " + url.substr(url.rfind('/') + 1) + "\n");
}

void FakeMaven::fail(const std::string& url, int status) {
    http_.route("GET", local_path(url), Reply{.status = status, .body = "failed"});
}

std::size_t FakeMaven::requests_for(const std::string& url) const { return http_.count(local_path(url)); }

std::string fabric_loader_list(const std::vector<std::pair<std::string, bool>>& versions) {
    std::vector<std::string> items;
    for (const auto& [version, stable] : versions)
        items.push_back(fmt::format(R"({{"loader":{{"separator":".","build":1,"maven":"net.fabricmc:fabric-loader:{0}",)"
                                    R"("version":"{0}","stable":{1}}},"intermediary":{{}}}})",
                                    version, stable));
    return fmt::format("[{}]", fmt::join(items, ","));
}

std::string maven_metadata(const std::vector<std::string>& versions) {
    std::string out = "<?xml version=\"1.0\"?>\n<metadata>\n  <versioning>\n    <versions>\n";
    for (const auto& v : versions) out += fmt::format("      <version>{}</version>\n", v);
    return out + "    </versions>\n  </versioning>\n</metadata>\n";
}

}  // namespace support
