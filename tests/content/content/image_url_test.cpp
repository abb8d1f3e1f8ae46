/*
 * Checks the rule that an image address must pass before it is fetched: first a match against a
 * few allowed HTTPS prefixes, then a length limit and a ban on blanks.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/image_cache.hpp"

TEST(ImageUrl, Rule) {
    const std::string far = "not on Modrinth's or CurseForge's image servers over HTTPS";
    const std::string plain = "not a plain URL";
    const std::string base = "https://cdn.modrinth.com/";
    struct Case {
        std::string url;
        std::string reason;  // empty: accepted
    };
    // The prefix is matched letter by letter, so capitals in the host or a missing final slash
    // fail. On GitHub's raw server the owner's folder is part of the prefix. A whole address may
    // have 2048 characters: the base takes 25, so 2023 more pass and 2024 fail. U+00A0 and U+3000
    // are blanks outside ASCII and are refused like a space.
    const Case cases[] = {
        {base, ""},
        {base + "data/abc/icon.png", ""},
        {"https://media.forgecdn.net/avatars/1.png", ""},
        {"https://raw.githubusercontent.com/FabricMC/fabric-loader/master/icon.png", ""},
        {"https://raw.githubusercontent.com/Other/fabric-loader/icon.png", far},
        {"https://cdn.modrinth.com", far},
        {"http://cdn.modrinth.com/data/icon.png", far},
        {"https://CDN.modrinth.com/data/icon.png", far},
        {"", far},
        {base + std::string(2048 - base.size(), 'a'), ""},
        {base + std::string(2049 - base.size(), 'a'), plain},
        {base + "a b.png", plain},
        {base + "a\tb.png", plain},
        {base + "a\u00a0b.png", plain},
        {base + "a\u3000b.png", plain},
        {"http://x/" + std::string(3000, ' '), far},  // the prefix rule comes first
    };
    for (const auto& c : cases) {
        auto checked = content::check_image_url(c.url);
        if (c.reason.empty()) {
            EXPECT_TRUE(checked) << c.url;
        } else {
            ASSERT_FALSE(checked) << c.url;
            EXPECT_EQ(checked.error().message(), c.reason) << c.url.substr(0, 60);
        }
    }
}
