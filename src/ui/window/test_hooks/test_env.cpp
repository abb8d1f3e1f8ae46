/*
 * Reads the environment through Qt for the test hooks and turns one variable into a file picker's
 * answer. Nothing is cached here, so each call looks its variable up again.
 */
#include "window/test_hooks/test_env.hpp"

#include <QLatin1String>
#include <QtGlobal>

namespace window::test_env {

std::optional<QString> value(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name);
}

QString text(const char* name) { return qEnvironmentVariable(name); }

bool is_set(const char* name) { return qEnvironmentVariableIsSet(name); }

// Gives 0 both for "0" and for an unset or unreadable value; `ok` tells them apart.
int int_value(const char* name, bool* ok) { return qEnvironmentVariableIntValue(name, ok); }

std::optional<QList<QUrl>> file_dialog_answer([[maybe_unused]] Picks picks) {
#if defined(TORVANE_TEST_HOOKS)
    const auto answer = value("TORVANE_TEST_FILE_DIALOG");
    if (!answer) return std::nullopt;
    QList<QUrl> files;
    if (*answer == QLatin1String("cancel")) return files;
    // A single path keeps its colons; for several, "/a::/b" gives two files, as empty parts are
    // skipped.
    if (picks == Picks::One) files.append(QUrl::fromLocalFile(*answer));
    else
        for (const auto& file : answer->split(QLatin1Char(':'), Qt::SkipEmptyParts))
            files.append(QUrl::fromLocalFile(file));
    return files;
#else
    return std::nullopt;
#endif
}

}  // namespace window::test_env
