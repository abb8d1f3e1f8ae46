// The culled list against a plain ListView of the same 10,000 rows of mixed
// heights, both scrolled along the same path under Qt Quick's software
// renderer: time per frame, resident size and live delegates.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "qt_kit/kit_bridge.hpp"

namespace {

constexpr int rows = 10000;

const char* culled_qml = R"(
import QtQuick
import Torvane.Kit
Item {
    width: 600; height: 700
    property alias flick: flick
    property alias column: column
    CulledList { id: culled; objectName: "culled"; flickable: flick; column: column; count: 10000 }
    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight
        onContentYChanged: culled.plan()
        Column {
            id: column
            width: flick.width
            Repeater {
                model: culled.model
                Rectangle {
                    required property bool isRow
                    required property int rowIndex
                    required property real spacerHeight
                    width: column.width
                    height: isRow ? 40 + (rowIndex * 37) % 80 : spacerHeight
                    color: isRow ? (rowIndex % 2 ? "#223" : "#334") : "transparent"
                    Text { visible: isRow; text: "Row " + rowIndex; color: "white" }
                }
            }
        }
    }
})";

const char* list_view_qml = R"(
import QtQuick
Item {
    width: 600; height: 700
    property alias flick: flick
    ListView {
        id: flick
        anchors.fill: parent
        model: 10000
        delegate: Rectangle {
            required property int index
            width: ListView.view.width
            height: 40 + (index * 37) % 80
            color: index % 2 ? "#223" : "#334"
            Text { text: "Row " + index; color: "white" }
        }
    }
})";

double resident_mib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Heap bytes in use: unlike the resident size, it falls again when a scene is
// freed, so the scene built second is measured as fairly as the first.
double heap_mib() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

struct Scene {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    std::unique_ptr<QQuickItem> root;
    QQuickItem* flick = nullptr;

    explicit Scene(const char* qml) {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::abort();
        }
        window->resize(600, 700);
        root->setParentItem(window->contentItem());
        flick = root->property("flick").value<QQuickItem*>();
        window->show();
        frame();
    }
    void frame() {
        QCoreApplication::processEvents();
        (void)window->grabWindow();  // polish, sync and render one frame
        QCoreApplication::processEvents();
    }
    int live_delegates() const {
        auto* content = flick->property("contentItem").value<QQuickItem*>();
        int n = 0;
        std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                if (child->inherits("QQuickRectangle")) ++n;
                else count(child);
            }
        };
        count(content);
        return n;
    }
};

// The fixed path: down in 97 px steps, a jump back to the middle, then up.
double path_y(std::int64_t step) {
    const std::int64_t s = step % 600;
    if (s < 300) return static_cast<double>(s) * 97.0;
    return 300000.0 - static_cast<double>(s - 300) * 131.0;
}

void run(benchmark::State& state, const char* qml) {
    const double heap_before = heap_mib();
    Scene scene(qml);
    std::int64_t step = 0;
    for (auto _ : state) {
        const double max = std::max(0.0, scene.flick->property("contentHeight").toDouble() - scene.flick->height());
        scene.flick->setProperty("contentY", std::min(max, path_y(step++)));
        scene.frame();
    }
    state.counters["scene_heap_MiB"] = heap_mib() - heap_before;
    state.counters["resident_MiB"] = resident_mib();
    state.counters["live_delegates"] = scene.live_delegates();
}

void BM_CulledList(benchmark::State& state) { run(state, culled_qml); }
void BM_ListView(benchmark::State& state) { run(state, list_view_qml); }

BENCHMARK(BM_CulledList)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_ListView)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Prints the ratios of ours to ListView's: time per frame, the heap a scene
// holds and its live delegates. The resident size is the whole process's, so
// compare it between separate runs of each (--benchmark_filter).
// A run's time per frame and its counters of memory held.
std::map<std::string, double> figures(const bench_support::Run& run) {
    std::map<std::string, double> out{{"time per frame", run.GetAdjustedRealTime()}};
    for (const char* name : {"scene_heap_MiB", "live_delegates"})
        if (auto c = run.counters.find(name); c != run.counters.end()) out[name] = c->second;
    return out;
}

void summarise(const bench_support::Runs& runs) {
    const auto* ours = bench_support::find_run(runs, "BM_CulledList/iterations:600");
    const auto* peer = bench_support::find_run(runs, "BM_ListView/iterations:600");
    if (!ours || !peer) return;
    const auto peer_figures = figures(*peer);
    for (const auto& [name, value] : figures(*ours))
        if (auto p = peer_figures.find(name); p != peer_figures.end() && p->second > 0)
            std::printf("ratio culled/ListView (%s): %.2f (%.4g against %.4g)\n", name.c_str(), value / p->second,
                        value, p->second);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qt_kit::register_kit_types();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
