// The kit's Qt side, offscreen: the culled list's model edits, the scroll bar's
// pointer handling, the toast pump, the clipboard and the Markdown ranges.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#include "qt_kit/culled_model.hpp"
#include "qt_kit/earliest_timer.hpp"
#include "qt_kit/flat_mods_rows.hpp"
#include "qt_kit/hover_frames.hpp"
#include "qt_kit/kit_bridge.hpp"
#include "qt_kit/markdown_ranges.hpp"
#include "qt_kit/qt_desktop.hpp"
#include "qt_kit/recorder_item.hpp"
#include "qt_kit/scrollbar_item.hpp"
#include "qt_kit/shown_rows.hpp"
#include "qt_kit/shown_values.hpp"
#include "qt_kit/toast_pump.hpp"
#include "support/scoped.hpp"

namespace qt_kit {
namespace {

// One application for the binary, gone before the program's static objects
// (Qt's devices are its children).
struct QtApplication : ::testing::Environment {
    int argc = 1;
    char name[17] = "qt_kit_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }
};
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplication);

struct QtKit : ::testing::Test {};

// Records the model's signals, so a reset (which drops every delegate) shows.
struct ModelLog {
    int inserted = 0, removed = 0, changed = 0, resets = 0;
    explicit ModelLog(QAbstractItemModel& m) {
        QObject::connect(&m, &QAbstractItemModel::rowsInserted, [this] { ++inserted; });
        QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [this] { ++removed; });
        QObject::connect(&m, &QAbstractItemModel::dataChanged, [this] { ++changed; });
        QObject::connect(&m, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
};

// The edits a row model tells its views when it moves from `before` to `after`.
template <class Model, class Rows>
void expect_edits(Model& model, const Rows& before, const Rows& after, int inserted, int removed, int changed,
                  int resets) {
    model.show(before);
    ModelLog log(model);
    model.show(after);
    EXPECT_EQ(log.inserted, inserted);
    EXPECT_EQ(log.removed, removed);
    EXPECT_EQ(log.changed, changed);
    EXPECT_EQ(log.resets, resets);
}

TEST_F(QtKit, CulledModelMovesByInsertionsAndRemovals) {
    using cull::Row;
    using cull::Spacer;
    CulledListModel model;
    ModelLog log(model);
    const std::vector<cull::CullItem> first{Row{0}, Row{1}, Row{2}, Spacer{500}};
    model.show(first);
    EXPECT_EQ(model.rowCount(), 4);
    // Scrolled one row on: row 0 becomes a spacer, row 3 appears, the tail shrinks.
    const std::vector<cull::CullItem> next{Spacer{96}, Row{1}, Row{2}, Row{3}, Spacer{404}};
    const int inserted_before = log.inserted;
    model.show(next);
    EXPECT_EQ(model.items(), next);
    EXPECT_EQ(log.resets, 0);
    EXPECT_LE(log.inserted - inserted_before, 3);  // never the whole list again
    EXPECT_EQ(model.data(model.index(1), CulledListModel::RowIndex).toInt(), 1);
    EXPECT_FALSE(model.data(model.index(0), CulledListModel::IsRow).toBool());
    EXPECT_DOUBLE_EQ(model.data(model.index(4), CulledListModel::SpacerHeight).toDouble(), 404);
}

// A list inside a ListView's header (the flat Mods page's installed rows)
// is planned from where its column stands, also before its first measuring
// pass: the header lies above the view's 0, at its negative origin, and a
// list placed by the scroll alone stood a header's height too low, so every
// row fell out of the band as one spacer, and as the header's height
// followed the rows built the page flipped them in and out without end.
TEST_F(QtKit, ACulledListInAListViewsHeaderIsPlannedFromWhereItsColumnStands) {
    using cull::Row;
    QQmlEngine engine;
    QQmlComponent view(&engine);
    view.setData("import QtQuick\nListView { width: 300; height: 200; model: 3; delegate: Item { height: 100 }\n"
                 "    header: Column { width: 300; Item { height: 50; width: 1 }\n"
                 "        Column { objectName: 'rows'; width: 300 } Item { height: 950; width: 1 } } }",
                 QUrl());
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(view.create()));
    ASSERT_TRUE(page) << view.errorString().toStdString();
    ASSERT_DOUBLE_EQ(page->property("contentY").toDouble(), -1000) << "the view's top is the header's";
    auto* header = page->property("headerItem").value<QQuickItem*>();
    ASSERT_TRUE(header);
    auto* rows = header->findChild<QQuickItem*>("rows");
    ASSERT_TRUE(rows);
    CulledList list;
    list.setProperty("flickable", QVariant::fromValue(page.get()));
    list.setProperty("column", QVariant::fromValue(rows));
    // 50 px down the view, four rows of the estimate's height fit in the band.
    list.set_count(4);
    const std::vector<cull::CullItem> built{Row{0}, Row{1}, Row{2}, Row{3}};
    EXPECT_EQ(list.model()->items(), built);
}

// The Mods page's rows move by the edit that keeps the delegates of the rows
// that stay: a redraw of the same answer tells nothing, "More" only inserts,
// a port verdict changes its row, another answer resets.
TEST_F(QtKit, FlatModsRowsMoveByTheSmallestEdit) {
    using Row = launcher_view::FlatModsPage::Row;
    const auto rows = [](std::string_view projects, std::string_view port_of = "") {
        std::vector<Row> made;
        for (const char p : projects) {
            const std::string id(1, p);
            Row row;
            row.id = "mods-result-" + id;
            row.project = id;
            row.title = "Title " + id;
            row.install_id = "mods-install-" + id;
            row.install_label = "Install";
            // The jar check's verdict on the ported version: its pill.
            row.verdict = id == port_of ? "Works" : "Partly";
            row.tone = id == port_of ? 0 : 1;
            made.push_back(std::move(row));
        }
        return made;
    };
    struct Case {
        const char* name;
        std::vector<Row> before, after;
        int inserted, removed, changed, resets;
    };
    const Case cases[] = {
        {"the same rows", rows("abc"), rows("abc"), 0, 0, 0, 0},
        {"more rows after them", rows("ab"), rows("abcd"), 1, 0, 0, 0},
        {"the first rows", rows(""), rows("ab"), 1, 0, 0, 0},
        {"fewer rows", rows("abc"), rows("ab"), 0, 1, 0, 0},
        {"none left", rows("abc"), rows(""), 0, 1, 0, 0},
        {"one row's verdict", rows("abc"), rows("abc", "b"), 0, 0, 1, 0},
        {"another answer", rows("ab"), rows("cd"), 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlatModsRowModel model;
        expect_edits(model, c.before, c.after, c.inserted, c.removed, c.changed, c.resets);
        ASSERT_EQ(model.count(), static_cast<int>(c.after.size()));
        for (int at = 0; at < model.count(); ++at) {
            const auto& want = c.after[static_cast<std::size_t>(at)];
            EXPECT_EQ(model.data(model.index(at), FlatModsRowModel::Element).toString().toStdString(), want.id);
            EXPECT_EQ(model.data(model.index(at), FlatModsRowModel::Verdict).toString().toStdString(), want.verdict);
            EXPECT_EQ(model.data(model.index(at), FlatModsRowModel::Tone).toInt(), want.tone);
        }
    }
    FlatModsRowModel model;
    model.show(rows("abc", "c"));
    for (const char* element : {"mods-result-c", "mods-install-c", "mods-open-c", "mods-port-c"})
        EXPECT_EQ(model.find(element), 2) << element;
    EXPECT_EQ(model.find("mods-result-z"), -1);
    EXPECT_EQ(model.find("mods-more"), -1);
}

// A cached picture written over by its fresh download keeps its file: the
// address a row's badge reads carries the file's version, so the row whose
// icon it is changes (and only that row), and the address still reads that
// file; a file the cache gave no version reads as its plain address.
TEST_F(QtKit, AReplacedPictureFileChangesTheAddressOfItsRowsIcon) {
    using Row = launcher_view::FlatModsPage::Row;
    using File = shell_messages::PictureFile;
    const std::string file = "/cache/mod-browser/images/0a-128.png", other = "/cache/mod-browser/images/0b-128.png";
    const QString plain = QUrl::fromLocalFile(QString::fromStdString(file)).toString();
    std::vector<Row> rows(2);
    rows[0].project = "a";
    rows[0].icon = File{file, "1a-5"};
    rows[1].project = "b";
    rows[1].icon = File{other, "2b-7"};
    FlatModsRowModel model;
    model.show(rows);
    const auto icon = [&](int at) { return model.data(model.index(at), FlatModsRowModel::Icon).toString(); };
    EXPECT_EQ(icon(0), plain + "#1a-5");
    EXPECT_EQ(QUrl(icon(0)).toLocalFile().toStdString(), file) << "the same file is read";
    ModelLog log(model);
    model.show(rows);
    EXPECT_EQ(log.changed, 0) << "a redraw with no new picture changes nothing";
    rows[0].icon = File{file, "3c-5"};
    model.show(rows);
    EXPECT_EQ(log.changed, 1);
    EXPECT_EQ(log.resets, 0);
    EXPECT_EQ(icon(0), plain + "#3c-5");
    EXPECT_EQ(icon(1), QUrl::fromLocalFile(QString::fromStdString(other)).toString() + "#2b-7");
    EXPECT_EQ(qt_kit::picture_address(File{file, ""}), plain);
    EXPECT_EQ(qt_kit::picture_address(std::nullopt), QString());
}

TEST_F(QtKit, ScrollBarJumpsDragsAndClamps) {
    QQmlEngine engine;
    QQmlComponent flick(&engine);
    flick.setData("import QtQuick\nFlickable { width: 300; height: 400; contentHeight: 1600 }", QUrl());
    std::unique_ptr<QQuickItem> target(qobject_cast<QQuickItem*>(flick.create()));
    ASSERT_TRUE(target);
    ScrollBarItem bar;
    bar.setSize({12, 400});
    bar.set_target(target.get());
    EXPECT_TRUE(bar.thumb_shown());
    EXPECT_DOUBLE_EQ(bar.thumb_length(), 100);

    const auto send = [&](QEvent::Type type, qreal y, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(6, y), QPointF(6, y), QPointF(6, y), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &e);
    };
    send(QEvent::MouseButtonPress, 210, Qt::LeftButton);  // below the thumb: jump, middle under the pointer
    EXPECT_NEAR(target->property("contentY").toDouble(), (210.0 - 50) / 300 * 1200, 1e-3);
    send(QEvent::MouseMove, 2000, Qt::LeftButton);  // far below the track: clamped to the end
    EXPECT_DOUBLE_EQ(target->property("contentY").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(bar.thumb_top(), 300);
    send(QEvent::MouseButtonRelease, 2000, Qt::NoButton);
    send(QEvent::MouseMove, 0, Qt::LeftButton);  // after the release nothing scrolls
    EXPECT_DOUBLE_EQ(target->property("contentY").toDouble(), 1200);
}

TEST_F(QtKit, ToastPumpAndClipboard) {
    auto now = glass_toast::Clock::time_point{} + std::chrono::hours(1);
    glass_toast::ToastSlot slot([&] { return now; });
    ToastPump pump(slot);
    int changes = 0;
    QObject::connect(&pump, &ToastPump::toastChanged, [&] { ++changes; });
    slot.show("Copied x");
    pump.tick();
    pump.tick();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pump.message(), "Copied x");
    EXPECT_EQ(pump.generation(), 1U);
    now += std::chrono::milliseconds(4200);
    pump.tick();
    EXPECT_FALSE(pump.shown());

    QtClipboard clipboard;
    clipboard.put(std::string("hello"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
    clipboard.put(glass_toast::Picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}});
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 255));
}

