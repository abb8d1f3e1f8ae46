// A search answer of 1,000 rows as the window takes it: applied to the
// browser's record, made into the flat Mods page's data and drawn in the
// page's next frame; against a plain ListView given the same 1,000 rows and
// drawn once. Both under Qt Quick's software renderer, in one window size;
// the program's share (the answer to the page's rows) is timed on its own.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "launcher_view/mods/browser.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "qt_kit/flat_mods_rows.hpp"
#include "qt_kit/kit_bridge.hpp"
#include "support/summary.hpp"

namespace {

namespace lv = launcher_view;
namespace sm = shell_messages;

// Sets the size of the made answer and is also the count that BM_FlatModsPage checks the page
// against.
constexpr int rows = 1000;

QString q(const std::string& text) { return QString::fromStdString(text); }

// Stand-ins for the window's `shell` and `flatPages`: only the page's data
// is read while it draws.
const char* stand_ins_qml = R"(
import QtQuick
QtObject {
    property var mods: ({})
    property var modsRows: null
    function translated(text) { return text }
    function modsBack() {} function modsEverything() {} function modsFilter(a, b) {} function modsFilters() {}
    function modsGallery(a) {} function modsGithubAdd() {} function modsGithubCancel() {} function modsGithubLink(a) {}
    function modsGithubTrust(a) {} function modsInstall(a) {} function modsKind(a) {} function modsMore() {}
    function modsOpenProject(a) {} function modsProjectInstall() {} function modsProjectTab(a) {}
    function modsSearch(a) {} function modsSort(a) {} function modsSource(a) {} function modsUpdateAll() {}
    function openLink(a) {}
    property var installed: ({})
    property var packs: ({})
    signal packPathWanted(int purpose, bool folders, string title)
})";

// The window module's glass layer, which the page's installed section holds
// for the glass look: the flat look never shows it, so a bare item stands in.
const char* glass_layer_qml = R"(
import QtQuick
Item { property int kind: 0; property real radius: 0; readonly property bool covers: false }
)";

// The window module's icon, which the project page's rating stars use: the
// result rows draw none, so a bare item stands in.
const char* icon_qml = R"(
import QtQuick
Item { property string source; property color color }
)";

// fmt::format fills the single {} with the folder of the page's QML, so each brace meant for QML
// is doubled: "Item {{" comes out as "Item {". An undoubled brace would be taken for a format
// field.
const std::string page_qml = fmt::format(R"(
import QtQuick
import "file://{}"
Item {{
    width: 900; height: 700
    FlatMods {{ anchors.fill: parent }}
}})",
                                         FLAT_SHELL_QML);

// The same rows in a ListView, each drawn as the page draws a result row.
const std::string list_view_qml = fmt::format(R"(
import QtQuick
import "file://{}"
Item {{
    width: 900; height: 700
    property alias list: list
    ListView {{
        id: list
        anchors.fill: parent
        spacing: 8
        delegate: Rectangle {{
            required property var modelData
            width: ListView.view.width
            height: Math.max(64, rowText.implicitHeight + 24)
            radius: 10
            color: "#2e3440"
            Column {{
                id: rowText
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - install.width - 12
                spacing: 4
                Text {{ width: parent.width; elide: Text.ElideRight; text: modelData.title; font.pixelSize: 14 }}
                Text {{ width: parent.width; elide: Text.ElideRight; text: modelData.description; font.pixelSize: 12 }}
            }}
            FlatButton {{
                id: install
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                label: modelData.installLabel
                style: 1
            }}
        }}
    }}
}})",
                                              FLAT_KIT_QML);

// Builds the answer without any randomness, so each benchmark gets the same rows. Row 7 has the id
// and slug "project0007" and the title "Project 7"; four digits keep the ids equally long for all
// 1,000 rows.
std::vector<content::ModrinthHit> answer_rows() {
    std::vector<content::ModrinthHit> hits(rows);
    for (int i = 0; i < rows; ++i) {
        auto& hit = hits[static_cast<std::size_t>(i)];
        hit.id = fmt::format("project{:04}", i);
        hit.slug = hit.id;
        hit.title = fmt::format("Project {}", i);
        hit.description = fmt::format("What project {} adds to the game, in a line of about this length.", i);
        hit.author = "someone";
        hit.source = content::SourceId::Torvane;
        hit.kind = installed::Kind::Mod;
    }
    return hits;
}

// The peer's model: the rows as the maps a plain ListView reads, made before it is timed.
QVariantList row_maps(const lv::FlatModsPage& page) {
    // The keys must match what the ListView's delegate reads from modelData: title, description
    // and installLabel. A key renamed on one side only would leave that text undefined.
    QVariantList maps;
    for (const auto& row : page.rows)
        maps.append(QVariantMap{{"title", q(row.title)}, {"description", q(row.description)},
                                {"installLabel", q(row.install_label)}});
    return maps;
}

