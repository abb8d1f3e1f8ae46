/*
 * Builds a small game version folder out of text held in this code: Java sources, a Rust crate and
 * a Python script. Java that other classes rely on is written out whole, while each exporter is a
 * few statements wrapped in a common class template, and both end up in one map from file name to
 * source. That map is made on first use and then shared by callers and by the layout function,
 * which writes its entries beside the synthetic install's research lock. At run time the worker
 * source loads an exporter by its simple class name, calls its main and replies with one line.
 */
#include "support/parity_version.hpp"

#include <fmt/format.h>

#include "support/minecraft_install.hpp"

namespace support {
namespace {

namespace fs = std::filesystem;

// The exporter bodies below call these helpers, so a body is little more than the text it writes.
// `write` makes missing parent folders and replaces an existing file. `size` throws when its file
// is absent, so an exporter that uses it fails unless its input was put there first. `height` goes
// through a class of the synthetic jars, so this source compiles only with them on the classpath.
const char* const parity_data = R"JAVA(package dev.torvanelab.parity;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

// What every exporter shares: file writing and the pinned jars' own classes.
final class ParityData {
    private ParityData() {}

    static void write(Path path, String text) throws IOException {
        Path parent = path.toAbsolutePath().getParent();
        if (parent != null) Files.createDirectories(parent);
        Files.write(path, text.getBytes(StandardCharsets.UTF_8));
    }

    static void write(String path, String text) throws IOException { write(Paths.get(path), text); }

    static void write(String folder, String name, String text) throws IOException {
        write(Paths.get(folder, name), text);
    }

    static int size(String folder, String name) throws IOException {
        return Files.readAllBytes(Paths.get(folder, name)).length;
    }

    static int height() { return new net.minecraft.world.level.Level("overworld").height(); }
}
)JAVA";

const char* const prepare_worker = R"JAVA(package dev.torvanelab.parity;

import java.io.BufferedReader;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.lang.reflect.InvocationTargetException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

// Runs exporters on request: one JSON line in, one JSON line out.
public final class PrepareWorker {
    public static void main(String[] args) throws Exception {
        if (args.length == 2 && args[0].equals("validate")) {
            validate(Paths.get(args[1]));
            return;
        }
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        PrintStream reply = new PrintStream(new FileOutputStream(FileDescriptor.out), true, "UTF-8");
        PrintStream original = System.out;
        String test = System.getenv("TORVANE_TEST_WORKER");
        String line;
        while ((line = in.readLine()) != null) {
            List<Object> request = new Parser(line).array();
            String log = (String) request.get(0);
            String name = (String) request.get(1);
            @SuppressWarnings("unchecked")
            List<Object> words = (List<Object>) request.get(2);
            String[] arguments = words.toArray(new String[0]);
            String trouble = test == null ? null : misbehaviour(test, name);
            if ("exit".equals(trouble)) System.exit(3);
            if ("hang".equals(trouble)) Thread.sleep(Long.MAX_VALUE);
            if ("space".equals(trouble)) {
                reply.print("\" \"\n");
                reply.flush();
                continue;
            }
            if ("garbage".equals(trouble)) {
                reply.print("not json\n");
                reply.flush();
                continue;
            }
            String answer = "";
            try (PrintStream out = new PrintStream(new FileOutputStream(log, true), true, "UTF-8")) {
                System.setOut(out);
                Class.forName("dev.torvanelab.parity." + name).getMethod("main", String[].class)
                    .invoke(null, (Object) arguments);
            } catch (InvocationTargetException e) {
                answer = String.valueOf(e.getCause());
            } catch (Exception e) {
                answer = String.valueOf(e);
            } finally {
                System.setOut(original);
            }
            reply.print(quote(answer) + "\n");
            reply.flush();
        }
    }

    static String misbehaviour(String test, String name) {
        int colon = test.indexOf(':');
        if (colon < 0) return test;
        return test.substring(colon + 1).equals(name) ? test.substring(0, colon) : null;
    }

