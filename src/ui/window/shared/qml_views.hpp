// How the views reach QML: each one once, as a singleton of Torvane.Window
// named after its class, so the QML reads `HomeView.tabs` and says where its
// data comes from, instead of a global `home` any file may shadow.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml>

namespace window {

// Registered before the page loads; the engine that asks first owns the
// name for the process. The view stays the C++ side's (parented as before).
template <typename View>
View* qml_view(const char* name, View* view) {
    qmlRegisterSingletonInstance("Torvane.Window", 1, 0, name, view);
    return view;
}

// What the main window was started with, for the page to choose what it
// shows (`WindowStart.testPage`, ...).
class WindowStart : public QObject {
    Q_OBJECT
    // A test's own page, shown instead of the pages; empty in a normal start.
    Q_PROPERTY(QUrl testPage MEMBER test_page CONSTANT)
    // The design sample's view when the window shows the sample, else null.
    Q_PROPERTY(QObject* designSample MEMBER design_sample CONSTANT)
    // The note the window shows on a page that is not built.
    Q_PROPERTY(QString emptyPageNote MEMBER empty_page_note CONSTANT)

public:
    explicit WindowStart(QObject* parent);
    QUrl test_page;
    QObject* design_sample = nullptr;
    QString empty_page_note;
};

}  // namespace window
