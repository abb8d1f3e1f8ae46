/*
 * Lists the Java runtimes under the launcher's folder followed by the discovered ones, with no
 * merging of duplicates, and installs one by resolving the requested text to a component that
 * install_mojang_java fetches.
 */
#include "mojang/mojang.hpp"

namespace mojang {

std::vector<JavaRuntime> list_java(const std::filesystem::path& launcher_home, const JavaSearch& search) {
    auto runtimes = find_installed_java(java_runtimes_dir(launcher_home));
    for (auto& found : discover_java_runtimes(search)) runtimes.push_back(std::move(found));
    return runtimes;
}

base::Result<JavaRuntime> install_java(const JavaInstall& request, const base::Progress& progress) {
    TORVANE_TRY_ASSIGN(auto runtime, parse_java_runtime(request.java));
    const JavaDownload download{java_runtimes_dir(request.launcher_home), 8, request.fetch, progress};
    return install_mojang_java(runtime.component, download);
}

}  // namespace mojang
