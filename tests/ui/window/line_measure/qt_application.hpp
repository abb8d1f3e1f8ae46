// The one application of the test program, offscreen (Qt allows one per
// process), with the window's own fonts registered. It lives until the
// process ends: Qt 6.4 tears its font caches down out of order when an
// application that registered fonts is destroyed at exit.
#pragma once

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdlib>

namespace line_measure_test {

inline QGuiApplication& application() {
    static QGuiApplication* app = [] {
        static int argc = 1;
        static char name[] = "line_measure_tests";
        static char* argv[] = {name, nullptr};
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* made = new QGuiApplication(argc, argv);
        QDirIterator files(QStringLiteral(WINDOW_FONTS_DIR), {QStringLiteral("*.ttf")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) QFontDatabase::addApplicationFont(files.next());
        return made;
    }();
    return *app;
}

}  // namespace line_measure_test
