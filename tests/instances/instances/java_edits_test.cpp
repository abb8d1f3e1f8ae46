/*
 * Edits the Java side of instances over temporary folders and checks both the returned records and
 * those read back from disk. The first test follows one instance from Java to Torvane and back,
 * where its settings are parked in java_kept and then restored. Later tests cover window sizes,
 * loader versions completed through a resolver, and the loader word used to look for mods. The
 * Resolver here records its questions, so the tests can also tell when it must not be asked.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "instances/instances.hpp"
#include "support/scoped.hpp"

namespace {

using namespace instances;

// The constructor body runs after the members below are set up, so dir is ready when the two
// folders are made in it.
struct Home {
    Home() {
        std::filesystem::create_directories(dir / "game");
        std::filesystem::create_directories(dir / "launcher");
    }
    support::TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    Roots roots{dir / "game", dir / "launcher"};
};

TEST(JavaEdits, SwitchingToTorvaneAndBackKeepsTheJavaSettings) {
    Home h;
    auto made = create_instance(h.roots, "J", std::string("1.21.1"));
    ASSERT_TRUE(made) << made.error().message();
    JavaChange change;
    change.home = std::filesystem::path("/jdk");
    change.memory_mb = 6144;
    change.jvm_args = "  -Xss2M  ";
    // The flag asks for the default size, so false with a pair sets 1280x720, and true with no
    // pair, further down, removes the stored size.
    change.window = WindowChoice{false, std::pair{1280u, 720u}};
    auto set = set_instance_java(h.roots, "J", change);
    ASSERT_TRUE(set) << set.error().message();
    // A copy taken as the reference for the round trip, after the spaces around the arguments were
    // trimmed.
    const JavaGame before = *set->java;
    EXPECT_EQ(before.jvm_args, "-Xss2M");

    // A choice without a Minecraft version switches the instance to Torvane.
    ASSERT_TRUE(set_instance_java_choice(h.roots, "J", {}));
    ASSERT_TRUE(set_instance_java_choice(h.roots, "J", {}));  // twice keeps the first parked settings
    // Read from the file and not from the returned value, so this checks what a later start of the
    // launcher would find.
    auto records = read_instances_file(h.roots.launcher_home);
    ASSERT_EQ(records.size(), 1u);
    const Meta& parked = records.begin()->second;
    EXPECT_FALSE(parked.java);
    ASSERT_TRUE(parked.java_kept);
    EXPECT_EQ(*parked.java_kept, before);

    Loader fabric{shared_enums::LoaderKind::Fabric, "0.16.9"};
    // The loader comes from the new choice, while the home, memory, arguments and window come back
    // from the parked settings.
    auto back = set_instance_java_choice(h.roots, "J", {std::string("1.21.1"), fabric});
    ASSERT_TRUE(back);
    JavaGame want = before;
    want.loader = fabric;
    EXPECT_EQ(*back->java, want);
    // Once restored, the parked copy is gone, so the settings are not held in two places.
    EXPECT_FALSE(read_instances_file(h.roots.launcher_home).begin()->second.java_kept);

    // Only a memory changes only the memory; blank arguments clear them; auto forgets the home.
    JavaChange memory;
    // The other fields stay unset, and an unset field means no change. That differs from the blank
    // text used below, which is a value and clears the arguments.
    memory.memory_mb = 2048;
    auto less = set_instance_java(h.roots, "J", memory);
    want.memory_mb = 2048;
    EXPECT_EQ(*less->java, want);
    JavaChange clear;
    clear.automatic = true;
    clear.jvm_args = "   ";
    clear.window = WindowChoice{true, std::nullopt};
    auto cleared = set_instance_java(h.roots, "J", clear);
    EXPECT_FALSE(cleared->java->home);
    EXPECT_EQ(cleared->java->jvm_args, "");
    EXPECT_FALSE(cleared->java->window);
    // Taking the loader away leaves the instance a Java one, now without a loader.
    EXPECT_EQ(set_instance_loader(h.roots, "J", std::nullopt)->java->loader, std::nullopt);

    // A Torvane instance never played as Java gets a fresh Java part.
    ASSERT_TRUE(create_instance(h.roots, "T", std::nullopt));
    // Setting the memory does not turn a Torvane instance into a Java one, and the 1024 does not
    // turn up in the Java part made next.
    EXPECT_FALSE(set_instance_memory(h.roots, "T", 1024)->java);
    auto fresh = set_instance_java_choice(h.roots, "T", {std::string("1.20.1"), std::nullopt});
    EXPECT_EQ(*fresh->java, (JavaGame{"1.20.1", {}, {}, "", {}, {}}));
}

TEST(JavaEdits, WindowSizes) {
    // The separator may be x in either case or the multiplication sign, with spaces around it, and
    // each number may carry a plus sign. 16384 and 1 are accepted at the two ends, while 16385 and
    // 0 are refused below.
    const std::pair<const char*, std::optional<std::pair<std::uint32_t, std::uint32_t>>> sizes[] = {
        {"1280X720", std::pair{1280u, 720u}}, {" 1280 \u00d7 720 ", std::pair{1280u, 720u}},
        {"+1280x+720", std::pair{1280u, 720u}}, {"16384x1", std::pair{16384u, 1u}},
    };
    for (const auto& [text, size] : sizes) {
        auto got = parse_window_size(text);
        ASSERT_TRUE(got) << text;
        EXPECT_EQ(got->size, size) << text;
    }
    EXPECT_TRUE(parse_window_size("DEFAULT")->to_default);
    for (const char* bad : {"0x720", "16385x100", "1280", "x720", "12 80x720", "-1x5"})
        EXPECT_EQ(parse_window_size(bad).error().message(),
                  std::string(base::unicode::trim(bad)) + " isn't a window size: 1280x720, or default.")
            << bad;
}

}  // namespace

namespace {

// Answers like the loaders' services: 0.16.9 is the default pick, 9.9.9 is unknown.
struct Resolver {
    // One line for each call in order, for example "quilt 1.21.1 -", where the dash means that no
    // version was given.
    std::vector<std::string> asked;
    instances::LoaderResolver get() {
        // The lambda holds a pointer to this Resolver, so the Resolver must outlive the function
        // it hands out.
        return [this](std::string_view name, std::string_view minecraft,
                      const std::optional<std::string>& version) -> base::Result<Loader> {
            asked.push_back(fmt::format("{} {} {}", name, minecraft, version.value_or("-")));
            // A missing version compares unequal to the text, so a request for the default does
            // not fail here.
            if (version == "9.9.9") return base::fail("Fabric has no loader 9.9.9 for this Minecraft version.");
            return Loader{name == "quilt" ? shared_enums::LoaderKind::Quilt : shared_enums::LoaderKind::Fabric,
                          version.value_or("0.16.9")};
        };
    }
};

TEST(JavaEdits, NewJavaInstancesAndCompletedChoices) {
    Home h;
    Resolver r;
    auto vanilla = create_java_instance(h.roots, "V", "1.21.1", std::nullopt, r.get());
    ASSERT_TRUE(vanilla) << vanilla.error().message();
    EXPECT_EQ(vanilla->java->minecraft, "1.21.1");
    EXPECT_FALSE(vanilla->java->loader);
    // Without a loader there is nothing to look up, so the resolver is not called.
    EXPECT_TRUE(r.asked.empty());

    auto modded = create_java_instance(h.roots, "M", "1.21.1", ModdedChoice{shared_enums::LoaderKind::Quilt, {}}, r.get());
    ASSERT_TRUE(modded) << modded.error().message();
    EXPECT_EQ(modded->java->loader, (Loader{shared_enums::LoaderKind::Quilt, "0.16.9"}));

    auto bad = create_java_instance(h.roots, "X", "1.21.1", ModdedChoice{shared_enums::LoaderKind::Fabric, "9.9.9"},
                                    r.get());
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(), "Fabric has no loader 9.9.9 for this Minecraft version.");
    EXPECT_FALSE(find_instance(list_instances(h.roots).instances, "X")) << "a bad loader makes no instance";
    // One question for each of the two modded instances, and the refused one shows the asked
    // version passed on unchanged.
    EXPECT_EQ(r.asked, (std::vector<std::string>{"quilt 1.21.1 -", "fabric 1.21.1 9.9.9"}));

    r.asked.clear();
    // An empty loader version means that the choice is still open. It reaches the resolver as no
    // version at all, which the dash in the last check proves; an empty string would leave nothing
    // after the space.
    const JavaChoice open{"1.20.1", Loader{shared_enums::LoaderKind::Fabric, ""}};
    auto completed = resolve_java_choice(open, r.get());
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->loader, (Loader{shared_enums::LoaderKind::Fabric, "0.16.9"}));
    // A loader with a version, a version without a loader and the empty choice are already
    // complete, so they come back unchanged and add no question to the list.
    for (const JavaChoice& kept : {JavaChoice{"1.20.1", Loader{shared_enums::LoaderKind::Fabric, "0.15"}},
                                   JavaChoice{"1.20.1", std::nullopt}, JavaChoice{}}) {
        auto same = resolve_java_choice(kept, r.get());
        ASSERT_TRUE(same);
        EXPECT_EQ(same->loader, kept.loader);
    }
    EXPECT_EQ(r.asked, std::vector<std::string>{"fabric 1.20.1 -"});
}

}  // namespace

#include "instances/mod_target.hpp"

namespace {

TEST(JavaEdits, ModTargetIsTheVersionAndTheLoadersWord) {
    using shared_enums::LoaderKind;
    struct Case {
        std::optional<Loader> loader;
        std::optional<std::string> word;
    };
    const std::vector<Case> cases = {{std::nullopt, std::nullopt},
                                     {Loader{LoaderKind::Fabric, "0.16.9"}, "fabric"},
                                     {Loader{LoaderKind::Quilt, "0.26"}, "quilt"},
                                     {Loader{LoaderKind::Forge, "47.2.0"}, "forge"},
                                     {Loader{LoaderKind::Neoforge, "21.1.5"}, "neoforge"}};
    for (const auto& c : cases) {
        // A new object for each case, so no loader is carried over from the case before.
        JavaGame java;
        java.minecraft = "1.21.1";
        java.loader = c.loader;
        auto target = instances::mod_target(java);
        EXPECT_EQ(target.minecraft, "1.21.1");
        // The loader's own version is not part of the target: Forge 47.2.0 gives just "forge", and
        // no loader gives no word.
        EXPECT_EQ(target.loader, c.word);
    }
}

}  // namespace