// With no toast the pump rests; a toast shown on another thread wakes it, and
// it rests again once that toast has ended.
TEST_F(QtKit, TheToastPumpRestsUntilAToastShowsFromAnyThread) {
    std::atomic<std::int64_t> ms{3'600'000};
    glass_toast::ToastSlot slot([&] { return glass_toast::Clock::time_point{} + std::chrono::milliseconds(ms.load()); });
    ToastPump pump(slot);
    pump.tick();
    EXPECT_TRUE(pump.resting());
    std::thread([&] { slot.show("Saved."); }).join();
    // The wake itself shows it, not a tick a period later.
    QCoreApplication::processEvents();
    EXPECT_EQ(pump.message(), "Saved.");
    EXPECT_FALSE(pump.resting());
    ms += 4200;
    pump.tick();
    EXPECT_FALSE(pump.shown());
    EXPECT_TRUE(pump.resting());
}

TEST_F(QtKit, MarkdownSpansBecomeFormatRangesInClosingOrder) {
    const appearance::Palette palette = appearance::resolve_appearance(
        shared_enums::Appearance::Dark, {}, appearance::WindowAppearance::Dark, std::nullopt);
    // "é" is two bytes but one UTF-16 unit, so byte offsets must be converted.
    const markdown::MarkdownView view = markdown::render_markdown("é **bold _both_** `c`", true);
    ASSERT_EQ(view.blocks.size(), 1U);
    const auto ranges = format_ranges(view.blocks[0].text, palette);
    ASSERT_EQ(ranges.size(), 3);
    EXPECT_EQ(QString::fromStdString(view.blocks[0].text.content.text).mid(ranges[0].start, ranges[0].length), "both");
    EXPECT_TRUE(ranges[0].format.fontItalic());
    EXPECT_EQ(ranges[1].start, 2);
    EXPECT_EQ(ranges[1].length, 9);
    EXPECT_EQ(ranges[1].format.fontWeight(), 600);
    EXPECT_EQ(ranges[2].format.background().color(), role_colour(markdown::Role::Surface, palette));
}

