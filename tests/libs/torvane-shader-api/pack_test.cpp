/*
 * Checks reading a pack from disk, as a .tvshader zip or as a folder, through real files in a
 * temporary directory. Most tests build entries or a folder tree, let error_of turn the result of
 * read_shader_pack into one string, and compare it with the exact message or "ok". Size limits are
 * tried at the last accepted byte and one past it. The tests also cover is_shader_pack, which
 * tells packs from other paths, and read_shader_manifest, which needs no other file of the pack.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-shader-api/torvane-shader-api.hpp"

namespace {

namespace fs = std::filesystem;
using support::ZipEntry;
using torvane_shader_api::read_shader_pack;

constexpr std::uint64_t MiB = 1024 * 1024;

// extra lands after the [sky] table, so it must open with a table header of its own or its keys
// would belong to sky. The size tests below count on the exact length of this text.
std::string manifest(std::string_view extra = "") {
    return fmt::format(
        "schema = 1\nid = 'good'\nname = 'Good'\nversion = '1'\napi = '0.2'\n[sky]\nfile = 'shaders/sky.wgsl'\n{}", extra);
}

void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // test reads them. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string error_of(const fs::path& pack) {
    auto got = read_shader_pack(pack);
    return got ? "ok" : got.error().message();
}

// Store-only entries keep the test quick; the reader does not care.
ZipEntry stored(std::string name, std::string data) {
    ZipEntry e{std::move(name), std::move(data)};
    e.deflate = false;
    return e;
}

// For names in the old zip encoding: byte 0x82 is é in code page 437, which is C3 A9 in UTF-8.
ZipEntry cp437(std::string name) {
    ZipEntry e = stored(std::move(name), "");
    e.utf8_flag = false;
    return e;
}

fs::path archive(const support::TempDir& dir, const std::vector<ZipEntry>& entries) {
    // The path is the same on every call for one dir, so a new archive replaces the last one and
    // must be read before the next is made.
    auto path = dir / "pack.tvshader";
    write(path, support::write_zip(entries));
    return path;
}

// `zeros` zero bytes as one fixed-Huffman deflate block: a literal, then
// copies of 258 from one back, so a huge output costs 13 bits per 258 bytes.
std::string deflated_zeros(std::uint64_t zeros) {
    std::string out;
    std::uint64_t bits = 0;
    int count = 0;
    // Bits wait in the low end of bits until a byte is full. At most 7 are left over between
    // calls, so adding 13 more cannot overflow.
    auto put = [&](std::uint64_t value, int n) {  // LSB first
        bits |= value << count;
        count += n;
        while (count >= 8) {
            out += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    // Since put sends the low bit first, a code has to be turned round beforehand: 0xC5 (11000101)
    // becomes 0xA3 (10100011).
    auto reversed = [](std::uint32_t code, int n) {  // Huffman codes go MSB first
        std::uint32_t r = 0;
        for (int i = 0; i < n; ++i) r |= ((code >> i) & 1u) << (n - 1 - i);
        return r;
    };
    put(0b011, 3);                  // final block, fixed Huffman
    // The copies reach one byte back, so one real byte must come before them.
    put(reversed(0x30, 8), 8);      // literal 0
    const std::uint64_t copy = reversed(0xC5, 8) | (std::uint64_t{reversed(0, 5)} << 8);  // length 258, distance 1
    // One byte comes from the literal and the rest in runs of 258: 1 GiB gives 4161790 copies.
    // zeros must be at least 1, as the subtraction is unsigned.
    std::uint64_t copies = (zeros - 1) / 258;
    // After one copy the stream is byte aligned (3 + 8 + 13 bits), and eight
    // copies are 13 whole bytes: the rest repeats that block.
    if (copies > 0) {
        put(copy, 13);
        --copies;
    }
    if (copies >= 8) {
        // Nothing is pending in bits here, so out.size() is exactly where the next copy begins and
        // the 13 bytes cut out below can be repeated as they are.
        std::size_t start = out.size();
        for (int i = 0; i < 8; ++i) put(copy, 13);
        const std::string block = out.substr(start);
        // Starts at 1 because the first block is already in out. With 4161789 copies left that
        // makes 520223 blocks, and the 5 copies over are put one by one.
        for (std::uint64_t i = 1; i < copies / 8; ++i) out += block;
        copies %= 8;
    }
    for (; copies > 0; --copies) put(copy, 13);
    put(0, 7);  // end of block
    // Pads the last partial byte with zero bits.
    if (count) out += static_cast<char>(bits & 0xFF);
    return out;
}

TEST(ShaderPackArchives, EntriesAreCountedAndCappedBeforeTheyAreKept) {
    support::TempDir dir;
    const std::string sky = "fn main() {}\n";
    auto base = [&] { return std::vector<ZipEntry>{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", sky)}; };

    auto with_folders = [&](int folders) {
        auto entries = base();
        for (int i = 0; i < folders; ++i) entries.push_back(stored(fmt::format("d{}/", i), ""));
        return entries;
    };
    // Folder entries count too: 510 of them and the two files of base make 512, the most allowed.
    EXPECT_EQ(error_of(archive(dir, with_folders(510))), "ok");
    EXPECT_EQ(error_of(archive(dir, with_folders(511))), "over 512 files in the package");

    // Exactly 8 MiB, then one byte more in the last entry, then an entry over its own cap.
    std::string textures;
    auto big = base();
    std::uint64_t used = manifest().size() + sky.size();
    // The images have to be declared, or they would be refused as files that do not belong in a
    // pack.
    for (int i = 0; i < 7; ++i) {
        textures += fmt::format("[[textures]]\nid = 't{}'\nfile = 't{}.png'\n", i, i);
    }
    big[0] = stored("torvane-shaders.toml", manifest(textures));
    // Counted from the manifest that now lists the textures, since it is longer than the plain
    // one.
    used = big[0].data.size() + sky.size();
    for (int i = 0; i < 7; ++i) big.push_back(stored(fmt::format("t{}.png", i), std::string(MiB, 'x')));
    // Fills what is left of the 8 MiB. That is 1 MiB less the manifest and the shader, so the
    // README stays under its own cap even with the extra byte below, and the total alone decides.
    big.push_back(stored("README.md", std::string(8 * MiB - used - 7 * MiB, 'r')));
    EXPECT_EQ(error_of(archive(dir, big)), "ok");
    big.back().data += "r";
    EXPECT_EQ(error_of(archive(dir, big)), "the pack is over 8 MiB");
    auto early = base();
    early.push_back(stored("icon.png", std::string(MiB + 1, 'i')));
    EXPECT_EQ(error_of(archive(dir, early)), "icon.png is over 1024 KiB");

    // An entry that claims 100 bytes and inflates to 1 GiB is stopped at the cap.
    auto bomb = base();
    ZipEntry lying{"README.md"};
    lying.deflated_body = deflated_zeros(1024 * MiB);
    // With so small a claim, the entry can be caught only by counting the bytes as they come out.
    lying.claimed_size = 100;
    bomb.push_back(lying);
    EXPECT_EQ(error_of(archive(dir, bomb)), "README.md is over 1024 KiB");
}

TEST(ShaderPackArchives, NamesAndContentAreJudgedInKeyOrder) {
    support::TempDir dir;
    // Declares a stage file and a texture besides the sky, so that either can be left out.
    const std::string two_sources = manifest("[material]\nfile = 'm.wgsl'\n[[textures]]\nid = 't'\nfile = 'tex/a.png'\n");
    struct Case {
        std::vector<ZipEntry> entries;
        std::string message;
    };
    // The first two cases sit on either side of 256 KiB (262144 bytes). Extra.txt is reported
    // before shaders/other.wgsl although it is stored later, because 'E' sorts before 's'. With
    // both declared files absent the texture is named first, and the stage file once the texture
    // is there. The length 18 is the 16 characters of the path, the NUL and the x.
    const Case cases[] = {
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", std::string(262144, ' '))}, "ok"},
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", std::string(262145, ' '))},
         "shaders/sky.wgsl is over 256 KiB"},
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", ""), stored("../x.wgsl", "")},
         "\"../x.wgsl\" is not a plain path"},
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", ""), stored("/x.wgsl", "")},
         "\"/x.wgsl\" is not a plain path"},
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", ""), stored("shaders\\sky.wgsl", "")},
         "\"shaders\\\\sky.wgsl\" is not a plain path"},
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/", ""), stored("odd\\", ""),
          stored("shaders/sky.wgsl", "")},
         "ok"},
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", ""), stored("shaders/other.wgsl", ""),
          stored("Extra.txt", "")},
         "Extra.txt: a pack holds only torvane-shaders.toml, .wgsl files, its [[textures]] and README.md, LICENSE, "
         "LICENSE.md, LICENSE.txt, icon.png"},
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", ""), stored("shaders/other.wgsl", "")},
         "shaders/other.wgsl is not used by any stage or in shared"},
        // Only the root's own names count; a texture may take any plain path.
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", ""), stored("docs/LICENSE", "")},
         "docs/LICENSE: a pack holds only torvane-shaders.toml, .wgsl files, its [[textures]] and README.md, LICENSE, "
         "LICENSE.md, LICENSE.txt, icon.png"},
        {{stored("torvane-shaders.toml", manifest("[[textures]]\nid = 't'\nfile = 'docs/LICENSE'\n")),
          stored("shaders/sky.wgsl", ""), stored("docs/LICENSE", "")},
         "torvane-shaders.toml: \"docs/LICENSE\" is not a plain path to a .png file"},
        // What a folder walk skips, an archive holds: hidden names are refused there.
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", ""), stored(".git/config", "")},
         "\".git/config\" is not a plain path"},
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", "\xff")}, "shaders/sky.wgsl: not UTF-8"},
        {{stored("torvane-shaders.toml", two_sources), stored("shaders/sky.wgsl", "")},
         "tex/a.png: named in torvane-shaders.toml but missing"},
        {{stored("torvane-shaders.toml", two_sources), stored("shaders/sky.wgsl", ""), stored("tex/a.png", "")},
         "m.wgsl: named in torvane-shaders.toml but missing"},
        {{stored("torvane-shaders.toml", manifest()), stored("torvane-shaders.toml", manifest())},
         "torvane-shaders.toml is in the package twice"},
        // A name that is not UTF-8 is read as code page 437.
        {{stored("torvane-shaders.toml", manifest()), stored("shaders/sky.wgsl", ""), cp437("caf\x82.txt")},
         "\"caf\xC3\xA9.txt\" is not a plain path"},
        // A NUL byte in a stored name is part of the name, never its end.
        {{stored("torvane-shaders.toml", manifest()), stored(std::string("shaders/sky.wgsl\0x", 18), ""),
          stored("shaders/sky.wgsl", "")},
         "\"shaders/sky.wgsl\\0x\" is not a plain path"},
        {{stored("shaders/sky.wgsl", "")}, "torvane-shaders.toml: missing at the pack's root"},
        {{stored("torvane-shaders.toml", "\xfe")}, "torvane-shaders.toml: not UTF-8"},
        {{stored("torvane-shaders.toml", "schema = 2\nid = 'x'\nname = 'X'\nversion = '1'\napi = '0.1'\n")},
         "torvane-shaders.toml: schema 2; this Torvane reads 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(archive(dir, c.entries)), c.message) << c.message;

    // Written again because the loop left its last case in pack.tvshader.
    auto pack = read_shader_pack(archive(dir, cases[0].entries));
    ASSERT_TRUE(pack) << pack.error().message();
    EXPECT_EQ(pack->manifest.id, "good");
    // The manifest is kept among the files, next to the one shader.
    EXPECT_EQ(pack->files.size(), 2u);

    auto empty = dir / "x.tvshader";
    write(empty, "");
    // An empty file with the right extension still counts as a pack, so the player gets the
    // reader's error and not silence. Just the start of that error is compared, leaving the reason
    // after it open.
    EXPECT_TRUE(torvane_shader_api::is_shader_pack(empty));
    EXPECT_TRUE(error_of(empty).starts_with(base::display(empty) + ": not a .tvshader (zip): ")) << error_of(empty);
}

TEST(ShaderPackFolders, FilesAreReadUnderTheirLimitsAndNothingIsFollowed) {
    support::TempDir dir;
    const auto pack = dir / "pack";
    write(pack / "torvane-shaders.toml", manifest());
    write(pack / "shaders/sky.wgsl", "fn main() {}\n");
    // Hidden names are passed over in a folder, while an archive that holds one is refused.
    write(pack / ".git/HEAD", "ignored");
    write(pack / ".DS_Store", "ignored");
    EXPECT_EQ(error_of(pack), "ok");

    // The pack's own path may be a link.
    fs::create_directory_symlink(pack, dir / "linked");
    EXPECT_EQ(error_of(dir / "linked"), "ok");

    struct Case {
        std::string name;
        // Spoils a fresh copy of the good pack in one way.
        std::function<void(const fs::path&)> add;
        std::string message;
    };
    // The loop points at its own ancestor, so following it would never end. Opening a fifo plainly
    // would wait for a writer and hang the test. icon.png meets two limits: one byte over 8 MiB is
    // reported against that figure, and one byte over 1 MiB against the 1024 KiB cap.
    const Case cases[] = {
        {"loop", [](const fs::path& p) { fs::create_directory_symlink(p, p / "shaders/loop"); },
         "shaders/loop: a link; a pack holds only files and folders"},
        {"outside", [&](const fs::path& p) { fs::create_symlink(dir / "secret.txt", p / "README.md"); },
         "README.md: a link; a pack holds only files and folders"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo((p / "LICENSE").c_str(), 0600), 0); },
         "LICENSE: not a regular file"},
        {"big", [](const fs::path& p) { write(p / "icon.png", std::string(8 * MiB + 1, 'i')); }, "icon.png is over 8 MiB"},
        {"sum", [](const fs::path& p) {
             // Either file fits in 8 MiB, but the two make 10. The total is reported although
             // neither path is one a pack may hold.
             write(p / "a/LICENSE", std::string(5 * MiB, 'a'));
             write(p / "b/LICENSE", std::string(5 * MiB, 'b'));
         },
         "the pack is over 8 MiB"},
        {"build", [](const fs::path& p) { write(p / "icon.png", std::string(MiB + 1, 'i')); }, "icon.png is over 1024 KiB"},
    };
    // The target exists before the "outside" link is made, so the refusal is about the link and
    // not about a missing file.
    write(dir / "secret.txt", "the player's own");
    for (const auto& c : cases) {
        // The case name is also the folder name, so it must differ from the others and from "pack"
        // and "linked".
        const auto copy = dir / c.name;
        fs::copy(pack, copy, fs::copy_options::recursive);
        c.add(copy);
        EXPECT_EQ(error_of(copy), c.message) << c.name;
    }

    EXPECT_FALSE(torvane_shader_api::is_shader_pack(pack / "shaders"));  // a folder without a manifest
    // The extension is matched with its case.
    write(dir / "pack.TVSHADER", "");
    EXPECT_FALSE(torvane_shader_api::is_shader_pack(dir / "pack.TVSHADER"));
    EXPECT_TRUE(torvane_shader_api::is_shader_pack(pack));
}

TEST(ShaderPackManifests, OnlyTheManifestIsReadAndItsSizeIsCapped) {
    support::TempDir dir;
    const auto folder = dir / "folder";
    write(folder / "torvane-shaders.toml", manifest());
    auto m = torvane_shader_api::read_shader_manifest(folder);  // its shader file is missing: not looked at
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_EQ(m->id, "good");

    // Comes to MiB + 1 bytes: the manifest, the '#' and the filler. The '#' makes the filler a
    // TOML comment, so the size is all that is wrong.
    write(folder / "torvane-shaders.toml", manifest() + "#" + std::string(MiB - manifest().size(), 'x'));
    m = torvane_shader_api::read_shader_manifest(folder);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message(), "shader manifest is too large");

    auto zipped = archive(dir, {stored("torvane-shaders.toml", manifest())});
    m = torvane_shader_api::read_shader_manifest(zipped);
    ASSERT_TRUE(m) << m.error().message();
    // Replaces the archive behind zipped, which has been read by now.
    auto none = archive(dir, {stored("README.md", "")});
    m = torvane_shader_api::read_shader_manifest(none);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message(), "No such file");

    // The extension fits, but the type of the file is what counts; both calls must return without
    // waiting for a writer.
    ASSERT_EQ(::mkfifo((dir / "fifo.tvshader").c_str(), 0600), 0);
    EXPECT_FALSE(torvane_shader_api::is_shader_pack(dir / "fifo.tvshader"));
    m = torvane_shader_api::read_shader_manifest(dir / "fifo.tvshader");
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().message(), "not a regular file");
}

}  // namespace
