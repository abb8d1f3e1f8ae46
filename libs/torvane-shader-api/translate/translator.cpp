/*
 * Runs translate.mjs under node as a long-lived child and sends it WGSL, one JSON line per request
 * and one JSON line per answer. The first request starts the child, and a reader thread queues its
 * output lines for the request that waits on them. The queue and the end flag are shared under the
 * child's lock. A child that stops or answers too late is thrown away, and the next request starts
 * another.
 */
#include "torvane-shader-api/translate/translator.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/durable.hpp"
#include "platform/environment.hpp"
#include "platform/executable.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"
#include "platform/streams.hpp"
#include "platform/threads.hpp"
#include "platform/walk.hpp"
#include "torvane-shader-api/check.hpp"

namespace torvane_shader_api {
namespace {

std::string_view format_of(Target target) {
    switch (target) {
        case Target::Spirv: return "spirv";
        case Target::Metal: return "metal";
        case Target::Hlsl: return "hlsl";
        case Target::Validated: return "validate";
        case Target::Parsed: return "parse";
    }
    return "spirv";
}

// A request the translator did not get through: no step of its refused it.
Translation unanswered(std::string why) {
    // Leaves refused_by unset here, which tells this apart from an error the child itself
    // reported.
    Translation failed;
    failed.text = std::move(why);
    return failed;
}

}  // namespace

// The child and the thread that reads its answers, one line at a time.
struct Translator::Child {
    platform::Process process;
    platform::FileDescriptor input;
    std::filesystem::path home;
    std::thread reader;
    // Guards lines and ended, which the reader thread writes and translate() reads.
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::string> lines;
    bool ended = false;

    explicit Child(platform::Process p) : process(std::move(p)) {}
    // The order matters. Killing the process ends its output, which lets the reader leave its
    // blocking read, so the join can finish. The reader uses this object through a raw pointer and
    // must be gone before the members are. The home folder goes last, once the process no longer
    // needs it.
    ~Child() {
        input.reset();
        process.kill();
        if (reader.joinable()) reader.join();
        std::error_code ignored;
        if (!home.empty()) std::filesystem::remove_all(home, ignored);
    }
};

Translator::Translator(std::filesystem::path folder, std::chrono::milliseconds per_request)
    : folder_(std::move(folder)), per_request_(per_request) {}

// Defined here because destroying child_ needs the complete Child type.
Translator::~Translator() = default;

// child_ is set only at the very end, so a failed start leaves it empty and the next request tries
// again.
base::Result<void> Translator::start() {
    auto home = platform::make_unique_folder(platform::temp_folder(), "torvane-translator-");
    if (!home) return base::fail(fmt::format("the shader translator could not start: {}", home.error().message()));
    platform::Command command;
    command.argv = {"node", (folder_ / "translate.mjs").string()};
    command.environment = {{"PATH", platform::env::text("PATH").value_or("/usr/bin:/bin")}, {"HOME", home->string()}};
    command.in = platform::Stdio::Pipe;
    // One child serves many requests, so its input has to outlive the first.
    command.keep_input_open = true;
    command.out = platform::Stdio::Pipe;
    auto started = platform::start(std::move(command));
    if (!started) {
        std::error_code ignored;
        // No Child owns the folder yet, so it is removed by hand; after this point ~Child does it.
        std::filesystem::remove_all(*home, ignored);
        return base::fail(fmt::format("the shader translator could not start: {}", started.error().message()));
    }
    auto child = std::make_unique<Child>(std::move(*started));
    child->home = *home;
    child->input = child->process.take_input();
    auto output = std::make_shared<platform::FileDescriptor>(child->process.take_output());
    // Stays valid when the unique_ptr moves into child_, as the Child itself does not move.
    Child* raw = child.get();
    child->reader = platform::start_thread("shader translator", [raw, output] {
        std::string pending;
        char buffer[65536];
        while (true) {
            auto got = platform::read_some(output->get(), buffer, sizeof buffer, "translator");
            if (!got || *got == 0) break;
            pending.append(buffer, *got);
            // A read may end mid-line or hold several lines. Given one full line and half of the
            // next, the first is queued and the half waits in pending for more bytes.
            for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                std::lock_guard guard(raw->lock);
                raw->lines.push_back(pending.substr(0, end));
                pending.erase(0, end + 1);
                raw->changed.notify_all();
            }
        }
        std::lock_guard guard(raw->lock);
        // Wakes a waiting request at once when the child dies, instead of after the whole time
        // limit.
        raw->ended = true;
        raw->changed.notify_all();
    });
    child_ = std::move(child);
    return {};
}

