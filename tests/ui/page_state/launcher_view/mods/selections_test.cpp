// The Mods page's sub-lists of the program's rows.
#include "launcher_view/mods/selections.hpp"

#include <gtest/gtest.h>

namespace {

namespace sm = shell_messages;
using content::SourceId;

// Reads one string field out of every kept row through a member pointer, so a whole selection, its
// order and length included, is checked by one comparison. The kept pointers are dereferenced
// without a null check, and the rows they point to must still be alive.
template <class T>
std::vector<std::string> keys(const std::vector<const T*>& kept, std::string T::*field) {
    std::vector<std::string> out;
    for (const auto* row : kept) out.push_back(row->*field);
    return out;
}

TEST(ModsSelections, PacksForFilterKeepTheChipsStatus) {
    // The count must not exceed the entries of the table below: the fill loop runs to rows.size()
    // and indexes that table with the same i.
    std::vector<sm::ListedPortRow> rows(4);
    using enum shared_enums::PortStatus;
    const std::pair<const char*, shared_enums::PortStatus> made[] = {
        {"zeta", NotYet}, {"beta", Ported}, {"bridges", Partial}, {"alpha", Ported}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].key = made[i].first;
        rows[i].status = made[i].second;
    }
    // Expected keys stand in row order, not sorted: Ported gives beta (row 1) before alpha (row
    // 3). A status that no row has gives an empty list.
    struct Case {
        std::optional<shared_enums::PortStatus> status;
        std::vector<std::string> keys;
    } cases[] = {
        {std::nullopt, {"zeta", "beta", "bridges", "alpha"}},  // All: every pack, in the rows' order
        {Ported, {"beta", "alpha"}},
        {Partial, {"bridges"}},
        {NotYet, {"zeta"}},  // Not yet: the partly ported one is not listed
        {NotNeeded, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys(launcher_view::packs_for_filter(rows, c.status), &sm::ListedPortRow::key), c.keys)
            << int(c.status ? static_cast<int>(*c.status) : -1);
    EXPECT_TRUE(launcher_view::packs_for_filter({}, std::nullopt).empty());
}

// An empty title falls back to the project, read from row.project because the parameter has
// already been moved from.
sm::ModRow mod_row(std::string project, std::optional<std::uint64_t> kind, std::optional<std::uint64_t> source,
                   std::string title = "") {
    sm::ModRow row;
    row.project = std::move(project);
    row.title = title.empty() ? row.project : std::move(title);
    row.kind = kind;
    row.source = source;
    return row;
}

TEST(ModsSelections, InstalledOfKindTakesAKindlessRowForAMod) {
    // The row without a kind is expected under 2, in its own place between sodium and lithium, and
    // not under 0, so a missing kind must not be read as zero.
    const std::vector<sm::ModRow> rows = {mod_row("sodium", 2, 0), mod_row("faithful", 0, 0), mod_row("native", std::nullopt, std::nullopt),
                                          mod_row("glow", 3, 2), mod_row("lithium", 2, 0)};
    struct Case {
        std::uint8_t kind;
        std::vector<std::string> projects;
    } cases[] = {
        {2, {"sodium", "native", "lithium"}},
        {0, {"faithful"}},
        {3, {"glow"}},
        {1, {}},
        {4, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys(launcher_view::installed_of_kind(rows, c.kind), &sm::ModRow::project), c.projects) << int(c.kind);
    // Compares addresses: the selection points into the caller's rows instead of copying them.
    // Faithful is skipped, so the second kept entry is rows[2].
    EXPECT_EQ(launcher_view::installed_of_kind(rows, 2)[1], &rows[2]);
}

TEST(ModsSelections, EntriesToUpdateMatchSourceAndProject) {
    const std::vector<sm::ModRow> rows = {
        mod_row("sodium", 2, 0, "Sodium"),   mod_row("sodium", 2, 2, "Sodium (registry)"),
        mod_row("jei", 2, 1, "JEI"),         mod_row("native", 2, std::nullopt),
        mod_row("odd", 2, 7),                mod_row("lithium", 2, 0, "Lithium"),
    };
    // The jei row has source 1 and takes only the CurseForge entry, so it is listed once despite
    // the Modrinth one. An update whose project has no row, like gone, adds nothing.
    const launcher_view::KnownUpdates updates = {{{SourceId::Modrinth, "sodium"}, "0.6"},
                                                 {{SourceId::CurseForge, "jei"}, "19"},
                                                 {{SourceId::Modrinth, "lithium"}, "0.14"},
                                                 {{SourceId::Modrinth, "jei"}, "20"},
                                                 {{SourceId::Torvane, "gone"}, "1"}};
    const auto items = launcher_view::entries_to_update(rows, updates);
    // Items come in row order, whatever the order of the updates; the new version numbers are not
    // compared here.
    std::vector<std::tuple<std::string, SourceId, std::string>> got;
    for (const auto& item : items) got.emplace_back(item.project, item.source, item.title);
    // Both halves of the pair must agree: the registry's sodium has no update.
    EXPECT_EQ(got, (std::vector<std::tuple<std::string, SourceId, std::string>>{
                       {"sodium", SourceId::Modrinth, "Sodium"},
                       {"jei", SourceId::CurseForge, "JEI"},
                       {"lithium", SourceId::Modrinth, "Lithium"}}));
    EXPECT_TRUE(launcher_view::entries_to_update(rows, {}).empty());
}

}  // namespace