    static void validate(Path classes) throws Exception {
        List<Path> files = new ArrayList<>();
        try (Stream<Path> walk = Files.walk(classes)) {
            walk.forEach(files::add);
        }
        for (Path file : files) {
            String relative = classes.relativize(file).toString();
            if (!relative.endsWith(".class")) continue;
            String name = relative.substring(0, relative.length() - 6).replace('/', '.');
            Class<?> loaded = Class.forName(name, false, PrepareWorker.class.getClassLoader());
            loaded.getDeclaredMethods();
            loaded.getDeclaredFields();
        }
        System.out.println("validated " + classes);
    }

    static String quote(String text) {
        StringBuilder out = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            if (c == '"' || c == '\\') out.append('\\').append(c);
            else if (c < 0x20 || c > 0x7e) out.append(String.format("\\u%04x", (int) c));
            else out.append(c);
        }
        return out.append('"').toString();
    }

    static final class Parser {
        private final String text;
        private int at;

        Parser(String text) { this.text = text; }

        List<Object> array() {
            List<Object> out = new ArrayList<>();
            expect('[');
            if (text.charAt(at) == ']') {
                at++;
                return out;
            }
            while (true) {
                out.add(text.charAt(at) == '[' ? array() : string());
                char c = text.charAt(at++);
                if (c == ']') return out;
                if (c != ',') throw new IllegalArgumentException("bad request at " + at);
            }
        }

        String string() {
            expect('"');
            StringBuilder out = new StringBuilder();
            while (true) {
                char c = text.charAt(at++);
                if (c == '"') return out.toString();
                if (c != '\\') {
                    out.append(c);
                    continue;
                }
                char e = text.charAt(at++);
                switch (e) {
                    case 'n': out.append('\n'); break;
                    case 't': out.append('\t'); break;
                    case 'r': out.append('\r'); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'u': out.append((char) Integer.parseInt(text.substring(at, at + 4), 16)); at += 4; break;
                    default: out.append(e);
                }
            }
        }

        void expect(char c) {
            if (text.charAt(at++) != c) throw new IllegalArgumentException("expected " + c + " at " + at);
        }
    }
}
)JAVA";

// An exporter class whose main runs `body`.
std::string exporter(const std::string& name, const std::string& body) {
    // fmt turns each doubled brace into one and fills the empty pairs in order: class name, body,
    // class name. The body is an argument and not part of the format, so its own braces need no
    // doubling. The class has a public static main because the worker looks it up with getMethod,
    // which finds public methods only. `throws Exception` lets a body call the file helpers
    // without catching IOException. Under the worker the closing println lands in the request's
    // log, since System.out points there during the call.
    return fmt::format(R"JAVA(package dev.torvanelab.parity;

public final class {} {{
    public static void main(String[] args) throws Exception {{
{}
        System.out.println("{} wrote its files");
    }}
}}
)JAVA",
                       name, body, name);
}

