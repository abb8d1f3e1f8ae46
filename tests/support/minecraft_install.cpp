/*
 * Builds a small synthetic Minecraft release from Java sources and writes it out in the folder
 * layouts of several launchers. make_install takes compiled jars from a cache on disk, wraps the
 * server's in a bundler jar, and then writes the JSON documents that describe them. Its order
 * matters, because each document embeds hashes and sizes of bytes that must be final by then. The
 * result is made once per process and shared, and the lay_out methods write its stored bytes
 * through put_file. A JDK is needed just when the cache has no matching jars.
 */
#include "support/minecraft_install.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "platform/process.hpp"
#include "support/fake_github.hpp"
#include "support/fake_mojang.hpp"
#include "support/png.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"

namespace support {
namespace {

namespace fs = std::filesystem;

// The Java tools are called by full path below this folder, so PATH and JAVA_HOME have no say in
// which JDK is used. Every target other than arm64 takes the amd64 path.
const fs::path jdk =
#if defined(__aarch64__)
    "/usr/lib/jvm/java-17-openjdk-arm64";
#else
    "/usr/lib/jvm/java-17-openjdk-amd64";
#endif

// The Java sources of both jars; Level is in both, as the real game's shared classes are.
const std::map<std::string, std::string> java_sources = {
    {"net/minecraft/client/Main.java", R"(package net.minecraft.client;
public class Main {
    public static void main(String[] args) {
        Runnable tick = new Runnable() { public void run() { System.out.println("tick"); } };
        tick.run();
    }
    static int version() { return net.minecraft.SharedConstants.WORLD_VERSION; }
}
)"},
    {"net/minecraft/SharedConstants.java", R"(package net.minecraft;
public final class SharedConstants {
    public static final int WORLD_VERSION = 4189;
    public static final long SEED = 1234567890123L;
    public static final String NAME = "1.21.4";
    private SharedConstants() {}
}
)"},
    {"net/minecraft/world/level/Level.java", R"(package net.minecraft.world.level;
public class Level {
    private final String name;
    public Level(String name) { this.name = name; }
    public String name() { return name; }
    public int height() { return 384; }
    class Chunk { int x; }
}
)"},
    {"net/minecraft/server/Main.java", R"(package net.minecraft.server;
public class Main {
    public static void main(String[] args) { System.out.println(new net.minecraft.world.level.Level("overworld").name()); }
}
)"},
    // Vanilla's data generator in reports mode: what the preparer reads of it.
    {"net/minecraft/data/Main.java", R"(package net.minecraft.data;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
public class Main {
    static void write(Path path, String text) throws Exception {
        Files.createDirectories(path.getParent());
        Files.write(path, text.getBytes(StandardCharsets.UTF_8));
    }
    public static void main(String[] args) throws Exception {
        if (args.length != 3 || !args[0].equals("--reports") || !args[1].equals("--output")) throw new IllegalArgumentException("usage");
        Path reports = Paths.get(args[2], "reports");
        write(reports.resolve("registries.json"), "{\"minecraft:block\": {\"entries\": {\"minecraft:stone\": {\"protocol_id\": 1}}}}\n");
        write(reports.resolve("commands.json"), "{\"type\": \"root\", \"children\": {}}\n");
        write(reports.resolve("minecraft/components/item/stone.json"), "{\"components\": {\"minecraft:max_stack_size\": 64}}\n");
        write(reports.resolve("minecraft/components/item/dirt.json"), "{\"components\": {\"minecraft:max_stack_size\": 64, \"minecraft:lore\": []}}\n");
        String height = Integer.toString(new net.minecraft.world.level.Level("overworld").height());
        write(reports.resolve("biome_parameters/minecraft/overworld.json"), "{\"height\": " + height + "}\n");
        write(reports.resolve("biome_parameters/minecraft/nether.json"), "{\"height\": 128}\n");
        System.out.println("Data generator wrote its reports");
    }
}
)"},
};

// The server jar's own start: runs the game class named by -DbundlerMainClass
// from the game jar and libraries it carries, unpacked beside the working folder.
const char* const bundler_source = R"(package net.minecraft.bundler;
import java.io.InputStream;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.List;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
public class Main {
    public static void main(String[] args) throws Exception {
        String target = System.getProperty("bundlerMainClass");
        Path self = Paths.get(Main.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        List<URL> urls = new ArrayList<>();
        try (JarFile jar = new JarFile(self.toFile())) {
            for (Enumeration<JarEntry> e = jar.entries(); e.hasMoreElements();) {
                JarEntry entry = e.nextElement();
                String name = entry.getName();
                if (entry.isDirectory() || !name.endsWith(".jar")) continue;
                if (!name.startsWith("META-INF/versions/") && !name.startsWith("META-INF/libraries/")) continue;
                Path out = Paths.get(name.substring("META-INF/".length()));
                Files.createDirectories(out.toAbsolutePath().getParent());
                try (InputStream in = jar.getInputStream(entry)) { Files.copy(in, out, StandardCopyOption.REPLACE_EXISTING); }
                urls.add(out.toUri().toURL());
            }
        }
        URLClassLoader loader = new URLClassLoader(urls.toArray(new URL[0]), Main.class.getClassLoader().getParent());
        Class.forName(target, true, loader).getMethod("main", String[].class).invoke(null, (Object) args);
    }
}
)";

// The 19 world-generation folders the preparer compares between the two jars.
const char* worldgen_folders[] = {
    "worldgen/noise", "worldgen/density_function", "worldgen/material_rule", "worldgen/material_condition",
    "worldgen/noise_settings", "worldgen/carver", "worldgen/biome", "worldgen/world_preset", "worldgen/feature",
    "worldgen/placed_feature", "worldgen/block_state_provider", "tags/worldgen/biome", "tags/worldgen/feature",
    "tags/block", "tags/fluid", "worldgen/processor_list", "worldgen/template_pool", "worldgen/structure",
    "worldgen/structure_set",
};

constexpr char png_header[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";
// The header contains zero bytes, so its length comes from sizeof, less the zero that ends the
// literal. A string made from the pointer alone would stop at the first zero.
const std::string png_bytes(png_header, sizeof png_header - 1);

// Data files both jars carry.
std::map<std::string, std::string> shared_data() {
    std::map<std::string, std::string> files;
    // Each file names its own folder, so no two have the same bytes:
    // data/minecraft/worldgen/noise/example.json holds {"folder": "worldgen/noise"}. Both jars get
    // these files from here, which keeps them equal on the two sides.
    for (const char* folder : worldgen_folders)
        files[fmt::format("data/minecraft/{}/example.json", folder)] = fmt::format("{{\"folder\": \"{}\"}}\n", folder);
    // Lies one level deeper than the example.json in tags/block, so the data also has a file in a
    // subfolder of a listed folder.
    files["data/minecraft/tags/block/mineable/axe.json"] = "{\"values\": [\"minecraft:oak_log\"]}\n";
    return files;
}

std::map<std::string, std::string> client_data() {
    auto files = shared_data();
    // The number repeats WORLD_VERSION in the SharedConstants source above; change the two
    // together.
    files["version.json"] = "{\"world_version\": 4189}";
    files["assets/minecraft/lang/en_us.json"] = "{\"block.minecraft.stone\": \"Stone\"}";
    files["assets/minecraft/textures/block/stone.png"] = png_bytes;
    files["pack.png"] = png_bytes;
    return files;
}

std::map<std::string, std::string> server_data() {
    auto files = shared_data();
    // The explicit length keeps the three zero bytes, which a plain literal would lose.
    files["data/minecraft/structure/village/house.nbt"] = std::string("\x0a\0\0\0", 4);
    return files;
}

void run_checked(const fs::path& program, const std::vector<std::string>& args) {
    auto ran = run_program(program.native(), args);
    // Both output streams go into the message, so whatever the tool printed is in the test's
    // failure.
    if (ran.exit_code != 0) throw std::runtime_error(program.filename().string() + ": " + ran.err + ran.out);
}

// Copies the compiled classes whose paths start with one of `prefixes`, and the data, into `stage`.
void stage_jar(const fs::path& classes, const fs::path& stage, const std::vector<std::string>& prefixes,
               const std::map<std::string, std::string>& data) {
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        if (!entry.is_regular_file()) continue;
        // Relative to the classes root and with forward slashes, the form the prefixes have.
        // "net/minecraft/world/level/Level$Chunk.class" matches "net/minecraft/world/", so nested
        // classes come along with their outer class.
        const auto relative = fs::relative(entry.path(), classes).generic_string();
        for (const auto& prefix : prefixes) {
            if (!relative.starts_with(prefix)) continue;
            fs::create_directories((stage / relative).parent_path());
            fs::copy_file(entry.path(), stage / relative);
            // One copy is enough: copy_file throws when the target exists, so a class matching two
            // prefixes must not be copied again.
            break;
        }
    }
    // Data is written through put_file, which replaces what is there, so a data file would win
    // over a class of the same path.
    for (const auto& [name, bytes] : data) put_file(stage / name, bytes);
}

// Compiles the sources and packs the two jars into `folder`.
void build_jars(const fs::path& folder) {
    for (const auto& [name, text] : java_sources) put_file(folder / "src" / name, text);
    std::vector<std::string> args = {"--release", "17", "-d", (folder / "classes").native()};
    // All sources go to one javac run because they refer to each other: the client's Main uses
    // SharedConstants, and the data generator uses Level.
    for (const auto& [name, text] : java_sources) args.push_back((folder / "src" / name).native());
    run_checked(jdk / "bin/javac", args);
    // The prefix for SharedConstants has no slash at its end because it stands for a class, not a
    // package. The client alone gets that class, the server alone gets the data generator, and the
    // world package goes to both.
    stage_jar(folder / "classes", folder / "client", {"net/minecraft/client/", "net/minecraft/world/", "net/minecraft/SharedConstants"},
              client_data());
    stage_jar(folder / "classes", folder / "server", {"net/minecraft/server/", "net/minecraft/world/", "net/minecraft/data/"},
              server_data());
    // The bundler is compiled into a folder of its own, so its class stays out of the game jars.
    // cached_jars reads it from there, and make_install packs it into the outer server jar.
    put_file(folder / "bundler-src/net/minecraft/bundler/Main.java", bundler_source);
    run_checked(jdk / "bin/javac", {"--release", "17", "-d", (folder / "bundler").native(),
                                    (folder / "bundler-src/net/minecraft/bundler/Main.java").native()});
    run_checked(jdk / "bin/jar", {"--create", "--file", (folder / "client.jar").native(), "-C", (folder / "client").native(), "."});
    // Written last, and the file whose presence tells cached_jars that a folder is complete.
    run_checked(jdk / "bin/jar", {"--create", "--file", (folder / "server.jar").native(), "-C", (folder / "server").native(), "."});
}

// The two jars, built once per build tree: a folder named after what goes
// into them, built by one test while those started with it wait on a lock,
// and published by a rename so that a build cut short is never taken.
std::tuple<std::string, std::string, std::string> cached_jars() {
    // Everything that goes into the jars is appended to this text, so a changed source or data
    // file leads to a new folder and old jars are not reused. The steps of build_jars are not part
    // of it: after changing those, such as the javac arguments, change this first string as well.
    std::string recipe = "minecraft-install-2";
    recipe += bundler_source;
    for (const auto& [name, text] : java_sources) recipe += name + text;
    // The letters "c" and "s" keep a file that moves from one jar to the other from leaving the
    // recipe the same.
    for (const auto& [name, bytes] : client_data()) recipe += "c" + name + bytes;
    for (const auto& [name, bytes] : server_data()) recipe += "s" + name + bytes;
    const char* binary_dir = std::getenv("TORVANE_TEST_BINARY_DIR");
    // Without the variable the cache goes below the system's temporary folder, so the jars are
    // still shared between runs there.
    const fs::path root = fs::path(binary_dir ? binary_dir : fs::temp_directory_path().native()) / "test-fixtures";
    // The first 16 hex digits, 64 bits of the hash, keep the name short.
    const fs::path folder = root / ("minecraft-" + sha256_hex(recipe).substr(0, 16));
    fs::create_directories(root);
    // The lock file lies beside the folder, not in it, because the folder itself is removed and
    // renamed into place. `lock` lives until the function returns, so the jars are also read under
    // it.
    auto lock = platform::open_locked_waiting(folder.string() + ".lock", platform::LockMode::Exclusive);
    if (!lock) throw std::runtime_error(lock.error().message());
    // Looked up after the lock is held: a process that waited for another's build finds the
    // finished folder here and skips its own.
    if (!fs::exists(folder / "server.jar")) {
        // Built under the same root as the final folder, so that the rename stays within one file
        // system. The process id keeps it apart from builds of other processes.
        const fs::path building = root / fmt::format(".building-{}", platform::own_pid());
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(building);
        build_jars(building);
        std::error_code error;
        fs::remove_all(folder, error);  // what a killed build left
        // A folder cannot be renamed onto one that still has files in it, which is why the old one
        // is removed first. Its removal may fail silently, but then this step reports the error.
        fs::rename(building, folder, error);
        if (error) throw std::runtime_error("cannot publish the synthetic jars: " + error.message());
    }
    return {*platform::read_bytes(folder / "client.jar", 1 << 30), *platform::read_bytes(folder / "server.jar", 1 << 30),
            *platform::read_bytes(folder / "bundler/net/minecraft/bundler/Main.class", 1 << 30)};
}

std::string artifact(const InstallLibrary& library, bool with_path = true) {
    // In the format string "{{{}" is a literal brace followed by a field, which holds the path
    // member or nothing. Hash and size are taken from the bytes themselves, so they match the file
    // that put_libraries writes.
    return fmt::format(R"({{{}"sha1": "{}", "size": {}, "url": "https://libraries.minecraft.net/{}"}})",
                       with_path ? fmt::format("\"path\": \"{}\", ", library.path) : "", sha1_hex(library.bytes),
                       library.bytes.size(), library.path);
}

std::string library_jar(const std::string& name) {
    // The name is part of the content, so different libraries have different hashes, while the
    // same name gives the same bytes each time. That makes brigadier identical in the client's and
    // the server's lists.
    return write_zip({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n"}, {"library.txt", "library " + name}});
}

// Mojang's asset index lists objects by key, sorted, each with its SHA-1 and size.
std::vector<InstallAsset> make_assets() {
    const std::string background = "minecraft/textures/gui/title/background/";
    std::vector<InstallAsset> assets;
    // One colour per side of the cube, so the six pictures are six objects.
    using Pixel = std::uint32_t (*)(std::uint32_t, std::uint32_t);
    // Lambdas without captures convert to plain function pointers. Each ignores the pixel's
    // position, so every picture is one flat colour.
    const Pixel sides[] = {
        [](std::uint32_t, std::uint32_t) { return 0x4060A0FFu; }, [](std::uint32_t, std::uint32_t) { return 0x5070B0FFu; },
        [](std::uint32_t, std::uint32_t) { return 0x6080C0FFu; }, [](std::uint32_t, std::uint32_t) { return 0x7090D0FFu; },
        [](std::uint32_t, std::uint32_t) { return 0x80A0E0FFu; }, [](std::uint32_t, std::uint32_t) { return 0x90B0F0FFu; },
    };
    // The qualified name is needed: plain png_bytes is the constant string in the unnamed
    // namespace above, not the function that draws a picture.
    for (int i = 0; i < 6; ++i)
        assets.push_back({fmt::format("{}panorama_{}.png", background, i), support::png_bytes(16, 16, sides[i])});
    assets.push_back({background + "panorama_overlay.png", support::png_bytes(16, 8)});
    assets.push_back({"minecraft/font/include/unifont.json", "{\"providers\": [{\"type\": \"unihex\"}]}"});
    assets.push_back({"minecraft/font/unifont.zip", write_zip({{"unifont.hex", "0041:0000000018242442427E424242420000\n"}})});
    assets.push_back({"minecraft/lang/de_de.json", "{\"block.minecraft.stone\": \"Stein\"}"});
    assets.push_back({"minecraft/lang/fr_fr.json", "{\"block.minecraft.stone\": \"Roche\"}"});
    assets.push_back({"minecraft/lang/ja_jp.json", "{\"block.minecraft.stone\": \"\\u77f3\"}"});
    assets.push_back({"minecraft/resourcepacks/high_contrast.zip", write_zip({{"pack.mcmeta", "{\"pack\": {\"pack_format\": 46}}"}})});
    assets.push_back({"minecraft/resourcepacks/programmer_art.zip", write_zip({{"pack.mcmeta", "{\"pack\": {\"pack_format\": 46, \"description\": \"art\"}}"}})});
    assets.push_back({"minecraft/sounds.json", "{\"ambient.cave\": {\"sounds\": [\"ambient/cave/cave1\"]}}"});
    for (int i = 1; i <= 11; ++i)
        assets.push_back({fmt::format("minecraft/sounds/ambient/cave/cave{}.ogg", i),
                          // cave11 is the same recording as cave1: one object serves both keys.
                          fmt::format("OggS sound {}", i == 11 ? 1 : i)});
    assets.push_back({"pack.mcmeta", "{\"language\": {}, \"pack\": {\"pack_format\": 46}}"});
    // asset_index_of writes the assets in the order it gets them, so the order is settled here. It
    // compares bytes: cave1.ogg, cave10.ogg, cave11.ogg and then cave2.ogg.
    std::sort(assets.begin(), assets.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return assets;
}

std::string asset_index_of(const std::vector<InstallAsset>& assets) {
    std::string objects;
    // An empty `objects` marks the first entry, which gets no comma before it. Keys are inserted
    // without escaping, so they must hold no quotes or backslashes.
    for (const auto& asset : assets)
        objects += fmt::format("{}\"{}\": {{\"hash\": \"{}\", \"size\": {}}}", objects.empty() ? "" : ", ", asset.key,
                               sha1_hex(asset.bytes), asset.bytes.size());
    return "{\"objects\": {" + objects + "}}";
}

MinecraftInstall make_install() {
    MinecraftInstall m;
    std::string bundler_class;
    std::tie(m.client_jar, m.server_game_jar, bundler_class) = cached_jars();
    m.client_libraries = {
        {"com.mojang:brigadier:1.3.10", "com/mojang/brigadier/1.3.10/brigadier-1.3.10.jar", library_jar("brigadier")},
        {"io.netty:netty-transport-native-epoll:4.1.0:linux-x86_64",
         "io/netty/netty-transport-native-epoll/4.1.0/netty-transport-native-epoll-4.1.0-linux-x86_64.jar",
         library_jar("epoll")},
    };
    // Brigadier has the same path and bytes as in the client's list, while netty-common is the
    // server's alone. The two lists therefore overlap without being equal.
    m.server_libraries = {
        {"com.mojang:brigadier:1.3.10", "com/mojang/brigadier/1.3.10/brigadier-1.3.10.jar", library_jar("brigadier")},
        {"io.netty:netty-common:4.1.0", "io/netty/netty-common/4.1.0/netty-common-4.1.0.jar", library_jar("netty-common")},
    };
    // Kept out of client_libraries because, of the layouts, just the Prism one stores this jar.
    // Both Prism component files name it.
    m.lwjgl = {"org.lwjgl:lwjgl:3.3.3", "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3.jar", library_jar("lwjgl")};

    // Hash, name and path are separated by tabs, and the path is relative to META-INF/versions/.
    // The hash is the SHA-256 of the inner game jar, not of the bundle built below.
    std::string versions_list = fmt::format("{}\t{}\t{}/server-{}.jar\r\n\r\n", sha256_hex(m.server_game_jar), m.version,
                                            m.version, m.version);
    std::string libraries_list;
    for (const auto& library : m.server_libraries)
        libraries_list += fmt::format("{}\t{}\t{}\r\n", sha256_hex(library.bytes), library.name, library.path);
    // The bundler unpacks .jar entries found under META-INF/versions/ and META-INF/libraries/, so
    // the nested jars must stay below those two folders. The Main-Class line is what makes `java
    // -jar` start the bundler and not the game.
    std::vector<ZipEntry> bundle = {
        {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMain-Class: net.minecraft.bundler.Main\r\n\r\n"},
        {"net/minecraft/bundler/Main.class", bundler_class},
        {"META-INF/versions.list", versions_list},
        {fmt::format("META-INF/versions/{0}/server-{0}.jar", m.version), m.server_game_jar},
        {"META-INF/libraries.list", libraries_list},
    };
    for (const auto& library : m.server_libraries) bundle.push_back({"META-INF/libraries/" + library.path, library.bytes});
    m.server_jar = write_zip(bundle);
    m.client_sha1 = sha1_hex(m.client_jar);
    // The hash of the whole bundle, which is what a download of server.jar gives; the game jar
    // inside it has a different one.
    m.server_sha1 = sha1_hex(m.server_jar);

    m.assets = make_assets();
    m.asset_index = asset_index_of(m.assets);
    m.asset_index_sha1 = sha1_hex(m.asset_index);
    // Used in both the version file and Prism's component. It brings its own trailing comma, so
    // the templates place it on a line without one.
    const std::string asset_index_entry =
        fmt::format(R"("assetIndex": {{"id": "17", "sha1": "{}", "size": {}, "totalSize": 0, "url": "https://piston-meta.mojang.com/v1/packages/{}/17.json"}},)",
                    m.asset_index_sha1, m.asset_index.size(), m.asset_index_sha1);

    // Taken by position: the template below puts the linux rule on the second library, so
    // reordering client_libraries would move that rule to brigadier.
    const auto& brigadier = m.client_libraries[0];
    const auto& epoll = m.client_libraries[1];
    // The rules of Mojang's file: only brigadier and the x86-64 netty native apply here.
    m.version_json = fmt::format(
        R"({{
  "id": "{0}",
  "type": "release",
  "mainClass": "net.minecraft.client.main.Main",
  {9}
  "downloads": {{
    "client": {{"sha1": "{1}", "size": {2}, "url": "https://piston-data.mojang.com/v1/objects/{1}/client.jar"}},
    "server": {{"sha1": "{3}", "size": {4}, "url": "https://piston-data.mojang.com/v1/objects/{3}/server.jar"}}
  }},
  "javaVersion": {{"component": "java-runtime-delta", "majorVersion": 17}},
  "libraries": [
    {{"name": "{5}", "downloads": {{"artifact": {6}}}}},
    {{"name": "{7}", "downloads": {{"artifact": {8}}}, "rules": [{{"action": "allow", "os": {{"name": "linux", "arch": "x86_64|arm64"}}}}]}},
    {{"name": "org.lwjgl:lwjgl:3.3.3:natives-linux-arm64", "downloads": {{"artifact": {{"path": "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux-arm64.jar", "sha1": "0000000000000000000000000000000000000000"}}}}, "rules": [{{"action": "allow", "os": {{"name": "linux"}}}}]}},
    {{"name": "com.example:only-x86:1.0", "downloads": {{"artifact": {{"path": "com/example/only-x86/1.0/only-x86-1.0.jar", "sha1": "1111111111111111111111111111111111111111"}}}}, "rules": [{{"action": "allow", "os": {{"arch": "x86"}}}}]}},
    {{"name": "com.example:demo:1.0", "downloads": {{"artifact": {{"path": "com/example/demo/1.0/demo-1.0.jar", "sha1": "2222222222222222222222222222222222222222"}}}}, "rules": [{{"action": "allow", "features": {{"is_demo_user": true}}}}]}},
    {{"name": "com.example:mac:1.0", "downloads": {{"artifact": {{"path": "com/example/mac/1.0/mac-1.0.jar", "sha1": "3333333333333333333333333333333333333333"}}}}, "rules": [{{"action": "allow", "os": {{"name": "osx"}}}}]}}
  ]
}}
)",
        m.version, m.client_sha1, m.client_jar.size(), m.server_sha1, m.server_jar.size(), brigadier.name,
        artifact(brigadier), epoll.name, artifact(epoll), asset_index_entry);
    // Taken from the final text, so any edit to the template, even of white space, changes this
    // hash and with it the lock that research_lock writes.
    m.manifest_sha1 = sha1_hex(m.version_json);

    // Prism's own component file: mainJar, libraries without paths, LWJGL through "requires".
    m.prism_component = fmt::format(
        R"({{"formatVersion": 1, "uid": "net.minecraft", "version": "{0}", "name": "Minecraft", "type": "release",
  "mainClass": "net.minecraft.client.main.Main",
  {9}
  "mainJar": {{"name": "com.mojang:minecraft:{0}:client", "downloads": {{"artifact": {{"sha1": "{1}", "size": {2}, "url": "https://piston-data.mojang.com/v1/objects/{1}/client.jar"}}}}}},
  "compatibleJavaMajors": [17, 21],
  "requires": [{{"uid": "org.lwjgl3", "suggests": "3.3.3"}}],
  "libraries": [
    {{"name": "{3}", "downloads": {{"artifact": {4}}}}},
    {{"name": "{5}", "downloads": {{"artifact": {6}}}}},
    {{"name": "{7}", "downloads": {{"artifact": {8}}}}}
  ]
}}
)",
        m.version, m.client_sha1, m.client_jar.size(), brigadier.name, artifact(brigadier, false), epoll.name,
        artifact(epoll, false), m.lwjgl.name, artifact(m.lwjgl), asset_index_entry);
    // Both entries are the same library, since fields 0 and 1 are each used twice, so a reader of
    // this file meets a duplicate.
    m.lwjgl_component = fmt::format(
        R"({{"formatVersion": 1, "uid": "org.lwjgl3", "version": "3.3.3",
  "libraries": [{{"name": "{0}", "downloads": {{"artifact": {1}}}}}, {{"name": "{0}", "downloads": {{"artifact": {1}}}}}]}}
)",
        m.lwjgl.name, artifact(m.lwjgl));
    return m;
}

