// Class files compiled by the JDK for a test jar: sources built against stubs
// of the game that stay out of the jar, as a mod is built against the game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "support/process.hpp"
#include "support/zip_writer.hpp"

namespace java_classes {

// Each key is a path that must match the package and public class in its text, as javac requires
// of public classes. The map is built on the first call and shared afterwards, so callers get a
// reference that stays valid until the program ends.
inline const std::map<std::string, std::string>& game_stubs() {
    static const std::map<std::string, std::string> stubs = {
        {"net/minecraft/world/level/block/Block.java",
         "package net.minecraft.world.level.block; public class Block { public Object use(Object s) { return s; } }"},
        {"net/minecraft/world/item/Item.java",
         "package net.minecraft.world.item; public class Item { public boolean isFoil() { return false; } }"},
        {"org/spongepowered/asm/mixin/Mixin.java",
         "package org.spongepowered.asm.mixin; public @interface Mixin { Class<?>[] value(); }"},
        {"net/neoforged/neoforge/event/tick/PlayerTickEvent.java",
         "package net.neoforged.neoforge.event.tick; public class PlayerTickEvent { public static class Post {} }"},
    };
    return stubs;
}

// Writes each text below root and returns the full paths, in the map's key order, ready to be
// passed to javac.
inline std::vector<std::string> write_sources(const std::filesystem::path& root,
                                              const std::map<std::string, std::string>& files) {
    std::vector<std::string> paths;
    for (const auto& [path, text] : files) {
        // An output stream does not create directories, so the package folders have to exist
        // first.
        std::filesystem::create_directories((root / path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the compiler starts.
        std::ofstream(root / path) << text;
        paths.push_back((root / path).string());
    }
    return paths;
}

// The jar entries ("ruby/RubyBlock.class" and so on) of the compiled sources.
inline std::vector<support::ZipEntry> compile(const std::filesystem::path& dir,
                                              const std::map<std::string, std::string>& sources) {
    namespace fs = std::filesystem;
    std::vector<std::string> args = {"-d", (dir / "stub-classes").string()};
    for (auto& p : write_sources(dir / "stubs", game_stubs())) args.push_back(p);
    // The stubs are compiled first because the sources below need their classes on the class path.
    auto stubs = support::run_program("javac", args);
    EXPECT_EQ(stubs.exit_code, 0) << stubs.err;
    // The output goes to a separate directory. Only that one is walked below, which keeps the stub
    // classes out of the entries.
    args = {"-cp", (dir / "stub-classes").string(), "-d", (dir / "classes").string()};
    for (auto& p : write_sources(dir / "src", sources)) args.push_back(p);
    auto built = support::run_program("javac", args);
    EXPECT_EQ(built.exit_code, 0) << built.err;
    std::vector<support::ZipEntry> entries;
    // Nested classes get class files of their own, so there can be more entries than sources. The
    // order of the walk is unspecified.
    for (const auto& file : fs::recursive_directory_iterator(dir / "classes")) {
        if (!file.is_regular_file()) continue;
        // The generic form uses forward slashes on every platform, as zip entry names do.
        entries.push_back({fs::relative(file.path(), dir / "classes").generic_string(), *platform::read_bytes(file.path())});
    }
    return entries;
}

}  // namespace java_classes
