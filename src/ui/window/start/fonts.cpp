#include "window/start/fonts.hpp"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>

#include "json/value.hpp"
#include "shell_messages/startup_calls.hpp"
#include "window/start/program.hpp"
#include "window/start/start_messages.hpp"
#include "window/boundary/window.hpp"
#include "window/test_hooks/test_env.hpp"

namespace window {

std::optional<std::string> register_fonts() {
    // Each weight ships as several subset files (latin, latin-ext, cyrillic...);
    // all of them are registered so every script finds its glyphs. They are
    // plain font files, unpacked from WOFF when the window was built.
    QStringList paths;
    QDirIterator files(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) paths.append(files.next());
#if defined(TORVANE_TEST_HOOKS)
    // Test builds: TORVANE_TEST_FONT_FILE is registered as one of them.
    if (test_env::is_set("TORVANE_TEST_FONT_FILE")) paths.append(test_env::text("TORVANE_TEST_FONT_FILE"));
#endif
    std::optional<std::string> failed;
    for (const auto& path : paths) {
        // A font stored plain among the window's resources is read where it
        // lies, in the module's own pages: reading it by name would copy every
        // file (1.5 MB) onto the heap for the whole run.
        const QResource resource(path);
        const bool in_place = resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression;
        const int id = in_place ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                      reinterpret_cast<const char*>(resource.data()), resource.size()))
                                : QFontDatabase::addApplicationFont(path);
        if (id < 0 && !failed) failed = path.toStdString() + " is not a font the text system can read";
    }
    // No display or heading cut of Bricolage Grotesque ships; headings of
    // every size use the text cut.
    QFont::insertSubstitution(QStringLiteral("Bricolage Grotesque Display"), QStringLiteral("Bricolage Grotesque"));
    QFont::insertSubstitution(QStringLiteral("Bricolage Grotesque Heading"), QStringLiteral("Bricolage Grotesque"));
    // A text that names no family of its own is drawn in the window's root
    // family, never in whatever the system falls back to.
    QFont base = QGuiApplication::font();
    base.setFamilies({QStringLiteral("Bricolage Grotesque")});
    QGuiApplication::setFont(base);
    return failed;
}

void fonts_failed(const Start& start, const std::string& error) {
    const std::string message = "bundled fonts: " + error;
    if (!called_through(start, shell_messages::WindowFault{message})) print_error(message.c_str());
}

}  // namespace window
