// Every writer's output reads back as the same record.
#include <gtest/gtest.h>

#include "records/records.hpp"
#include "support/round_trip.hpp"

namespace {

using namespace support;
using namespace shared_enums;


// The quotes in the title have to be escaped on writing and restored on reading. The flag is true
// and both lists are filled, so that a writer or reader that drops one of them cannot pass by
// falling back on an empty value.
installed::Entry full_entry() {
    installed::Entry e;
    e.source = shared_enums::SourceId::CurseForge;
    e.project = "123";
    e.slug = "sodium";
    e.title = "Sodium \"fast\"";
    e.kind = installed::Kind::ResourcePack;
    e.version = "v9";
    e.number = "0.6.0";
    e.file = "resourcepacks/s.zip";
    e.checksum = "SHA-512:ab";
    e.page = "https://example.org/p";
    e.dependency = true;
    e.verdict = "Verified";
    e.skipped = {"x: too big"};
    e.namespaces = {"sodium", "ext"};
    return e;
}

}  // namespace

TEST(RoundTrip, EveryWriterReadsBack) {
    installed::Installed mod_browser;
    // A filled entry sits beside one left at its defaults except for its file, so the list is
    // tried with both extremes.
    mod_browser.entries.items = {full_entry(), installed::Entry{}};
    mod_browser.entries.items[1].file = "mods/a.jar";
    // The body mixes a negative number, a fraction, null and a string, since the cache holds
    // arbitrary JSON; the etag has quotes of its own to escape.
    backend::Kept cached{"https://api.github.com/x", "W/\"1\"", 5, *json::parse(R"({"b": [1, -2, 2.5, null, "t"]})")};

    // Optional values appear both set and absent. A manifest with 0 hooks is a different record
    // from one with no hooks value, so the two must not collapse into each other. Empty lists and
    // an empty argument after "--x" must survive as well.
    const RoundTrip cases[] = {
        pretty("origin", Origin{"m", "1", "o", "r", "v1", "c", "a.tvnmod", "s"}),
        pretty("origin without tag and asset", Origin{"m", "1", "o", "r", std::nullopt, "c", std::nullopt, "s"}),
        pretty("full entry", full_entry()),
        pretty("mod-browser.json", mod_browser),
        pretty("installed pack", auto_::Installed{"p", "Pack", "1", "00", {"a", "b"}}),
        pretty("installed pack without mods", auto_::Installed{"p", "Pack", "1", "00", {}}),
        pretty("replaced list", std::vector<auto_::Kept>{{full_entry(), "mod-browser/replaced/s.zip", 4294967295u}}),
        pretty("manifest", native::Manifest{1, "m", "1", "g", "t", "x", 0u}),
        pretty("manifest without hooks", native::Manifest{1, "m", "1", "g", "t", "x", std::nullopt}),
        pretty("choices", Choices{true, false, true, true}),
        pretty("post build", PostBuild{"m", "p", "b", {"--x", ""}}),
        pretty("location", Location{1, Roots{"/l", "/g", "/b"}}),
        pretty("architecture", InstalledGameArchitecture{shared_enums::GameArchitecture::Auto, shared_enums::GameArchitecture::X64}),
        pretty("built.json", std::map<std::string, native::Record>{{"release", {"t", "m", {{"a", "1"}}}}}),
        pretty("github cache", cached),
        pretty("sources and kinds", std::pair{shared_enums::SourceId::CurseForge, installed::Kind::DataPack}),
    };
    expect_round_trips(cases);
}
