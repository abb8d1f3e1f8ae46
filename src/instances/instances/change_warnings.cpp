/*
 * Compares an instance's present choice of game, version and loader with the next one and looks in
 * its folder for what the change would affect. The present choice decides which mod files are
 * counted; the two choices together decide whether those mods still load. Worlds are looked for
 * only when the Minecraft version changes.
 */
#include "instances/change_warnings.hpp"

#include <system_error>

namespace instances {
namespace {

namespace fs = std::filesystem;

std::string_view loader_name(shared_enums::LoaderKind kind) {
    switch (kind) {
    case shared_enums::LoaderKind::Quilt: return "Quilt";
    case shared_enums::LoaderKind::Forge: return "Forge";
    case shared_enums::LoaderKind::Neoforge: return "NeoForge";
    default: return "Fabric";
    }
}

// Files directly in the folder whose names end exactly so; links are not followed.
std::size_t count_files(const fs::path& folder, std::initializer_list<std::string_view> endings) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    std::size_t count = 0;
    for (; !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so a link to a file has to be ruled out separately.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const std::string name = it->path().filename().string();
        for (const auto ending : endings)
            if (name.ends_with(ending)) {
                ++count;
                // A name that fits two endings is counted once.
                break;
            }
    }
    return count;
}

bool has_worlds(const fs::path& saves) {
    std::error_code ec;
    fs::directory_iterator it(saves, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code test;
        // A world is a real folder with a level.dat directly inside. The tests have their own
        // error code, so one failing entry doesn't end the walk.
        if (it->is_directory(test) && !it->is_symlink(test) && fs::is_regular_file(it->path() / "level.dat", test))
            return true;
    }
    return false;
}

}  // namespace

std::vector<ChangeWarning> change_warnings(const fs::path& folder, const JavaChoice& now, const JavaChoice& next,
                                           std::string_view pin) {
    const std::string from = now.minecraft.value_or(std::string(pin));
    const std::string to = next.minecraft.value_or(std::string(pin));
    std::vector<ChangeWarning> out;
    // A Java Edition instance without a loader matches neither branch below, so this stays 0 and
    // no mods warning can follow.
    std::size_t mods = 0;
    bool keeps_loader = false;
    std::string old_loader;
    if (!now.minecraft) {
        mods = count_files(folder / "mods", {".tvmod"}) + count_files(folder / "torvane-native-mods", {".tvnmod"});
        keeps_loader = !next.minecraft;
        old_loader = "Torvane";
    } else if (now.loader) {
        mods = count_files(folder / "mods", {".jar", ".jar.disabled"});
        const auto kind = now.loader->kind;
        // Quilt loads Fabric's mods; nothing else loads another loader's.
        keeps_loader = next.minecraft && next.loader &&
                       (next.loader->kind == kind || (kind == shared_enums::LoaderKind::Fabric &&
                                                      next.loader->kind == shared_enums::LoaderKind::Quilt));
        old_loader = loader_name(kind);
    }
    // The loader warning takes the place of the version one. Fabric on 1.20.1 to Quilt on 1.21
    // keeps the loader and warns of the version; Quilt to Fabric warns of the loader, whatever the
    // versions.
    if (mods > 0) {
        if (!keeps_loader) out.push_back({ChangeWarning::Kind::OtherLoader, old_loader, {}});
        else if (from != to) out.push_back({ChangeWarning::Kind::OtherVersion, from, to});
    }
    if (from != to && has_worlds(folder / "saves")) out.push_back({ChangeWarning::Kind::Worlds, from, to});
    return out;
}

}  // namespace instances