// Starts the map with the hand-written classes, then adds one generated class per table entry. The
// sources have to be compiled together: each exporter calls ParityData, the landing one also calls
// VanillaMovementRegistryOracle, and the block state binding one calls VanillaCuboidModelOracle.
// Those helpers are package-private, so their callers must stay in the same package.
std::map<std::string, std::string> make_sources() {
    // Of these, only PrepareWorker has a main; a request naming one of the others is answered with
    // the text of a NoSuchMethodException.
    std::map<std::string, std::string> sources = {
        {"ParityData.java", parity_data},
        {"PrepareWorker.java", prepare_worker},
        {"VanillaCuboidModelOracle.java", R"JAVA(package dev.torvanelab.parity;

final class VanillaCuboidModelOracle {
    private VanillaCuboidModelOracle() {}
    static String cube() { return "[0, 0, 0, 16, 16, 16]"; }
}
)JAVA"},
        {"VanillaMovementRegistryOracle.java", R"JAVA(package dev.torvanelab.parity;

final class VanillaMovementRegistryOracle {
    private VanillaMovementRegistryOracle() {}
    static String friction() { return "0.6"; }
}
)JAVA"},
    };
    // Classes named Exporter write the file given as args[0]; those named Oracle use args[1], as a
    // file for the heightmap and block state binding classes and as a folder for the rest. The
    // entity attribute, damage source and face visibility bodies put the byte length of tags.json
    // or types.json in their output, so that input must be in the folder first; a 12-byte
    // tags.json gives "tags": 12 in the attribute catalog. The .nbt files hold plain text, such as
    // "movement 0.6". Raw strings pass backslashes to Java unchanged, but a closing parenthesis
    // directly before a quote would end the body early.
    const std::pair<const char*, const char*> exporters[] = {
        {"VanillaHeightmapOracle",
         R"(        ParityData.write(args[1], "{\"states\": [[\"minecraft:stone\", true, false, " + ParityData.height()
            + "], [\"minecraft:air\", false, false, 0], [\"minecraft:water\", false, true, 0, \"fluid\"]]}\n");)"},
        {"VanillaBlockLandingOracle",
         R"(        ParityData.write(args[1], "movement-properties.nbt", "movement " + VanillaMovementRegistryOracle.friction());
        ParityData.write(args[1], "landing-definitions.json", "{\"minecraft:slime_block\": \"bounce\"}\n");)"},
        {"VanillaEntityAttributeOracle",
         R"(        ParityData.write(args[1], "catalog.json", "{\"minecraft:generic.max_health\": 20.0, \"tags\": "
            + ParityData.size(args[1], "tags.json") + "}\n");)"},
        {"VanillaPlayerHealthOracle", R"(        ParityData.write(args[1], "ids.json", "{\"health\": 9}\n");)"},
        {"VanillaDamageSourceOracle",
         R"(        ParityData.write(args[1], "catalog.json", "{\"types\": " + ParityData.size(args[1], "types.json") + "}\n");)"},
        {"VanillaCollisionOracle", R"(        ParityData.write(args[1], "cached-collision.nbt", "collision " + ParityData.height());)"},
        {"VanillaFaceVisibilityOracle",
         R"(        ParityData.write(args[1], "definitions.json", "{\"minecraft:stone\": \"opaque\"}\n");
        ParityData.write(args[1], "occlusion.nbt", "occlusion " + ParityData.size(args[1], "tags.json"));)"},
        {"VanillaGameplayFactsExporter", R"(        ParityData.write(args[0], "{\"gravity\": 0.08}\n");)"},
        {"VanillaEntityTypesExporter", R"(        ParityData.write(args[0], "{\"minecraft:pig\": {\"width\": 0.9}}\n");)"},
        {"VanillaBlockBehaviourExporter", R"(        ParityData.write(args[0], "{\"minecraft:stone\": {\"hardness\": 1.5}}\n");)"},
        {"VanillaCommandParseOracle",
         R"(        ParityData.write(args[1], "registries.json", "{\"minecraft:item\": [\"minecraft:stone\"]}\n");)"},
        {"VanillaCreativeTabsExporter", R"(        ParityData.write(args[0], "{\"building_blocks\": [\"minecraft:stone\"]}\n");)"},
        {"VanillaSimpleBlockOracle",
         R"(        String folder = args[1];
        ParityData.write(folder, "block-properties.nbt", "properties " + ParityData.height());
        ParityData.write(folder, "cached-collision.nbt", "block collision");
        ParityData.write(folder, "cached-support.nbt", "block support");
        ParityData.write(folder, "survival-extra-definitions.json", "{}\n");
        ParityData.write(folder, "placement-definitions.json", "{\"minecraft:torch\": \"wall\"}\n");
        ParityData.write(folder, "survival-classes.json", "{\"minecraft:pumpkin_stem\": \"VegetationBlock\", "
            + "\"minecraft:fire\": \"FireBlock\", \"minecraft:wheat\": \"CropBlock\", \"minecraft:stone\": \"BlockBehaviour\"}\n");
        ParityData.write(folder, "survival-placement-classes.json", "{\"minecraft:pumpkin_stem\": \"StemBlock\", "
            + "\"minecraft:wheat\": \"CropBlock\"}\n");
        ParityData.write(folder, "survival-support-tags.json", "{\"minecraft:pumpkin_stem\": {\"supportBlocks\": "
            + "\"minecraft:dirt\", \"stemSupportBlocks\": \"minecraft:supports_stem\"}}\n");)"},
        {"VanillaStructureBlockExporter", R"(        ParityData.write(args[0], "{\"minecraft:structure_block\": [\"save\", \"load\"]}\n");)"},
        {"VanillaBlockStateBindingOracle",
         R"(        ParityData.write(args[1], "{\"minecraft:stone\": " + VanillaCuboidModelOracle.cube() + ", \"version\": "
            + net.minecraft.SharedConstants.WORLD_VERSION + "}\n");)"},
        {"VanillaEntityModelExporter",
         R"(        ParityData.write(args[0], "{\"minecraft:pig\": {\"parts\": 6}, \"version\": \""
            + net.minecraft.SharedConstants.NAME + "\"}\n");)"},
        {"VanillaMobDataExporter",
         R"(        String jar = java.nio.file.Paths.get(args[1]).getFileName().toString();
        ParityData.write(args[0], "{\"minecraft:pig\": {\"health\": 10}, \"jar\": \"" + jar + "\", \"arguments\": "
            + args.length + "}\n");)"},
    };
    // The file name and the class name come from the same string, because javac requires a public
    // class to sit in a file of its own name. A table entry named like a hand-written class above
    // would replace that class's source.
    for (const auto& [name, body] : exporters) sources[std::string(name) + ".java"] = exporter(name, body);
    return sources;
}

