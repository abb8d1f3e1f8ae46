#include "window/start/start_variables.hpp"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "appearance/appearance.hpp"
#include "glass_toast/glass_toast.hpp"

namespace window {

launcher_view::StartVariables read_start_variables() {
    launcher_view::StartVariables start;
    start.page = run_context::read_start_page();
    if (const QByteArray project = qgetenv("TORVANE_LAUNCHER_PROJECT"); !project.isEmpty())
        start.project = project.toStdString();
    if (qEnvironmentVariableIsSet("TORVANE_LAUNCHER_BENCH"))
        start.bench = std::filesystem::path(qgetenv("TORVANE_LAUNCHER_BENCH").toStdString());
    start.appearance = appearance::environment_override();
    start.home = glass_toast::home_from_environment();
    return start;
}

}  // namespace window
