#include "window/fonts.hpp"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>

namespace window {

void register_fonts() {
    // Each weight ships as several subset files (latin, latin-ext, cyrillic...);
    // all of them are registered so every script finds its glyphs.
    QDirIterator files(QStringLiteral(":/fonts"), {QStringLiteral("*.woff")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) QFontDatabase::addApplicationFont(files.next());
    // No display cut of Bricolage Grotesque ships; large headings use the text cut.
    QFont::insertSubstitution(QStringLiteral("Bricolage Grotesque Display"), QStringLiteral("Bricolage Grotesque"));
}

}  // namespace window
