// What a Home tab's file picker hands back (the Worlds tab's data packs, the
// Packs tab's packs): the chosen files as local paths, and in test builds the
// answer TORVANE_TEST_FILE_DIALOG gives in place of the picker.
#pragma once

#include <QList>
#include <QUrl>
#include <filesystem>
#include <optional>
#include <vector>

namespace window::picked_files {

// "cancel" (no files), or the chosen files apart by ":"; none outside test
// builds or when the variable is not set.
std::optional<QList<QUrl>> test_dialog_answer();

std::vector<std::filesystem::path> local_files(const QList<QUrl>& files);

}  // namespace window::picked_files
