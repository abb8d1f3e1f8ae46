// Faults and the one way to start a thread. Included by platform.hpp.
#pragma once

#include "platform/platform.hpp"

#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform {

// A broken invariant: what a thread body reports when it cannot go on.
struct Fault {
    std::string message;
    std::string file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::string thread;              // "main" for the thread running start-up
    std::vector<void*> frames;       // return addresses, innermost first
};

// Thrown by `fault`; keeps where it was raised and the stack at that point.
class FaultError : public std::exception {
public:
    FaultError(std::string message, std::source_location where);
    const char* what() const noexcept override { return fault_.message.c_str(); }
    const Fault& fault() const { return fault_; }

private:
    Fault fault_;
};

[[noreturn]] void fault(std::string message, std::source_location where = std::source_location::current());

// The frames of the calling thread, skipping `skip` innermost ones.
std::vector<void*> capture_frames(int skip = 0);

// The process-wide fault hook. The default prints
// "thread '{name}' panicked at {file}:{line}:{column}:\n{message}" to standard error.
using FaultHook = std::function<void(const Fault&)>;
// Installs `hook` and returns the one it replaces, so a hook can pass faults on.
FaultHook set_fault_hook(FaultHook hook);
void report_fault(const Fault& fault);
void default_fault_hook(const Fault& fault);

// The name given by `run_guarded` to the calling thread ("" outside one).
const std::string& thread_name();

// Runs `body` as the thread `name`; an exception escaping it becomes a fault
// given to the hook. Returns false after a fault. Threads the launcher starts,
// and the main thread's start-up, run through here.
bool run_guarded(std::string name, const std::function<void()>& body,
                 std::source_location where = std::source_location::current());

// The fault of an exception that is being handled (or of none), as seen by
// a terminate handler.
Fault fault_of_current_exception(std::source_location where = std::source_location::current());

// A new thread running `body` through `run_guarded`.
std::thread start_thread(std::string name, std::function<void()> body,
                         std::source_location where = std::source_location::current());

}  // namespace platform
