#include "window/fonts.hpp"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>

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
}

}  // namespace window
