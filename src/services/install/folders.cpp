/*
 * Settles which folder the launcher is installed in, and compares paths as text without touching
 * the disk.
 */
#include "base/text.hpp"
#include "install/install.hpp"
#include "platform/environment.hpp"
#include "platform/folders.hpp"

#include <cstdlib>

namespace fs = std::filesystem;

namespace install {
namespace {

std::string without_trailing_separators(const fs::path& path) {
    // A lone "/" keeps its separator, so the root never becomes an empty text.
    std::string text = base::lossy_text(path.string());
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

fs::path install_folder_for(const fs::path& chosen) {
    fs::path last = chosen;
    // "/games/Lumeric Launcher/" has an empty last component, so its parent is compared instead;
    // without this the product's name would be appended twice.
    if (last.filename().empty() && last.has_parent_path()) last = last.parent_path();
    if (base::ascii_iequal(last.filename().string(), product_name)) return chosen;
    return chosen / product_name;
}

fs::path default_install_dir() {
    if (auto dir = platform::env::path("TORVANE_LAUNCHER_SETUP_DIR")) return install_folder_for(*dir);
    auto data = platform::data_folder();
    return (data ? *data : platform::temp_folder()) / "Programs" / product_name;
}

bool same_path(const fs::path& a, const fs::path& b) {
    return without_trailing_separators(a) == without_trailing_separators(b);
}

}  // namespace install