TEST_F(QtKit, KitClicksReachThePageStateOnlyThroughTheBuiltActions) {
    Kit kit;
    ASSERT_TRUE(kit.useLook("dark-glass"));
    QVariantList tabs = kit.kindTabs("mods-kind");
    ASSERT_EQ(tabs.size(), 5);
    EXPECT_EQ(tabs[2].toMap()["id"].toString(), "mods-kind-Resource packs");
    kit.click("mods-kind-Resource packs");
    EXPECT_EQ(kit.mods_kind(), 0);
    tabs = kit.kindTabs("mods-kind");
    EXPECT_DOUBLE_EQ(tabs[2].toMap()["height"].toDouble(), 42);

    (void)kit.consentRows();
    kit.click("ask-perf");
    kit.click("ask-perf");  // the same built row: still on
    EXPECT_TRUE(kit.consent()[0].toBool());
    EXPECT_FALSE(kit.useLook("sepia"));
}

// The shell's page entrance asks the kit by name, as its QML does: the page
// fades in from nothing while it rises the last 6 px into its place.
TEST_F(QtKit, ThePageEntranceFadesInAndRisesSixPixels) {
    Kit kit;
    struct Case {
        double p, opacity, top;
    };
    for (const auto c : {Case{0, 0, 6}, Case{0.5, 0.5, 3}, Case{1, 1, 0}}) {
        QVariantMap step;
        ASSERT_TRUE(QMetaObject::invokeMethod(&kit, "pageEnter", Q_RETURN_ARG(QVariantMap, step), Q_ARG(qreal, c.p)));
        EXPECT_DOUBLE_EQ(step["opacity"].toDouble(), c.opacity) << c.p;
        EXPECT_DOUBLE_EQ(step["top"].toDouble(), c.top) << c.p;
    }
}

