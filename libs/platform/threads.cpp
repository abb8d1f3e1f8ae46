/*
 * Turns exceptions that escape a thread's body into fault records and hands them to one
 * process-wide hook. A started thread names itself for the system, then runs its body under a
 * guard that catches everything, builds the fault, adds the thread's name and reports it. The hook
 * is shared and guarded by a mutex; the name is kept per thread.
 */
#include "platform/threads.hpp"

#include <algorithm>
#include <cstdio>
#include <execinfo.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>

#include <fmt/format.h>

namespace platform {
namespace {

thread_local std::string current_name;

std::mutex& hook_mutex() {
    static std::mutex mutex;
    return mutex;
}

// Call with hook_mutex held. Being a local static, the default hook is in place on first use, even
// during static initialisation.
FaultHook& installed_hook() {
    static FaultHook hook = default_fault_hook;
    return hook;
}

void fill_location(Fault& fault, const SourceLocation& where) {
    fault.file = where.file_name();
    fault.line = where.line();
    fault.column = where.column();
}

// The fault of an exception that escaped a guarded body; foreign exceptions
// carry no location, so they name the place the body was started from.
Fault fault_of(std::exception_ptr error, const SourceLocation& where) {
    Fault fault;
    try {
        // Rethrowing is how the type behind an exception_ptr is found; FaultError must be caught
        // before its base std::exception, or its location and frames would be lost.
        std::rethrow_exception(error);
    } catch (const FaultError& e) {
        fault = e.fault();
    } catch (const std::exception& e) {
        fault.message = e.what();
        fill_location(fault, where);
    } catch (...) {
        fault.message = "unknown exception";
        fill_location(fault, where);
    }
    // For a foreign exception the stack has already unwound, so these frames show where it was
    // caught, not where it was thrown.
    if (fault.frames.empty()) fault.frames = capture_frames(1);
    return fault;
}

}  // namespace

FaultError::FaultError(std::string message, SourceLocation where) {
    fault_.message = std::move(message);
    fill_location(fault_, where);
    // Skips the constructor's own frame.
    fault_.frames = capture_frames(1);
}

void fault(std::string message, SourceLocation where) { throw FaultError(std::move(message), where); }

std::vector<void*> capture_frames(int skip) {
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    // With 10 frames and a skip of 1, the first 2 go and 8 remain; a skip past the end gives an
    // empty list. Stacks deeper than 128 lose their outermost frames.
    const int first = std::min(count, skip + 1);  // this function's own frame too
    return std::vector<void*>(frames + first, frames + count);
}

FaultHook set_fault_hook(FaultHook hook) {
    std::lock_guard lock(hook_mutex());
    return std::exchange(installed_hook(), std::move(hook));
}

void report_fault(const Fault& fault) {
    FaultHook hook;
    {
        std::lock_guard lock(hook_mutex());
        // Copied so that the hook runs without the lock: it may then call set_fault_hook without
        // deadlocking, and a replacement made meanwhile can't destroy it as it runs.
        hook = installed_hook();
    }
    // An empty hook can be installed, and faults then go unreported.
    if (hook) hook(fault);
}

void default_fault_hook(const Fault& fault) {
    const auto name = fault.thread.empty() ? std::string("<unnamed>") : fault.thread;
    auto text = fmt::format("thread '{}' panicked at {}:{}:{}:\n{}\n", name, fault.file, fault.line, fault.column,
                            fault.message);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

const std::string& thread_name() { return current_name; }

Fault fault_of_current_exception(SourceLocation where) {
    Fault fault;
    // Null when std::terminate was called with no exception being handled.
    if (auto error = std::current_exception()) {
        fault = fault_of(error, where);
    } else {
        fault.message = "terminate called without an active exception";
        fill_location(fault, where);
        fault.frames = capture_frames(1);
    }
    fault.thread = current_name;
    return fault;
}

bool run_guarded(std::string name, const std::function<void()>& body, SourceLocation where) {
    // The name stays set after the body returns, and a nested call replaces it.
    current_name = std::move(name);
    try {
        body();
        return true;
    } catch (...) {
        auto fault = fault_of(std::current_exception(), where);
        fault.thread = current_name;
        try {
            report_fault(fault);
        } catch (...) {
            // A hook that faults itself must not take the process down with it.
        }
        return false;
    }
}

void name_thread(std::string_view name) {
    // The kernel keeps 15 bytes of a thread name.
    ::pthread_setname_np(::pthread_self(), std::string(name.substr(0, 15)).c_str());
}

std::thread start_thread(std::string name, std::function<void()> body, SourceLocation where) {
    return std::thread([name = std::move(name), body = std::move(body), where]() mutable {
        // Must come before the next line, which moves the name away.
        name_thread(name);
        run_guarded(std::move(name), body, where);
    });
}

std::size_t usable_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The fixed-size set covers 1024 processors; where the kernel's mask is larger the call fails
    // and the count below is used.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<std::size_t>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

}  // namespace platform