void put_libraries(const fs::path& libraries, const std::vector<InstallLibrary>& list) {
    for (const auto& library : list) put_file(libraries / library.path, library.bytes);
}

// The Minecraft version varies, but LWJGL stays at 3.3.3, the version of lwjgl_component and of
// the file lay_out_prism stores it in.
std::string mmc_pack(const std::string& version) {
    return fmt::format(
        R"({{"formatVersion": 1, "components": [{{"uid": "org.lwjgl3", "version": "3.3.3"}}, {{"uid": "net.minecraft", "version": "{}"}}]}})",
        version);
}

}  // namespace

// Creates missing parent folders and replaces a file that is already there. Writing by length
// keeps zero bytes, which the jars and pictures contain.
void put_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string MinecraftInstall::research_lock() const {
    // Built from the fields on each call, so a copy of the install with a changed hash gives a
    // lock with that hash. The list of accepted asset indexes is always empty.
    return fmt::format(
        R"({{
  "minecraft": {{
    "version": "{}",
    "java_major": 17,
    "client_sha1": "{}",
    "server_sha1": "{}",
    "manifest_sha1": "{}",
    "accepted_asset_index_sha1": []
  }}
}}
)",
        version, client_sha1, server_sha1, manifest_sha1);
}

void MinecraftInstall::lay_out_assets(const fs::path& folder) const {
    // The file name has to agree with the "id" of 17 in the version file's assetIndex entry.
    put_file(folder / "indexes/17.json", asset_index);
    for (const auto& asset : assets) {
        const auto hash = sha1_hex(asset.bytes);
        // Objects are stored by content, not by key: a hash that begins with "ab" goes into
        // objects/ab under its full name. The cave1 and cave11 sounds share a hash, so the second
        // write puts the same bytes in the same place.
        put_file(folder / "objects" / hash.substr(0, 2) / hash, asset.bytes);
    }
}

