// The translated texts that the window shows in a fixed room and cuts with "…"
// when they are longer, measured in every shipped language with the window's
// own fonts at the default window size (1180 px). A cut can say the opposite
// of the whole text (Japanese "No version installed" cut to "installed…"),
// so wherever the English text fits its room whole, every translation does.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "qt_application.hpp"

namespace {

using line_measure_test::application;

// One text in its room: the family, pixel size and weight it is drawn in, and
// the width the layout gives it.
struct Room {
    const char* source;
    const char* where;
    int pixels;
    QFont::Weight weight;
    double width;
    // A placeholder's value, when the text has one.
    const char* version = nullptr;
};

// The side list is 248 px wide; a row's status line starts 58 px in, keeps
// 40 px at the right for the row's menu button (glass; 8 px in the flat look)
// and 12 px for its dot: 118 px of Geist 12. The account card's kind line is
// at most 150 px of Geist 12 from 1180 px on.
const Room rooms[] = {
    {"Running", "side list status", 12, QFont::Normal, 118},
    {"Starting", "side list status", 12, QFont::Normal, 118},
    {"Modpack", "side list status", 12, QFont::Normal, 118},
    {"From Torvane's registry", "side list status", 12, QFont::Normal, 118},
    {"No version installed", "side list status", 12, QFont::Normal, 118},
    {"Update available", "side list status", 12, QFont::Normal, 118},
    {"Ready", "side list status", 12, QFont::Normal, 118},
    {"Needs preparing", "side list status", 12, QFont::Normal, 118},
    {"{version} is not installed", "side list status", 12, QFont::Normal, 118, "v2026.1.1"},
    {"Native build · {version}", "side list status", 12, QFont::Normal, 118, "v2026.1.1"},
    {"Microsoft account", "account kind", 12, QFont::Normal, 150},
    {"Offline", "account kind", 12, QFont::Normal, 150},
};

double width_of(const QString& text, const Room& room) {
    QFont font(QStringLiteral("Geist"));
    font.setPixelSize(room.pixels);
    font.setWeight(room.weight);
    return QFontMetricsF(font).horizontalAdvance(text);
}

}  // namespace

TEST(TranslationsFit, EveryLanguageFitsTheRoomsThatCut) {
    application();
    ASSERT_FALSE(QFontDatabase::families().filter(QStringLiteral("Geist")).isEmpty()) << WINDOW_FONTS_DIR;
    std::vector<std::string> too_long;
    QDirIterator catalogues(QStringLiteral(TORVANE_I18N_DIR), {QStringLiteral("*.json")}, QDir::Files);
    int read = 0;
    while (catalogues.hasNext()) {
        const QString path = catalogues.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QJsonObject entries = QJsonDocument::fromJson(file.readAll()).object();
        ++read;
        for (const Room& room : rooms) {
            const auto filled = [&](QString text) {
                if (room.version) text.replace(QStringLiteral("{version}"), QString::fromUtf8(room.version));
                return text;
            };
            const QString source = QString::fromUtf8(room.source);
            // Where English is cut too, the room is the cut's, in every language.
            if (width_of(filled(source), room) > room.width) continue;
            const QString shown = filled(entries.value(source).toString(source));
            const double width = width_of(shown, room);
            if (width > room.width)
                too_long.push_back(QFileInfo(path).baseName().toStdString() + " " + room.where + ": \"" +
                                   shown.toStdString() + "\" " + std::to_string(static_cast<int>(width)) + " px in " +
                                   std::to_string(static_cast<int>(room.width)));
        }
    }
    EXPECT_GT(read, 80);
    EXPECT_TRUE(too_long.empty()) << too_long.size() << " longer than their room:\n" << [&] {
        std::string all;
        for (const auto& line : too_long) all += line + "\n";
        return all;
    }();
}
