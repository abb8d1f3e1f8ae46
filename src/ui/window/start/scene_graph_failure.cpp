#include "window/start/scene_graph_failure.hpp"

#include <QGuiApplication>
#include <QTimer>

#include "json/writer.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "window/start/program.hpp"
#include "shell_messages/startup_calls.hpp"

namespace window {
namespace {

void scene_graph_failed(const Start& start, const QString& message) {
    const auto answer = called_through(start, shell_messages::WindowFailed{message.toStdString()});
    // Relaunched: the child is the launcher now and this one ends with 0; else
    // the program writes the crash report as the entry returns.
    QGuiApplication::exit(answer && answer->relaunched ? 0 : 1);
}

#if defined(TORVANE_TEST_HOOKS)
// TORVANE_TEST_SCENE_GRAPH_FAILURE=<folder>: each process records its
// arguments and renderer as <folder>/<pid>.json, then fails as a driver would.
void force_failure_for_tests(QQuickWindow& shown, const Start& start) {
    const auto folder = platform::env::text("TORVANE_TEST_SCENE_GRAPH_FAILURE");
    if (!folder || folder->empty()) return;
    json::Object record;
    json::Array words;
    if (auto own = platform::own_arguments())
        for (auto& word : *own) words.push_back(json::Value(std::move(word)));
    record.emplace_back("args", json::Value(std::move(words)));
    const auto backend = platform::env::text("QT_QUICK_BACKEND");
    record.emplace_back("backend", backend ? json::Value(*backend) : json::Value(nullptr));
    json::Writer w;
    w.value(json::Value(std::move(record)));
    (void)platform::write_atomically(std::filesystem::path(*folder) / (std::to_string(platform::process_id()) + ".json"),
                                     w.str());
    QTimer::singleShot(0, &shown, [&start] {
        scene_graph_failed(start, QStringLiteral("forced for the test: Failed to create OpenGL context"));
    });
}
#endif

}  // namespace

void watch_scene_graph(QQuickWindow& shown, const Start& start) {
    QObject::connect(&shown, &QQuickWindow::sceneGraphError, &shown,
                     [&start](QQuickWindow::SceneGraphError, const QString& message) { scene_graph_failed(start, message); });
#if defined(TORVANE_TEST_HOOKS)
    force_failure_for_tests(shown, start);
#endif
}

}  // namespace window