// QML reads the palette's colours from one object the kit keeps, not a new map
// at each read; a binding follows a change of look, and the same look again
// wakes no binding.
TEST_F(QtKit, TheColoursAreOneObjectThatTellsOnlyOfAChangedLook) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Torvane.Kit\n"
                      "QtObject { property QtObject kit: Kit\n"
                      "  property bool one: Kit.colours === Kit.colours\n"
                      "  property color ink: Kit.colours.text\n"
                      "  property color thumb: Kit.colours.scrollbar_thumb }",
                      QUrl());
    std::unique_ptr<QObject> page(component.create());
    ASSERT_TRUE(page) << component.errorString().toStdString();
    auto* kit = qobject_cast<Kit*>(page->property("kit").value<QObject*>());
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(page->property("one").toBool());
    ASSERT_TRUE(kit->useLook("dark-glass"));
    int told = 0, revised = 0;
    QObject::connect(kit->colours(), &KitColours::changed, [&] { ++told; });
    QObject::connect(kit, &Kit::paletteChanged, [&] { ++revised; });

    ASSERT_TRUE(kit->useLook("dark-glass"));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(revised, 0);
    const QColor dark_ink = page->property("ink").value<QColor>();
    ASSERT_TRUE(kit->useLook("light-glass"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(revised, 1);
    EXPECT_NE(page->property("ink").value<QColor>(), dark_ink);
    EXPECT_EQ(page->property("ink").value<QColor>(), kit->colour("text"));
    EXPECT_EQ(page->property("thumb").value<QColor>(), kit->colour("scrollbar_thumb"));
    EXPECT_LT(kit->colour("text").lightness(), 128) << "the light look's dark ink";
    EXPECT_FALSE(kit->colour("no-such-colour").isValid());
}

// Once the window hands over its Launcher, the kit's clicks change that one (and
// stop once it is gone), and the pump shows the toasts of its slot.
TEST_F(QtKit, TheHandedLauncherTakesTheClicksAndFeedsTheToastPump) {
    Kit kit;
    int redrawn = 0;
    QObject::connect(&kit, &Kit::stateChanged, [&] { ++redrawn; });
    auto launcher = std::make_shared<launcher_view::Launcher>(launcher_view::steady_clock());
    launcher->on_redraw = [&] { kit.launcher_redrawn(); };
    kit.use_launcher(launcher);
    (void)kit.kindTabs("mods-kind");
    (void)kit.consentRows();
    (void)kit.serverTabs();
    for (const char* id : {"mods-kind-Resource packs", "ask-crash", "server-tab-Players"}) kit.click(id);
    EXPECT_EQ(launcher->shell.mods.content_kind, 0);
    EXPECT_EQ(launcher->consent_choices, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(launcher->pages.server_tab, 1);
    EXPECT_EQ(kit.server_tab(), 1);
    EXPECT_EQ(redrawn, 4);  // the hand-over and three clicks

    launcher->toasts->show("Copied seed 42");
    auto* pump = qobject_cast<ToastPump*>(kit.toast());
    ASSERT_NE(pump, nullptr);
    pump->tick();
    EXPECT_EQ(pump->message(), "Copied seed 42");
    launcher.reset();  // the kit keeps the one it was handed: its clicks still land
    kit.click("ask-perf");
    EXPECT_TRUE(kit.consent()[0].toBool());
}

}  // namespace
}  // namespace qt_kit

