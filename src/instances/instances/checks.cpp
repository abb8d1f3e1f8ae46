#include "instances/checks.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace instances {

base::Result<bool> check_native_bundle_id(bool is_native_mod, const std::filesystem::path& download,
                                              std::string_view project_id, bool unsigned_download,
                                              const BundleIdReader& read_id) {
    if (!is_native_mod) return unsigned_download;
    TORVANE_TRY_ASSIGN(auto found, read_id(download));
    if (found != project_id) return base::fail(fmt::format("it is {}, not {}", found, project_id));
    return unsigned_download;
}

std::string io_error_with_path(const std::filesystem::path& path, const base::Error& error) {
    return fmt::format("{}: {}", base::lossy_text(path.string()), error.message());
}

std::optional<std::string> filter_commit_id(std::optional<std::string> text) {
    if (!text || text->size() < 7 || text->size() > 40) return std::nullopt;
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    if (!std::all_of(text->begin(), text->end(), hex)) return std::nullopt;
    return text;
}

base::Result<shared_enums::LoaderKind> parse_loader_kind(std::string_view text) {
    static constexpr std::string_view words[] = {"fabric", "quilt", "forge", "neoforge"};
    std::string_view t = base::unicode::trim(text);
    for (std::size_t i = 0; i < std::size(words); ++i)
        if (base::ascii_iequal(t, words[i])) return static_cast<shared_enums::LoaderKind>(i);
    return base::fail(
        fmt::format("No mod loader {}: fabric, quilt, forge or neoforge.", base::lossy_text(t)));
}

std::string loader_version_id(shared_enums::LoaderKind kind, std::string_view loader, std::string_view minecraft) {
    using K = shared_enums::LoaderKind;
    switch (kind) {
        case K::Fabric: return fmt::format("fabric-loader-{}-{}", loader, minecraft);
        case K::Quilt: return fmt::format("quilt-loader-{}-{}", loader, minecraft);
        case K::Forge: return fmt::format("{}-forge-{}", minecraft, loader);
        case K::Neoforge: break;
    }
    return minecraft == "1.20.1" ? fmt::format("1.20.1-neoforge-{}", loader) : fmt::format("neoforge-{}", loader);
}

}  // namespace instances
