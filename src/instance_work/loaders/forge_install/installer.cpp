// The installer jar fetched against its published digest, its libraries
// brought in, the processors run, and the version file written last.
#include <thread>

#include <fmt/format.h>

#include "http_agent/http_agent.hpp"
#include "instances/checks.hpp"
#include "json/codec.hpp"
#include "json/error.hpp"
#include "json/reader.hpp"
#include "forge_install/forge_install.hpp"
#include "platform/files.hpp"
#include "base/text.hpp"

namespace forge_install {
namespace fs = std::filesystem;
namespace {

// A digest file may name its file after the digest: "ab12  forge.jar" gives "ab12". A body that is
// blank throughout gives an empty string.
std::string first_word(std::string_view body) {
    std::string text = base::lossy_text(body);
    auto start = text.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string::npos) return {};
    auto end = text.find_first_of(" \t\r\n\f\v", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The error code is dropped on purpose: failing to delete the folder neither throws nor changes
// the outcome of the install.
void remove_quietly(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace

// The loader kind decides the shape of the Maven version. Forge joins both versions, so Minecraft
// 1.20.1 with loader 47.2.0 gives "1.20.1-47.2.0", while NeoForge normally uses the loader version
// alone.
InstallerSource installer_source(LoaderKind kind, std::string_view loader, std::string_view minecraft) {
    if (kind == LoaderKind::Forge)
        return {"Forge", std::string(endpoints::forge_maven), "net/minecraftforge", "forge",
                fmt::format("{}-{}", minecraft, loader)};
    std::string repository = fmt::format("{}/releases", endpoints::neoforge_maven);
    // For this one game version NeoForge's artifact is called "forge" and its version is joined in
    // Forge's way.
    if (minecraft == "1.20.1")
        return {"NeoForge", repository, "net/neoforged", "forge", fmt::format("{}-{}", minecraft, loader)};
    return {"NeoForge", repository, "net/neoforged", "neoforge", std::string(loader)};
}

// The listed artifact path wins; without one the path is worked out from the Maven name, and a
// library with neither is an error. An empty digest or URL counts as absent, which the fetching
// step relies on to tell a library to download from one the processors make.
base::Result<LibraryLocation> library_location(const json::Value& library) {
    const json::Value* downloads = library.find("downloads");
    const json::Value* artifact = downloads ? downloads->find("artifact") : nullptr;
    LibraryLocation location;
    if (const json::String* path = json::string_at(artifact, {"path"})) {
        location.path = *path;
    } else {
        const json::String* name = json::string_at(&library, {"name"});
        if (!name) return base::fail("A library has no name");
        TORVANE_TRY_ASSIGN(location.path, loaders::maven_library_path(*name));
    }
    if (const json::String* sha1 = json::string_at(artifact, {"sha1"}); sha1 && !sha1->empty()) location.sha1 = *sha1;
    if (const json::String* url = json::string_at(artifact, {"url"}); url && !url->empty()) location.url = *url;
    return location;
}

// Sorts each library into one of four cases: already present, packed in the installer, left for
// the processors to make, or to be downloaded. Downloads are gathered and run together at the end,
// so the result describes files on disk only once this has succeeded.
base::Result<FetchedLibraries> fetch_installer_libraries(LoaderKind kind, const json::Array& libraries,
                                                             const fs::path& folder, const Installer& installer,
                                                             const Fetch& fetch) {
    FetchedLibraries fetched;
    std::vector<loaders::LibraryTask> downloads;
    for (const auto& library : libraries) {
        TORVANE_TRY_ASSIGN(auto location, library_location(library));
        // The path comes from the installer's JSON, so it goes through the path check before it is
        // joined to the game folder.
        TORVANE_TRY_ASSIGN(auto relative, mojang::checked_version_path(location.path));
        const fs::path file = folder / "libraries" / relative;
        auto have = mojang::file_sha1(file);
        auto packed = installer.reader.read("maven/" + location.path);
        if (!packed) return base::fail(fmt::format("{}: {}", base::display(installer.path), packed.error().message()));
        // An unlisted digest is taken on the word of where the file comes
        // from, the same on every install: the loader's repository or Maven
        // Central, as when it was downloaded.
        const bool trusted_source =
            !location.sha1 && location.url && loaders::trusted_unpinned_url(kind, *location.url);
        // A present file is replaced only when a listed digest disagrees with it. Without a listed
        // digest it stays as it is, and the test below decides whether a processor may run from
        // it.
        bool needed = !have || (location.sha1 && *have != *location.sha1);
        if (!needed) {
            // A present file is checked as a missing one would be brought:
            // by its listed digest, else by the installer's bytes when it
            // carries them, else by its trusted source.
            const bool checked = location.sha1 || (*packed ? mojang::bytes_sha1_hex(**packed) == *have : trusted_source);
            if (checked) fetched.checked.insert(file);
            continue;
        }
        if (*packed) {
            if (location.sha1 && mojang::bytes_sha1_hex(**packed) != *location.sha1)
                return base::fail(
                    fmt::format("The installer's {} is not the one listed ({})", location.path, *location.sha1));
            TORVANE_TRY(mojang::write_via_partial(file, **packed));
            fetched.checked.insert(file);
        } else if (!location.url) {
            // Neither packed nor downloadable, so a processor has to produce it. The digest is
            // carried along for install_forge to compare once the processors have run.
            fetched.made.push_back({file, location.sha1});
        } else {
            // Without a listed digest the download is checked against the one
            // its repository publishes; the processors still run it only from
            // a trusted repository.
            auto sha1 = location.sha1;
            if (!sha1) TORVANE_TRY_ASSIGN(sha1, loaders::published_sha1(*location.url, fetch));
            downloads.push_back({file, *location.url, sha1});
            // The file is entered before its download has run. That holds because a failed
            // download below returns an error and the set is never handed out.
            if (location.sha1 || trusted_source) fetched.checked.insert(file);
        }
    }
    TORVANE_TRY(loaders::download_libraries(downloads, fetch));
    return fetched;
}

// Each stage needs the one before it: the installer jar, its profile, the libraries, the
// processors, then the check of what they made. The version folder is written after all of these,
// so a failure in an earlier stage leaves it untouched. Returns the id of the installed version.
base::Result<std::string> install_forge(LoaderKind kind, std::string_view loader, std::string_view minecraft,
                                            const fs::path& folder, const fs::path& java, const Fetch& fetch,
                                            const base::Progress& progress) {
    const auto source = installer_source(kind, loader, minecraft);
    const auto say = [&](const std::string& line) {
        if (progress) progress(line);
    };
    // The artifact name is used twice, as a folder and in the file name, as in
    // "net/minecraftforge/forge/1.20.1-47.2.0/forge-1.20.1-47.2.0-installer.jar".
    const std::string relative = fmt::format("{0}/{1}/{2}/{1}-{2}-installer.jar", source.group_path, source.artifact,
                                             source.maven_version);
    const std::string url = fmt::format("{}/{}", source.repository, relative);
    TORVANE_TRY_ASSIGN(auto checked_relative, mojang::checked_version_path(relative));
    const fs::path destination = folder / "libraries" / checked_relative;

    TORVANE_TRY_ASSIGN(auto digest_body, fetch(url + ".sha1"));
    const std::string expected = first_word(digest_body);
    // A missing file has no digest and so differs too. A jar already there with the published
    // digest is used again, though the digest itself is fetched on every run.
    if (mojang::file_sha1(destination) != expected) {
        say(fmt::format("Downloading the {} {} installer", source.label, loader));
        auto body = mojang::fetch_verified(fetch, url, expected);
        if (!body) return base::fail(fmt::format("{} {}", url, body.error().message()));
        TORVANE_TRY(mojang::write_via_partial(destination, *body));
    }

    TORVANE_TRY_ASSIGN(auto archive, mojang::ZipReader::open(destination));
    Installer installer{destination, std::move(archive)};
    TORVANE_TRY_ASSIGN(auto profile, content_shared::read_zip_json(installer, "install_profile.json"));
    if (profile.find("versionInfo"))
        return base::fail(fmt::format(
            "{} {} has an installer from before Minecraft 1.12.2, which Torvane can't run yet.", source.label, loader));
    // The profile names the game version it was made for. A missing or non-text value is refused
    // like a different one, before any library is fetched.
    const json::Value* for_minecraft = profile.find("minecraft");
    if (!for_minecraft || !for_minecraft->is_string() || *for_minecraft->as_string() != minecraft)
        return base::fail(fmt::format("{} {} is for Minecraft {}, not {}", source.label, loader,
                                          for_minecraft ? json::to_string(*for_minecraft) : std::string("null"),
                                          minecraft));
    const json::String* version_name = json::string_at(&profile, {"json"});
    TORVANE_TRY_ASSIGN(auto version, content_shared::read_zip_json(installer, version_name ? version_name->view() : "/version.json"));

    // The profile's libraries and the version's are fetched as one list, but only the version's
    // are written to the installed version file further down.
    json::Array all;
    if (const json::Value* own = profile.find("libraries"); own && own->is_array()) all = *own->as_array();
    if (const json::Value* listed = version.find("libraries"); listed && listed->is_array())
        all.insert(all.end(), listed->as_array()->begin(), listed->as_array()->end());
    say(fmt::format("Downloading {} {} ({} libraries)", source.label, loader, all.size()));
    TORVANE_TRY_ASSIGN(auto fetched, fetch_installer_libraries(kind, all, folder, installer, fetch));

    const std::string loader_id = kind == LoaderKind::Forge ? "forge" : "neoforge";
    TORVANE_TRY_ASSIGN(auto work_name, mojang::checked_version_path(fmt::format("{}-{}", loader_id, loader)));
    const fs::path work = folder / ".torvane-install" / work_name;
    // Clears what an interrupted run may have left, so the processors start without its files.
    remove_quietly(work);
    // The lambda catches the early returns of the steps inside it, so the work folder is removed
    // after a failure as well. The error is passed on only after that.
    base::Result<void> processed = [&]() -> base::Result<void> {
        TORVANE_TRY_ASSIGN(auto table, build_processor_data(profile, installer, minecraft, folder, work));
        return run_processors(profile, folder, java, progress, table, fetched.checked);
    }();
    remove_quietly(work);
    TORVANE_TRY(processed);

    // A processor can end without an error and still not have made its file, so the results are
    // looked at on disk. With no listed digest, being present is enough.
    for (const auto& made : fetched.made) {
        auto have = mojang::file_sha1(made.path);
        if (!have || (made.sha1 && *have != *made.sha1))
            return base::fail(
                fmt::format("{}'s installer left {} missing or changed", source.label, base::display(made.path)));
    }

    const std::string id = instances::loader_version_id(kind, loader, minecraft);
    if (json::Value* listed = version.find("libraries"); listed && listed->is_array()) {
        // Every library gets an explicit path, URL and digest, with null for what is absent. A
        // library that gave only a Maven name then carries its path in the version file as well.
        for (auto& library : *listed->as_array()) {
            if (!library.is_object()) continue;
            TORVANE_TRY_ASSIGN(auto location, library_location(library));
            json::Object artifact;
            artifact.emplace_back("path", location.path);
            artifact.emplace_back("url", location.url ? json::Value(*location.url) : json::Value(nullptr));
            artifact.emplace_back("sha1", location.sha1 ? json::Value(*location.sha1) : json::Value(nullptr));
            json::Object downloads;
            downloads.emplace_back("artifact", json::Value(std::move(artifact)));
            library.set("downloads", json::Value(std::move(downloads)));
        }
    }
    // The same id names the version, its folder, its JSON file and the jar copied below, so these
    // have to change together.
    version.set("id", id);
    version.set("jar", id);

    TORVANE_TRY_ASSIGN(auto id_path, mojang::checked_version_path(id));
    const fs::path target = folder / "versions" / id_path;
    const fs::path vanilla = folder / "versions" / minecraft / (std::string(minecraft) + ".jar");
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) return base::fail(base::file_error(vanilla, ec.value()));
    // The unmodified game jar must already be in the versions folder, since nothing here downloads
    // it. The read is capped at 1 GiB (1 << 30 bytes).
    TORVANE_TRY_ASSIGN(auto jar, platform::read_bytes(vanilla, 1ull << 30));
    // The copy is the vanilla jar's: its failure names that jar.
    if (auto copied = mojang::write_via_partial(target / (id + ".jar"), jar); !copied)
        return base::fail(copied.error().os_code() != 0 ? base::file_error(vanilla, copied.error().os_code())
                                                        : copied.error());
    // Comes after the jar, so a failed copy does not leave a newly written version file naming a
    // jar that is not there.
    TORVANE_TRY(mojang::write_via_partial(target / (id + ".json"), json::to_string_pretty(version)));
    return id;
}

}  // namespace forge_install
