// The game's own shader packs through the built launcher's `packs` command:
// listed by their manifest's name, picked by "torvane:{id}" only when the
// whole manifest passes its checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "process.hpp"
#include "support/fake_mojang.hpp"

namespace {

namespace fs = std::filesystem;

// Opening a file for writing doesn't create its folders, so they are made first. The stream is a
// temporary that closes at the end of the statement, so the bytes are on disk before the launcher
// is started.
void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Ends inside the [sky] table, so a top-level key has to go in front of this text; added after it,
// the key would belong to sky. The values stand in single quotes, which TOML takes literally, so
// an id or name must not contain one.
std::string manifest(std::string_view id, std::string_view name, std::string_view api) {
    return "schema = 1\nid = '" + std::string(id) + "'\nname = '" + std::string(name) + "'\nversion = '1.0'\napi = '" +
           std::string(api) + "'\n[sky]\nfile = 'shaders/sky.wgsl'\n";
}

// The archive also holds the shader file the manifest points to, so the packs of the first test
// differ only in id, name and api.
std::string pack(std::string_view id, std::string_view name, std::string_view api) {
    return support::make_zip({{"torvane-shaders.toml", manifest(id, name, api)}, {"shaders/sky.wgsl", "fn sky() {}\n"}});
}

// Every file under `root` with its bytes.
std::map<std::string, std::string> tree(const fs::path& root) {
    // Folders are listed too, with a fixed text in place of bytes, so even a new empty folder
    // makes two snapshots differ.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[fs::relative(e.path(), root).string()] = e.is_regular_file() ? read(e.path()) : "<folder>";
    return out;
}

TEST(ShaderPacksCommand, PicksAPackByItsIdOnlyWhenItsManifestPasses) {
    cli_test::TempDir dir;
    const std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                                 {"TORVANE_HOME", (dir / "game").string()},
                                                 {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                                 {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    // Expects every command to succeed, also for the pack whose manifest fails its checks: that
    // changes what is saved, not the exit code. Only standard output is returned.
    auto run = [&](std::vector<std::string> args) {
        auto r = cli_test::run_program(cli_test::launcher_path(), args, env);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r.out;
    };
    const fs::path game = dir / "game";
    const fs::path packs = game / "shaderpacks";
    // Versions 0.2 and 0.1 of the api are listed next to 0.3, the one that doesn't pass below. The
    // upper-case extension of the third file must still count as a shader pack.
    put(packs / "good.tvshader", pack("good", "Good Light", "0.2"));
    put(packs / "bad.tvshader", pack("bad", "Bad Future", "0.3"));
    put(packs / "Old.TVSHADER", pack("old", "Old Caps", "0.1"));

    // Taken before the first run, so that anything the listing creates in the game folder shows up
    // as a difference.
    const auto before = tree(game);
    EXPECT_EQ(run({"packs"}), "resourcepacks:\n    none\nshaderpacks:\n  off Bad Future (bad.tvshader)\n"
                              "  off Good Light (good.tvshader)\n  off Old Caps (Old.TVSHADER)\n");
    EXPECT_EQ(tree(game), before);  // listing reads, never writes

    EXPECT_EQ(run({"packs", "on", "good.tvshader", "--kind", "shader"}), "Good Light is on.\n");
    EXPECT_EQ(read(game / "torvane-graphics.txt"), "pickedShaderPack:torvane:good\n");
    EXPECT_EQ(run({"packs", "on", "bad.tvshader", "--kind", "shader"}), "Bad Future is on.\n");
    // The pack is turned on all the same, but saved under its file name and without the "torvane:"
    // prefix. The whole file is compared, so the earlier choice must be gone and not just followed
    // by a second line.
    EXPECT_EQ(read(game / "torvane-graphics.txt"), "pickedShaderPack:bad.tvshader\n");
}

// What the manifest never reads cannot refuse it: an overflowing number past a
// record's last element leaves the pack picked by its id; the same number where
// a field reads it does not.
TEST(ShaderPacksCommand, ANumberBeyondRangeRefusesThePackOnlyWhereItIsRead) {
    cli_test::TempDir dir;
    const std::map<std::string, std::string> env{{"HOME", dir.path().string()},
                                                 {"TORVANE_HOME", (dir / "game").string()},
                                                 {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                                 {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    const fs::path game = dir / "game";
    // Writes a pack, turns it on and returns the saved choice. Each call uses a new id, so earlier
    // packs stay in the folder but none is overwritten.
    auto picked = [&](std::string_view id, std::string_view frame) {
        const std::string file = std::string(id) + ".tvshader";
        // The frame line goes before the manifest so that it is a top-level key and not part of
        // [sky].
        put(game / "shaderpacks" / file,
            support::make_zip({{"torvane-shaders.toml", "frame = " + std::string(frame) + "\n" + manifest(id, "P", "0.2")},
                               {"shaders/sky.wgsl", "fn sky() {}\n"}}));
        auto r = cli_test::run_program(cli_test::launcher_path(), {"packs", "on", file, "--kind", "shader"}, env);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out, "P is on.\n") << frame;
        return read(game / "torvane-graphics.txt");
    };
    // The largest double is about 1.8e308, so 1e400 is out of range, but it stands second in the
    // list, after the element that is read.
    EXPECT_EQ(picked("unread", "['gamma', 1e400]"), "pickedShaderPack:torvane:unread\n");
    // The same for a whole number: 40 digits, where a signed 64-bit integer holds 19 at most.
    EXPECT_EQ(picked("wide", "['gamma', 1234567890123456789012345678901234567890]"), "pickedShaderPack:torvane:wide\n");
    // Now the number is the first element, which is read, so the manifest fails and the choice
    // falls back to the file name.
    EXPECT_EQ(picked("read", "[1e400]"), "pickedShaderPack:read.tvshader\n");
}

}  // namespace