// `pub mod exporters` makes Rust look for src/exporters.rs beside lib.rs, so the crate compiles
// only when both texts are written.
const char* const crate_lib = R"(//! The game version's own preparer.
pub mod exporters;
pub const OUTPUT_VERSION: u32 = 3;
)";

const char* const crate_exporters = R"(//! The exporter bundle of this version.
pub const SETTINGS: &str = "exporters-v1 --release -proc:none -encoding UTF-8";
)";

}  // namespace

// The map is built on the first call and lives until the program ends, so callers may keep the
// reference. It is ordered by file name, which keeps the order of writing the same in every run.
const std::map<std::string, std::string>& exporter_sources() {
    static const std::map<std::string, std::string> sources = make_sources();
    return sources;
}

void lay_out_parity_version(const fs::path& folder) {
    // The lock pins the jars that hold the net.minecraft classes used by the Java sources below,
    // so lock and sources must describe the same install.
    minecraft_install().lay_out_game_version(folder);
    // The file has no contents, so its presence is all it can tell a reader.
    put_file(folder / ".installed", "");
    // The manifest lists no dependencies, so Cargo has nothing to fetch for it. Cargo finds
    // build.rs by its name beside the manifest and runs it, which is why that file needs a main
    // even though it does nothing.
    put_file(folder / "crates/torvane-prepare/Cargo.toml", "[package]\nname = \"torvane-prepare\"\nversion = \"0.1.0\"\n");
    put_file(folder / "crates/torvane-prepare/build.rs", "fn main() {}\n");
    put_file(folder / "crates/torvane-prepare/src/lib.rs", crate_lib);
    put_file(folder / "crates/torvane-prepare/src/exporters.rs", crate_exporters);
    put_file(folder / "tools/prepare_native_client.py", "print('prepared')\n");
    // The parity folder ends in dev/torvanelab/parity, matching the package line of each source.
    // It must stay a relative path: joining an absolute one would replace `folder` instead of
    // extending it.
    for (const auto& [name, text] : exporter_sources()) put_file(folder / parity_source_folder / name, text);
}

}  // namespace support
