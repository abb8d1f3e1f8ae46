#include "window/start/start_messages.hpp"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace window {
namespace {

QtMessageHandler previous_handler = nullptr;
std::string first_line;  // only touched on the GUI thread during start-up

void hold_message(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (first_line.empty()) first_line = message.section(QLatin1Char('\n'), 0, 0).toStdString();
    if (type != QtFatalMsg) return;
    std::string reason = "the window could not open: " + first_line;
    print_error(reason.c_str());
    // Qt aborts after a fatal message; leave with our code before it does.
    std::_Exit(1);
}

}  // namespace

void begin_start_messages() {
    first_line.clear();
    previous_handler = qInstallMessageHandler(hold_message);
}

void end_start_messages() { qInstallMessageHandler(previous_handler); }

void print_error(const char* text) {
    std::fprintf(stderr, "error: %s\n", text);
    std::fflush(stderr);
}

}  // namespace window
