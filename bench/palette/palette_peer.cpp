// The palette benchmark's peer: the least Qt Quick program that filters the
// same 300 labels, a TextInput above a ListView in a 1180 x 760 window. It
// types into itself as the launcher's test pointer does (a letter, then
// Backspace, in turn) and writes, one line per keystroke, the microseconds
// from the key to the next frame on screen.
//   palette_peer RESULTS KEYSTROKES LABEL...
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {

// Loads a one-window QML scene and drives it with synthetic key events, timing each one up to the
// handling of the next frameSwapped signal. main passes the labels to QML, waits for a first frame
// and a short settling time, then makes the first call to next_key. From there next_key and its
// one-shot frame handler call each other through a timer, so one keystroke is in flight at a time.
// A shared Typist carries the countdown and the collected lines, and the results file is written
// when the countdown ends.
const char* scene = R"(
import QtQuick
Window {
    width: 1180; height: 760; visible: true
    TextInput { id: query; objectName: "query"; focus: true; x: 16; y: 16; width: 560; height: 32; font.pixelSize: 16 }
    ListView {
        x: 16; y: 56; width: 560; height: 680; clip: true
        model: labels.filter(label => label.toLowerCase().includes(query.text.trim().toLowerCase()))
        delegate: Text { required property string modelData; width: 560; height: 40; text: modelData; font.pixelSize: 15 }
    }
})";

struct Typist {
    QQuickWindow* window = nullptr;
    QString results;
    int left = 0;
    bool letter = true;
    QByteArray lines;
};

void next_key(std::shared_ptr<Typist> typist) {
    // Tests the old value and then lowers it: with left = 2, two calls type and the third writes
    // the file and quits.
    if (typist->left-- <= 0) {
        QFile file(typist->results);
        if (file.open(QIODevice::WriteOnly)) file.write(typist->lines);
        QGuiApplication::quit();
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    // The handler has to disconnect itself, but connect returns the handle only after the lambda
    // is built, so both share a heap slot that is filled in afterwards.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(typist->window, &QQuickWindow::frameSwapped, typist->window, [typist, once, began] {
        QObject::disconnect(*once);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
        typist->lines += QByteArray::number(static_cast<qint64>(took.count())) + '\n';
        // The pause falls outside the measured time, as the next call takes its own start time.
        QTimer::singleShot(50, typist->window, [typist] { next_key(typist); });
    });
    const bool letter = typist->letter;
    typist->letter = !letter;
    // The "s" travels as the event's text, so the key code need not name it. The Backspace that
    // follows empties the query again, which brings back the full list.
    QKeyEvent press(QEvent::KeyPress, letter ? Qt::Key_unknown : Qt::Key_Backspace, Qt::NoModifier,
                    letter ? QStringLiteral("s") : QString());
    QKeyEvent release(QEvent::KeyRelease, letter ? Qt::Key_unknown : Qt::Key_Backspace, Qt::NoModifier,
                      letter ? QStringLiteral("s") : QString());
    QCoreApplication::sendEvent(typist->window, &press);
    QCoreApplication::sendEvent(typist->window, &release);
    // Asks for a frame even if the key changed nothing visible; without one the handler would not
    // fire and the run would stall.
    typist->window->update();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Checked after the application is built, since Qt takes its own options out of argc. Having
    // no labels is allowed.
    if (argc < 3) return 2;
    QStringList labels;
    for (int i = 3; i < argc; ++i) labels.append(QString::fromUtf8(argv[i]));
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("labels"), labels);
    engine.loadData(scene);
    if (engine.rootObjects().isEmpty()) return 1;
    auto typist = std::make_shared<Typist>();
    typist->window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!typist->window) return 1;
    typist->results = QString::fromLocal8Bit(argv[1]);
    typist->left = QByteArray(argv[2]).toInt();
    // Start-up work ends before the first keystroke is timed.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(typist->window, &QQuickWindow::frameSwapped, typist->window, [typist, once] {
        QObject::disconnect(*once);
        QTimer::singleShot(300, typist->window, [typist] { next_key(typist); });
    });
    return app.exec();
}
