// A release's notes, its SHA256SUMS and the release list come from outside:
// any input reads without a fault, the notes text always ends in exactly one
// line break and every checksum entry holds a lower-case digest and a name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game_builds/release_notes.hpp"
#include "game_builds/release_signatures.hpp"
#include "game_builds/releases.hpp"
#include "json/reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto text = game_builds::release_notes_text(input).value();
    if (text.empty() || text.back() != '\n') std::abort();
    if (text.size() > 1 && std::string_view(" \t\r\n\v\f").find(text[text.size() - 2]) != std::string_view::npos)
        std::abort();
    (void)game_builds::release_notes_headline(input);

    if (auto entries = game_builds::parse_sums(input))
        for (const auto& entry : *entries) {
            if (entry.file.empty() || entry.sha256.size() != 64) std::abort();
            for (char c : entry.sha256)
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) std::abort();
        }

    (void)game_builds::signed_nightly_tag(input);
    if (auto list = json::parse(input)) {
        for (const auto& release :
             game_builds::parse_game_releases(*list, {"linux", "x86_64", shared_enums::GameArchitecture::Auto}))
            if (release.github_tag && !release.tag.starts_with("nightly-")) std::abort();
    }
    return 0;
}