// Takes only the title, the subtitle and the two "more" values from the page; everything else is a
// fixed value, so an error or an open project in the page would not be drawn. The rows are not in
// here: they travel through FlatModsRowModel. A key the QML starts to read has to be added here,
// or it reads as undefined.
QVariantMap page_map(const lv::FlatModsPage& page) {
    return {{"title", q(page.title)},     {"subtitle", q(page.subtitle)}, {"kinds", QVariantList()},
            {"everythingRow", false},     {"sourceRow", false},          {"sources", QVariantList()}, {"sourcesComing", QString()},
            {"sortRow", false},           {"sorts", QVariantList()},     {"query", QString()},
            {"targetLine", QString()},    {"progressText", QString()},   {"progress", -1.0},
            {"installResult", QString()}, {"installFailed", false},      {"error", QString()},
            {"more", page.more},           {"moreEnabled", page.more_enabled},
            {"emptyText", QString()},     {"filtersLabel", QString()},   {"filtersOpen", false},
            {"filtersLoading", QString()}, {"filterSections", QVariantList()}, {"filtersClear", QVariantList()},
            {"chips", QVariantList()},    {"project", QVariant()},       {"github", QVariant()},
            {"updateAll", QString()},     {"updateAllEnabled", false},   {"nativeNotice", QString()}};
}

struct Scene {
    // Outlives the page that draws it.
    qt_kit::FlatModsRowModel row_model;
    QQmlEngine engine;
    std::unique_ptr<QObject> stand_ins;
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    std::unique_ptr<QQuickItem> root;

    // Holds the small QML module written by the constructor, and deletes it from disk along with
    // the scene.
    QTemporaryDir modules;

    explicit Scene(const std::string& qml) {
        // The engine looks for a module by turning the dots of its name into folders, so
        // Torvane.Window has to lie in Torvane/Window under the import path.
        const QDir window_module(modules.filePath("Torvane/Window"));
        window_module.mkpath(".");
        // The qmldir file ties each type name to its QML file; without an entry the import would
        // not offer that type.
        write(window_module.filePath("qmldir"), "module Torvane.Window\nGlassLayer 1.0 GlassLayer.qml\nIcon 1.0 Icon.qml\n");
        write(window_module.filePath("GlassLayer.qml"), glass_layer_qml);
        write(window_module.filePath("Icon.qml"), icon_qml);
        // Has to come before the page is created, since its imports are resolved then.
        engine.addImportPath(modules.path());
        QQmlComponent made(&engine);
        made.setData(stand_ins_qml, QUrl());
        stand_ins.reset(made.create());
        // Both names lead to the same object. They are set before the root is created, because its
        // bindings look them up during creation.
        engine.rootContext()->setContextProperty("shell", stand_ins.get());
        engine.rootContext()->setContextProperty("flatPages", stand_ins.get());
        stand_ins->setProperty("mods", page_map(lv::FlatModsPage{}));
        // The pointer is stored as a plain QObject*, the form in which a QML var property can hold
        // it. The scene keeps owning the model.
        stand_ins->setProperty("modsRows", QVariant::fromValue<QObject*>(&row_model));
        QQmlComponent component(&engine);
        // The text comes from memory, so the URL only says where it is taken to lie: relative
        // imports and file names resolve against the FLAT_SHELL_QML folder.
        component.setData(QByteArray::fromStdString(qml), QUrl::fromLocalFile(FLAT_SHELL_QML "/bench.qml"));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        // Null when the QML fails to load or its root is no Item. Going on would measure nothing,
        // so the errors are printed and the run ends.
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::abort();
        }
        window->resize(900, 700);
        // Sets the visual parent only; the unique_ptr still owns the root.
        root->setParentItem(window->contentItem());
        window->show();
        frame();
    }
    static void write(const QString& path, const char* text) {
        QFile file(path);
        // The file closes when this returns, so its content is on disk before the engine reads it.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0) std::abort();
    }
    // No event loop runs during a benchmark, so queued events are handled only here: first those
    // left by property changes, then, after the drawing, those the frame itself caused.
    void frame() {
        QCoreApplication::processEvents();
        (void)window->grabWindow();  // polish, sync and render one frame
        QCoreApplication::processEvents();
    }
};

