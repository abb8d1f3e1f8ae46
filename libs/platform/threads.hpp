// Faults and the one way to start a thread.
#pragma once

#include <version>

#include "base/error.hpp"

#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform {

// Where a call was made: std::source_location where the standard library has
// it; a stand-in from the compiler's builtins where it does not (clang 14
// with libstdc++ 12, used only for the fuzz builds).
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), std::uint_least32_t line = __builtin_LINE(),
                                            std::uint_least32_t column = __builtin_COLUMN()) {
        SourceLocation where;
        where.file_ = file;
        where.line_ = line;
        where.column_ = column;
        return where;
    }
    constexpr const char* file_name() const { return file_; }
    constexpr std::uint_least32_t line() const { return line_; }
    constexpr std::uint_least32_t column() const { return column_; }

private:
    const char* file_ = "";
    std::uint_least32_t line_ = 0;
    std::uint_least32_t column_ = 0;
};
#endif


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
    FaultError(std::string message, SourceLocation where);
    const char* what() const noexcept override { return fault_.message.c_str(); }
    const Fault& fault() const { return fault_; }

private:
    Fault fault_;
};

[[noreturn]] void fault(std::string message, SourceLocation where = SourceLocation::current());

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
                 SourceLocation where = SourceLocation::current());

// The fault of an exception that is being handled (or of none), as seen by
// a terminate handler.
Fault fault_of_current_exception(SourceLocation where = SourceLocation::current());

// The processors this process may run on (its affinity mask); 0 when the
// system does not say.
std::size_t usable_processors();

// Names the calling thread for the system's tools (its first 15 bytes,
// which is all the kernel keeps).
void name_thread(std::string_view name);

// A new thread running `body` through `run_guarded`.
std::thread start_thread(std::string name, std::function<void()> body,
                         SourceLocation where = SourceLocation::current());

}  // namespace platform