namespace qt_kit {
namespace {

TEST_F(QtKit, CopyingWithoutAClipboardFileGoesToTheSystemClipboardWithAToast) {
    support::ScopedEnv env{{"TORVANE_LAUNCHER_CLIPBOARD", ""}};
    Kit kit;
    kit.copyText("seed 42");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "seed 42");
    auto* pump = qobject_cast<ToastPump*>(kit.toast());
    ASSERT_NE(pump, nullptr);
    pump->tick();
    EXPECT_EQ(pump->message(), "Copied seed 42");
    EXPECT_EQ(pump->generation(), 1U);
}

// The recorders keep the scene bounds of their last paint: a row that moves
// replaces its entry, and the tab row's size is kept apart from its position.
TEST_F(QtKit, RecordersKeepTheLastPaintedSceneBounds) {
    register_kit_types();
    QQmlEngine engine;
    QQmlComponent scene(&engine);
    scene.setData("import QtQuick\nimport Torvane.Kit\n"
                  "Item { property RecorderCells cells: RecorderCells {}\n"
                  "  Item { objectName: 'list'; x: 10; y: 100; width: 200; height: 400\n"
                  "    RowBoundsRecorder { objectName: 'alpha'; cells: parent.parent.cells; name: 'Alpha';"
                  " x: 0; y: 40; width: 200; height: 36 } }\n"
                  "  TabSizeRecorder { objectName: 'tabs'; cells: parent.cells; x: 30; y: 20; width: 280; height: 44 } }",
                  QUrl());
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(scene.create()));
    ASSERT_TRUE(root) << scene.errorString().toStdString();
    auto* cells = qvariant_cast<RecorderCells*>(root->property("cells"));
    ASSERT_TRUE(cells);
    auto* alpha = root->findChild<SceneRecorder*>("alpha");
    auto* tabs = root->findChild<SceneRecorder*>("tabs");
    ASSERT_TRUE(alpha && tabs);