// Times the whole way from an answer to a drawn frame. Building the scene and the answer happens
// once, before the loop, and the clearing between passes is not timed.
void BM_FlatModsPage(benchmark::State& state) {
    Scene scene(page_qml);
    const auto hits = answer_rows();
    lv::ShellHooks hooks;
    for (auto _ : state) {
        lv::Shell shell;
        shell.browser.searching = true;
        lv::apply_browser_message(shell, hooks, sm::SearchResults{0, 0, hits, std::nullopt, true, {}});
        auto page = lv::flat_mods_page(shell, shell.mods, lv::ModsTarget{});
        // Taken now because the rows are moved into the model below, after which page.rows no
        // longer tells how many there were.
        const bool every_row = page.rows.size() == rows;
        scene.stand_ins->setProperty("mods", page_map(page));
        scene.row_model.show(std::move(page.rows));
        scene.frame();
        // Empties the page and draws it that way off the clock, so that each pass starts from no
        // rows and has to create its delegates again instead of updating those of the pass before.
        state.PauseTiming();
        scene.row_model.show({});
        scene.stand_ins->setProperty("mods", page_map(lv::FlatModsPage{}));
        scene.frame();
        state.ResumeTiming();
        // A page that dropped rows would look fast, so such a run is reported as an error and not
        // as a time.
        if (!every_row) state.SkipWithError("the page did not list every row");
    }
}

// The program's share of the page's time: the answer applied and made into
// the rows the QML reads, without drawing.
void BM_AnswerToPageData(benchmark::State& state) {
    const auto hits = answer_rows();
    lv::ShellHooks hooks;
    for (auto _ : state) {
        lv::Shell shell;
        lv::apply_browser_message(shell, hooks, sm::SearchResults{0, 0, hits, std::nullopt, true, {}});
        auto page = lv::flat_mods_page(shell, shell.mods, lv::ModsTarget{});
        auto map = page_map(page);
        // A new model with no view attached: filling it creates no delegates, which keeps drawing
        // out of this figure. Its construction and destruction are part of the time.
        qt_kit::FlatModsRowModel model;
        model.show(std::move(page.rows));
        benchmark::DoNotOptimize(map);
    }
}

// The rows take the same way through the browser and the page as in BM_FlatModsPage, so both show
// equal texts and labels. Here that work is done before the loop, and only setting the model and
// drawing are timed.
void BM_ListView(benchmark::State& state) {
    Scene scene(list_view_qml);
    // Reached through the alias on the root item, as the list itself is declared inside the QML.
    auto* list = scene.root->property("list").value<QQuickItem*>();
    lv::Shell shell;
    lv::apply_browser_message(shell, {}, sm::SearchResults{0, 0, answer_rows(), std::nullopt, true, {}});
    const auto model = row_maps(lv::flat_mods_page(shell, shell.mods, lv::ModsTarget{}));
    // A ListView creates delegates only for rows in or near its view. With rows at least 64 px
    // high and 8 px apart, at most 10 of the 1,000 start within the 700 px.
    for (auto _ : state) {
        list->setProperty("model", model);
        scene.frame();
        state.PauseTiming();
        // Cleared off the clock for the same reason as in BM_FlatModsPage: the next pass has to
        // create its delegates anew.
        list->setProperty("model", QVariantList());
        scene.frame();
        state.ResumeTiming();
    }
}

// The fixed count becomes part of the run's name, as in "BM_FlatModsPage/iterations:5", so
// summarise() looks runs up by how their names start.
BENCHMARK(BM_FlatModsPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AnswerToPageData)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ListView)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints the page's time divided by the ListView's, so 12 ms against 8 ms would read 1.50 and a
// value below 1 means the page was quicker. The text says ms, which holds only while the
// benchmarks are registered with kMillisecond.
void summarise(const bench_support::Runs& runs) {
    const auto* ours = bench_support::find_run_starting(runs, "BM_FlatModsPage");
    const auto* peer = bench_support::find_run_starting(runs, "BM_ListView");
    // A filter can leave out either run, and a peer time of zero would make the division
    // meaningless, so nothing is printed then.
    if (!ours || !peer || peer->GetAdjustedRealTime() <= 0) return;
    std::printf("ratio flat Mods page / ListView (answer applied and next frame): %.2f (%.4g ms against %.4g ms)\n",
                ours->GetAdjustedRealTime() / peer->GetAdjustedRealTime(), ours->GetAdjustedRealTime(),
                peer->GetAdjustedRealTime());
    // Comes from a benchmark of its own, not from a timer inside the page's run, so it is an
    // estimate of the share and can be absent.
    if (const auto* data = bench_support::find_run_starting(runs, "BM_AnswerToPageData"))
        std::printf("of which the answer applied and made into the page's rows: %.4g ms\n", data->GetAdjustedRealTime());
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the QGuiApplication is made, which picks its platform plugin while being
    // constructed. Offscreen needs no display, and this overrides a value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt takes this choice only before the first QQuickWindow exists, and each Scene makes one.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Done before any engine loads QML, so that imports of the kit's types can be resolved.
    qt_kit::register_kit_types();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
