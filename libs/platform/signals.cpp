/*
 * Offers two ways to notice stop requests: a pipe that SIGTERM makes readable, and a flag raised
 * by SIGINT or SIGTERM while a `StopOnSignals` lives. Handlers get no context argument, so what
 * they touch is file-level state. Both ways set the SIGTERM handler, and the one installed last is
 * in force.
 */
#include "platform/signals.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

namespace platform {
namespace {

int write_end = -1;

base::CancelFlag stop_flag{false};
volatile std::sig_atomic_t stop_signal = 0;
struct sigaction previous_int {}, previous_term {};

void on_stop(int signal) {
    // Stored before the flag, so code that sees the flag raised finds the number.
    stop_signal = signal;
    stop_flag.store(true);
}

void on_termination(int) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing else may be done in a handler.
    [[maybe_unused]] auto written = ::write(write_end, &byte, 1);
    errno = saved;
}

}  // namespace

base::Result<int> termination_descriptor() {
    static std::mutex once;
    static int read_end = -1;
    std::lock_guard lock(once);
    // A failed setup leaves this at -1, so the next call tries again.
    if (read_end >= 0) return read_end;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return base::fail(fmt::format("could not wait for termination requests: {}", std::strerror(errno)));
    // Set before the handler is installed, which would otherwise write to -1.
    write_end = ends[1];
    struct sigaction action {};
    action.sa_handler = on_termination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0) {
        // Saved because close may overwrite errno.
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        write_end = -1;
        return base::fail(fmt::format("could not wait for termination requests: {}", std::strerror(error)));
    }
    read_end = ends[0];
    return read_end;
}

StopOnSignals::StopOnSignals() {
    // Cleared before the handlers go in, so an early signal isn't wiped.
    stop_flag.store(false);
    stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previous_int);
    ::sigaction(SIGTERM, &action, &previous_term);
}

StopOnSignals::~StopOnSignals() {
    ::sigaction(SIGINT, &previous_int, nullptr);
    ::sigaction(SIGTERM, &previous_term, nullptr);
}

const base::CancelFlag* StopOnSignals::flag() const { return &stop_flag; }

int caught_stop_signal() { return stop_signal; }

void end_by_signal(int signal) {
    // Without the default action, raise would run our own handler. The fallback status for SIGTERM
    // (15) is 143.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
    // A signal blocked or ignored by whoever started us still ends the run as one.
    std::_Exit(128 + signal);
}

}  // namespace platform
