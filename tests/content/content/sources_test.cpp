/*
 * Checks the small rules applied around a mod search: how a new search starts, which file and
 * digest of a version are chosen, and how a category name becomes a label. The tests share no
 * state, and each compares plain values.
 */
#include <gtest/gtest.h>

#include "content/sources.hpp"

namespace {

using content::ModrinthFile;

TEST(ContentSources, NewSearchTrimsTheQueryAndStartsPlain) {
    // U+3000 is a space outside ASCII, three bytes in UTF-8, so trimming has to work on characters
    // and not on single bytes.
    const auto search = content::new_mod_search(" \t lamps\u3000 ", installed::Kind::Shader);
    content::ModSearch want;
    want.query = "lamps";
    want.kind = installed::Kind::Shader;
    EXPECT_EQ(search, want);
    EXPECT_EQ(search.limit, 20u);
    EXPECT_EQ(search.side, 2);
    EXPECT_FALSE(search.sort || search.loader || search.game_version || search.show_everything);
}

TEST(ContentSources, PrimaryFileAndStrongestDigest) {
    content::ModrinthVersion version;
    // Without files the result is null, so a caller must check it. Without a flagged file the
    // first one serves, and a flag on a later file overrides that.
    EXPECT_EQ(version.primary_file(), nullptr);
    version.files.resize(2);
    version.files[0].filename = "a.jar";
    version.files[1].filename = "b.jar";
    EXPECT_EQ(version.primary_file()->filename, "a.jar");
    version.files[1].primary = true;
    EXPECT_EQ(version.primary_file()->filename, "b.jar");

    using Opt = std::optional<std::string>;
    struct Case {
        Opt sha512, sha256, sha1;
        std::optional<content::FileHash> want;
    };
    const Case cases[] = {
        {"55", "22", "11", content::FileHash{"SHA-512", "55"}},
        {{}, "22", "11", content::FileHash{"SHA-256", "22"}},
        {{}, {}, "11", content::FileHash{"SHA-1", "11"}},
        {{}, {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        ModrinthFile file;
        file.sha512 = c.sha512;
        file.sha256 = c.sha256;
        file.sha1 = c.sha1;
        EXPECT_EQ(content::strongest_hash(file), c.want);
    }
}

TEST(ContentSources, CategoryLabels) {
    // Some names have labels of their own, such as "vanilla-like", which keeps its dash. Otherwise
    // dashes become spaces and the first character alone is raised: "-x" gives " x", because that
    // character is the space, and "ß" grows to "SS".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"gui", "GUI"},
        {"pbr", "PBR"},
        {"worldgen", "World generation"},
        {"vanilla-like", "Vanilla-like"},
        {"core-shaders", "Core shaders"},
        {"semi-realistic", "Semi-realistic"},
        {"", ""},
        {"kitchen-sink", "Kitchen sink"},
        {"game-mechanics", "Game mechanics"},
        {"8x", "8x"},
        {"-x", " x"},
        {"ßig", "SSig"},
        {"éclairage-doux", "Éclairage doux"},
        {"Gui", "Gui"},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(content::category_label(name), want) << name;
}

}  // namespace