// Only a failed start is returned as an error; later failures come back as a Translation with the
// reason in text. Answers carry no request id and are matched by order, so calls must not overlap.
base::Result<Translation> Translator::translate(std::string_view wgsl, Target target) {
    if (!child_) TORVANE_TRY(start());
    json::Writer request(false);
    request.begin_object();
    request.key("wgsl");
    request.string(wgsl);
    request.key("format");
    request.string(format_of(target));
    request.end_object();
    // The newline ends the request; JSON escapes line breaks inside strings, so a shader of many
    // lines still travels as one.
    std::string line = request.str() + "\n";
    if (!platform::write_all_to_pipe(child_->input.get(), line)) {
        child_.reset();
        return unanswered("the shader translator stopped");
    }
    std::unique_lock guard(child_->lock);
    bool answered = child_->changed.wait_for(guard, per_request_, [&] { return !child_->lines.empty() || child_->ended; });
    // An answer queued just before the child ended is still used, since ended alone does not lead
    // here.
    if (!answered || child_->lines.empty()) {
        // Resetting child_ joins the reader, which takes this lock to set ended; holding it here
        // would deadlock. Dropping the child after a timeout also keeps its late answer from being
        // read as the next request's.
        guard.unlock();
        // Asked to end first, killed if it does not within two seconds.
        if (!answered) child_->process.end(std::chrono::seconds(2));
        child_.reset();  // a fresh child takes the next request
        if (!answered)
            return unanswered(fmt::format("the shader translator gave no answer in {} seconds",
                                          std::chrono::duration_cast<std::chrono::seconds>(per_request_).count()));
        return unanswered("the shader translator stopped");
    }
    std::string answer = std::move(child_->lines.front());
    child_->lines.pop_front();
    guard.unlock();
    auto value = json::parse(answer);
    if (!value || !value->is_object()) return unanswered("the shader translator gave no answer it could read");
    if (const auto* output = value->find("output"); output && output->as_string()) {
        Translation written;
        written.ok = true;
        written.text = std::string(output->as_string()->view());
        return written;
    }
    if (const auto* error = value->find("error"); error && error->as_string()) {
        Translation refused;
        refused.text = std::string(error->as_string()->view());
        // Write stands unless phase says "parse" or "validation", so a missing or unknown phase
        // counts as Write.
        refused.refused_by = Step::Write;
        if (const auto* phase = value->find("phase"); phase && phase->as_string()) {
            if (phase->as_string()->view() == "parse") refused.refused_by = Step::Parse;
            if (phase->as_string()->view() == "validation") refused.refused_by = Step::Validation;
        }
        if (const auto* offset = value->find("offset"); offset && offset->as_u64())
            refused.offset = *offset->as_u64();
        if (const auto* label = value->find("label"); label && label->as_string())
            refused.label = std::string(label->as_string()->view());
        return refused;
    }
    return unanswered("the shader translator gave no answer it could read");
}

std::optional<std::filesystem::path> translator_folder() {
    auto usable = [](const std::filesystem::path& folder) {
        std::error_code ignored;
        return std::filesystem::is_regular_file(folder / "translate.mjs", ignored);
    };
    // When the variable gives a path, that path decides alone: a folder without translate.mjs
    // yields none, and the places below are not tried.
    if (auto named = platform::env::path("TORVANE_SHADER_TRANSLATOR")) return usable(*named) ? named : std::nullopt;
    if (const auto& program = platform::executable_path(); program) {
        auto beside = program->parent_path() / "wgsl-translator";
        if (usable(beside)) return beside;
    }
#ifdef TORVANE_SHADER_TRANSLATOR_CACHE
    std::filesystem::path cached = TORVANE_SHADER_TRANSLATOR_CACHE;
    if (usable(cached)) return cached;
#endif
    return std::nullopt;
}

}  // namespace torvane_shader_api