    int tab_changes = 0;
    QObject::connect(cells, &RecorderCells::tabSizeChanged, [&] { ++tab_changes; });

    EXPECT_TRUE(cells->rowBounds("Alpha").isNull());  // nothing painted yet
    alpha->record_now();
    tabs->record_now();
    EXPECT_EQ(cells->rowBounds("Alpha"), QRectF(10, 140, 200, 36));
    EXPECT_EQ(cells->tabSize(), QSizeF(280, 44));
    // The folder's painter repaints on a new size only.
    tabs->record_now();
    EXPECT_EQ(tab_changes, 1);
    tabs->setWidth(300);
    tabs->record_now();
    EXPECT_EQ(tab_changes, 2);

    root->findChild<QQuickItem*>("list")->setY(60);  // the list scrolled
    alpha->record_now();
    EXPECT_EQ(cells->rowBounds("Alpha"), QRectF(10, 100, 200, 36));
    EXPECT_EQ(cells->rows()->size(), 1U);
}

// A hover layer is read once a frame while its fade moves: in over the quick
// 150 ms while hovered, out after the pointer leaves, then no more frames.
TEST_F(QtKit, HoverLayersFadeFrameByFrameAndThenRest) {
    using namespace std::chrono_literals;
    launcher_view::Instant now{};
    const launcher_view::Clock clock = [&] { return now; };
    launcher_view::HoverTracker tracker(clock);
    HoverFrames frames(tracker, clock);
    const QVariantMap box{{"colour", QColor(255, 255, 255, 100)}, {"radius", 10}};
    const QVariantMap plate{{"colour", QColor(255, 255, 255, 31)}, {"radius", 0}, {"plateDepth", 1}};
    // What the layers' bindings read in each frame.
    std::vector<int> alphas;
    std::vector<double> plates;
    QObject::connect(&frames, &HoverFrames::frameChanged, [&] {
        alphas.push_back(frames.layer("button", box).value("colour").value<QColor>().alpha());
        plates.push_back(frames.layer("button", plate).value("opacity").toDouble());
    });
    auto frame_at = [&](std::chrono::milliseconds t) {
        now = launcher_view::Instant{} + t;
        frames.step();
    };

    frame_at(0ms);
    EXPECT_TRUE(alphas.empty());  // nothing hovered: frames read nothing
    frames.record("button", true);  // read at once: the fade starts here
    frame_at(75ms);
    frame_at(150ms);
    EXPECT_FALSE(frames.wants_frame());
    frame_at(400ms);  // at rest: no frame of its own
    ASSERT_EQ(alphas.size(), 3U);
    EXPECT_EQ(alphas[0], 0);
    EXPECT_GT(alphas[1], 0);
    EXPECT_LT(alphas[1], 100);
    EXPECT_EQ(alphas[2], 100);
    EXPECT_DOUBLE_EQ(plates[2], 1.0);

    frames.record("button", false);
    EXPECT_TRUE(frames.wants_frame());
    frame_at(475ms);
    frame_at(560ms);  // the fade-out is over: one last frame clears the layer
    EXPECT_FALSE(frames.wants_frame());
    frame_at(600ms);
    ASSERT_EQ(alphas.size(), 6U);
    EXPECT_EQ(alphas[3], 100);
    EXPECT_GT(alphas[4], 0);
    EXPECT_LT(alphas[4], 100);
    EXPECT_EQ(alphas[5], 0);
    EXPECT_DOUBLE_EQ(plates[5], 0.0);
}

