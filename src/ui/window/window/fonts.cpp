#include "window/fonts.hpp"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace window {

void register_fonts() {
    // Each weight ships as several subset files (latin, latin-ext, cyrillic...);
    // all of them are registered so every script finds its glyphs. They are
    // plain font files, unpacked from WOFF when the window was built.
    QDirIterator files(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) QFontDatabase::addApplicationFont(files.next());
    // No display cut of Bricolage Grotesque ships; large headings use the text cut.
    QFont::insertSubstitution(QStringLiteral("Bricolage Grotesque Display"), QStringLiteral("Bricolage Grotesque"));
    // A text that names no family of its own is drawn in the window's text
    // face, never in whatever the system falls back to.
    QFont base = QGuiApplication::font();
    base.setFamilies({QStringLiteral("Geist")});
    QGuiApplication::setFont(base);
}

}  // namespace window
