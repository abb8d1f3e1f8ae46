// The glass Mods page's rows move to the next rows row by row, by their
// project: a pick changes rows in place, More's answer inserts below, a new
// order moves rows and a new answer removes and inserts; the list is never
// reset, so the page's list keeps its delegates and its place.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

#include "window/mods/glass_rows_view.hpp"

namespace {

// Both ids follow from the project, so two rows of one project differ only in `selected`; that is
// how a test makes a changed row.
window::GlassModRow row(const QString& project, bool selected = false) {
    window::GlassModRow out;
    out.id = "mods-row-" + project;
    out.project = project;
    out.action_id = "mods-row-install-" + project;
    out.selected = selected;
    return out;
}

std::vector<window::GlassModRow> rows(const QStringList& projects, const QString& selected = {}) {
    std::vector<window::GlassModRow> out;
    for (const auto& p : projects) out.push_back(row(p, p == selected));
    return out;
}

// What the model told its views, in order.
struct Told {
    std::string steps;
    // The handlers hold `this` and stay connected as long as the model lives, so a Told must not
    // be copied, moved or destroyed while the model can still change.
    explicit Told(window::GlassModsRows& model) {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { steps += "reset "; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int a, int b) { steps += "+" + range(a, b) + " "; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int a, int b) { steps += "-" + range(a, b) + " "; });
        // Only the first row of a moved block is noted. `to` is Qt's destination, the row it lands
        // in front of, counted before the move: row 0 moved below row 1 would read "m0>2".
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int a, int, const QModelIndex&, int to) {
                             steps += "m" + std::to_string(a) + ">" + std::to_string(to) + " ";
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b) { steps += "~" + range(a.row(), b.row()) + " "; });
    }
    static std::string range(int a, int b) { return a == b ? std::to_string(a) : std::to_string(a) + ".." + std::to_string(b); }
    // Empties the record as it returns it, so each step sees only its own signals.
    std::string take() { return std::exchange(steps, {}); }
};

// Reads through data() as a view does, so the empty row shows up as one empty project.
QStringList projects(const window::GlassModsRows& model) {
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out.append(model.data(model.index(i), window::GlassModsRows::Entry).value<window::GlassModRow>().project);
    return out;
}

TEST(GlassModsRows, MovesRowByRowAndNeverResets) {
    window::GlassModsRows model;
    // Listens to the model's signals through the whole test and aborts on the first breach of Qt's
    // model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Told told(model);
    EXPECT_EQ(model.rowCount(), 1) << "the empty row";
    EXPECT_EQ(model.count(), 0);

    // Each step starts from the rows the one before left, so their order matters. From a b c d e,
    // "m4>0" gives e a b c d and "m3>2" then gives e a c b d. From there "-2..3" drops c and b,
    // "-0" drops e, and "+1" puts x between a and d; removing from the bottom up keeps the upper
    // row numbers valid.
    struct Step {
        const char* what;
        std::vector<window::GlassModRow> next;
        QStringList shown;
        std::string told;
    } steps[] = {
        {"a first answer takes the empty row's place", rows({"a", "b", "c"}), {"a", "b", "c"}, "-0 +0..2 "},
        {"the same answer again tells nothing", rows({"a", "b", "c"}), {"a", "b", "c"}, ""},
        {"a pick changes the row it concerns", rows({"a", "b", "c"}, "b"), {"a", "b", "c"}, "~1 "},
        {"More's answer inserts below", rows({"a", "b", "c", "d", "e"}, "b"), {"a", "b", "c", "d", "e"}, "+3..4 "},
        {"another order moves rows", rows({"e", "a", "c", "b", "d"}, "b"), {"e", "a", "c", "b", "d"}, "m4>0 m3>2 "},
        {"rows gone are removed, new ones inserted", rows({"a", "x", "d"}), {"a", "x", "d"}, "-2..3 -0 +1 "},
        {"a repeated project is a row of its own", rows({"a", "a", "d"}), {"a", "a", "d"}, "-1 +1 "},
        {"no rows: the empty row again", rows({}), {""}, "-0..2 +0 "},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        model.show(s.next);
        EXPECT_EQ(projects(model), s.shown);
        // Taken even when the rows above did not match, so one failed step doesn't spill its
        // signals into the next.
        EXPECT_EQ(told.take(), s.told);
    }
    EXPECT_EQ(model.count(), 0);
}

// One lookup serves both kinds of id: b's row id gives 1, a's button id gives 0. The empty row
// stands at 0 before the first show(), yet the bare prefix, which is what an empty project would
// make, must not find it.
TEST(GlassModsRows, FindsARowByItsOrItsButtonsId) {
    window::GlassModsRows model;
    EXPECT_EQ(model.find("mods-row-"), -1) << "never the empty row";
    model.show(rows({"a", "b"}));
    EXPECT_EQ(model.find("mods-row-b"), 1);
    EXPECT_EQ(model.find("mods-row-install-a"), 0);
    EXPECT_EQ(model.find("mods-row-c"), -1);
}

}  // namespace