// Each element kind's layer ends where its own fade does: the option rows at
// 7 % ink, the large buttons' washes at their rounded alpha bytes, a list's
// plate at half its alpha and faded by its opacity, a menu entry at its
// tint itself (a danger entry's 31/255, not that alpha squared).
TEST_F(QtKit, HoverLayersEndByTheFadeOfTheirElementKind) {
    using namespace std::chrono_literals;
    launcher_view::Instant now{};
    const launcher_view::Clock clock = [&] { return now; };
    launcher_view::HoverTracker tracker(clock);
    HoverFrames frames(tracker, clock);
    const QColor white(255, 255, 255);
    struct Case {
        const char* what;
        QVariantMap layer;
        int alpha;
    };
    for (const auto& c : std::vector<Case>{
             {"option row", {{"fade", "ink"}, {"radius", 10}}, 18},
             {"icon button", {{"fade", "icon"}, {"radius", 8}, {"colour", QColor(255, 255, 255, 20)}}, 20},
             {"secondary button", {{"fade", "wash"}, {"colour", white}}, 15},
             {"quiet button", {{"fade", "washScaled"}, {"colour", white}, {"factor", 0.5}}, 64},
             {"list entry", {{"fade", "row"}, {"colour", white}, {"plateDepth", 2}, {"factor", 0.5}}, 64},
             {"danger menu entry", {{"fade", "colour"}, {"radius", 10}, {"colour", QColor(0xff, 0x6b, 0x6b, 31)}}, 31},
         }) {
        const QString key = QString::fromLatin1(c.what);
        // Read as the layers' bindings read it, once a frame.
        QVariantMap shown;
        const auto reading =
            QObject::connect(&frames, &HoverFrames::frameChanged, [&] { shown = frames.layer(key, c.layer); });
        now = launcher_view::Instant{};
        frames.record(key, true);
        for (const auto t : {75ms, 150ms, 200ms}) {
            now = launcher_view::Instant{} + t;
            frames.step();
        }
        QObject::disconnect(reading);
        EXPECT_EQ(shown.value("colour").value<QColor>().alpha(), c.alpha) << c.what;
        EXPECT_DOUBLE_EQ(shown.value("opacity").toDouble(), 1.0) << c.what;
        frames.record(key, false);
    }
}