// The one launcher layout that brings the asset index and all its objects. The runtime folder is
// made but left empty, so no Java is found in it.
void MinecraftInstall::lay_out_official(const fs::path& folder) const {
    put_file(folder / "versions" / version / (version + ".json"), version_json);
    put_file(folder / "versions" / version / (version + ".jar"), client_jar);
    put_libraries(folder / "libraries", client_libraries);
    lay_out_assets(folder / "assets");
    fs::create_directories(folder / "runtime");
}

void MinecraftInstall::lay_out_atlauncher(const fs::path& folder) const {
    put_file(folder / "configs/json/minecraft" / (version + ".json"), version_json);
    // Here the client jar lies among the libraries, in a folder path like theirs, and not beside
    // its version file.
    put_file(folder / "libraries/net/minecraft/client" / version / ("client-" + version + ".jar"), client_jar);
    put_libraries(folder / "libraries", client_libraries);
    // The folder exists but holds no index, so the assets have to come from somewhere else.
    fs::create_directories(folder / "assets/indexes");
}

void MinecraftInstall::lay_out_prism(const fs::path& folder) const {
    put_file(folder / "prismlauncher.cfg", "InstanceDir=instances\n");
    // Instance A names 1.21.3 whatever this install's version is, while B and C name the install's
    // own. Of the three, B alone gets a .minecraft folder.
    put_file(folder / "instances/A/mmc-pack.json", mmc_pack("1.21.3"));
    put_file(folder / "instances/B/mmc-pack.json", mmc_pack(version));
    put_file(folder / "instances/C/mmc-pack.json", mmc_pack(version));
    fs::create_directories(folder / "instances/B/.minecraft");
    put_file(folder / "meta/net.minecraft" / (version + ".json"), prism_component);
    put_file(folder / "meta/org.lwjgl3/3.3.3.json", lwjgl_component);
    // The path follows from the component's mainJar name: com.mojang:minecraft:{version}:client
    // puts "client" after the version in the file name.
    put_file(folder / "libraries/com/mojang/minecraft" / version / ("minecraft-" + version + "-client.jar"), client_jar);
    put_libraries(folder / "libraries", client_libraries);
    // Stored in a separate step because client_libraries does not contain it, though both
    // component files refer to it.
    put_libraries(folder / "libraries", {lwjgl});
    fs::create_directories(folder / "assets/indexes");
    fs::create_directories(folder / "java");
}

void MinecraftInstall::lay_out_game_version(const fs::path& folder) const {
    put_file(folder / "research-lock.json", research_lock());
}

const MinecraftInstall& minecraft_install() {
    // Made at the first call, and C++ makes other threads wait until it is done. If make_install
    // throws, nothing is kept and the next call tries again. The object is shared and const, so a
    // test that needs a variation has to change a copy.
    static const MinecraftInstall install = make_install();
    return install;
}

}  // namespace support
