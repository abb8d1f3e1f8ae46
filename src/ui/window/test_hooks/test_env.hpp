// The window's one reader of the variables its tests set (TORVANE_TEST_*).
// Each is read where its hook acts, so a test sets it per run; the variables
// players set too are the start variables, read once as the window opens
// (`window::read_start_variables`).
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace window::test_env {

// The variable's value when it is set (an empty value counts as set), else none.
std::optional<QString> value(const char* name);
// The value, or an empty text when it is not set.
QString text(const char* name);
// Whether it is set, empty or not.
bool is_set(const char* name);
// The value as a whole number; `ok` says whether it read as one.
int int_value(const char* name, bool* ok = nullptr);

// How many files the picker the answer stands in for hands back.
enum class Picks { One, Many };
// TORVANE_TEST_FILE_DIALOG answers a file or folder picker in test builds
// without showing it: "cancel" picks nothing (an empty list); anything else
// is the picked path, or, for a picker of several, the paths apart by ":".
// None when the variable is not set, and always outside test builds: the
// picker shows.
std::optional<QList<QUrl>> file_dialog_answer(Picks picks = Picks::One);

}  // namespace window::test_env