// A view tells QML only of the values that moved: a list equal to the last
// one (a new QVariantList of equal maps) is no change, so its delegates stay.
TEST(ShownValues, OnlyMovedValuesAreToldAndAllWhileStale) {
    const auto rows = [](const QString& status) {
        return QVariant(QVariantList{QVariantMap{{"title", "Pack"}, {"status", status}}});
    };
    ShownValues<3> shown;
    EXPECT_TRUE(shown.take({QVariant(QStringLiteral("Play")), rows("Ready"), QVariant(false)}).all());
    EXPECT_TRUE(shown.take({QVariant(QStringLiteral("Play")), rows("Ready"), QVariant(false)}).none());
    const auto moved = shown.take({QVariant(QStringLiteral("Stop")), rows("Running"), QVariant(false)});
    EXPECT_EQ(moved, std::bitset<3>("011"));
    EXPECT_EQ(shown[0].toString(), QStringLiteral("Stop"));
    EXPECT_FALSE(shown.take(2, QVariant(false)));
    EXPECT_TRUE(shown.take(2, QVariant(true)));
    // Values kept while no one read them are all new to the next reader.
    shown.mark_stale();
    EXPECT_TRUE(shown.take({QVariant(QStringLiteral("Stop")), rows("Running"), QVariant(true)}).all());
}

// A list handed anew keeps the delegates of the rows that stay: only the rows
// between the unchanged head and tail are edited, in place where they can be.
TEST(ShownRows, MovesByEditingOnlyTheRowsBetweenTheUnchangedEnds) {
    const auto rows = [](std::string_view names, std::string_view running = "") {
        QVariantList made;
        for (const char n : names) {
            const QString name(QChar::fromLatin1(n));
            made.append(QVariantMap{{"name", name}, {"status", running.find(n) != running.npos ? "Running" : "Ready"}});
        }
        return made;
    };
    struct Case {
        const char* name;
        QVariantList before, after;
        int inserted, removed, changed, resets;
    };
    const Case cases[] = {
        {"the same rows", rows("abc"), rows("abc"), 0, 0, 0, 0},
        {"one row's status", rows("abcd"), rows("abcd", "b"), 0, 0, 1, 0},
        {"a row added among them", rows("abd"), rows("abcd"), 1, 0, 0, 0},
        {"a row added at the front", rows("bc"), rows("abc"), 1, 0, 0, 0},
        {"the first rows", rows(""), rows("ab"), 1, 0, 0, 0},
        {"a row dropped among them", rows("abcd"), rows("abd"), 0, 1, 0, 0},
        {"none left", rows("abc"), rows(""), 0, 1, 0, 0},
        {"a row renamed and one added", rows("abd"), rows("axcd"), 1, 0, 1, 0},
        {"other rows", rows("ab"), rows("cde"), 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownRows model;
        expect_edits(model, c.before, c.after, c.inserted, c.removed, c.changed, c.resets);
        ASSERT_EQ(model.count(), static_cast<int>(c.after.size()));
        for (int at = 0; at < model.count(); ++at)
            EXPECT_EQ(model.data(model.index(at), ShownRows::Entry), c.after[at]) << at;
    }
    ShownRows model;
    EXPECT_EQ(model.roleNames().value(ShownRows::Entry), QByteArray("entry"));
}

// Only the earliest time asked stays pending: a later one leaves it, an
// earlier one replaces it, and the timer fires once.
TEST(EarliestTimer, KeepsTheEarliestPendingTime) {
    using namespace std::chrono_literals;
    int fired = 0;
    QEventLoop until_fired;
    EarliestTimer timer([&] {
        ++fired;
        until_fired.quit();
    });
    EXPECT_FALSE(timer.remaining());
    timer.arm(60s);
    timer.arm(600s);
    // A coarse timer may come 5 % late, never ten times.
    ASSERT_TRUE(timer.remaining());
    EXPECT_LE(*timer.remaining(), 63s);
    timer.arm(1s);
    EXPECT_LE(*timer.remaining(), 2s);
    // A bound on the wait for a timer that never fires, not a measure of it.
    QTimer::singleShot(30s, &until_fired, &QEventLoop::quit);
    until_fired.exec();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.pending());
    EXPECT_FALSE(timer.remaining());
}

}  // namespace
}  // namespace qt_kit
