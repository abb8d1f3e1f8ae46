/*
 * Runs a JVM as a request server: exchange writes a line to its input pipe, and a detached thread
 * passes its output lines through a channel back to exchange. Replies carry no identifier and are
 * matched to requests by order alone, so calls on one Worker must not overlap. Destroying the
 * Worker kills the JVM, which ends its output and with it the thread.
 */
#include "torvane-prepare/worker.hpp"

#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/streams.hpp"
#include "platform/threads.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

// A reply is a short JSON text; a line this long is no reply and is not kept.
constexpr std::size_t line_limit = std::size_t{64} << 20;

// Reads the worker's output until it ends or nobody listens. A bad line is
// reported and reading goes on, so the JVM never blocks on a full pipe.
void read_lines(platform::FileDescriptor output, const Channel<WorkerLine>::Sender& lines) {
    platform::LineReader reader(output.get(), line_limit);
    while (auto line = reader.next()) {
        WorkerLine item;
        // The length refusal is tested first, since the text of a refused line is not kept. Either
        // error takes the place of a reply and fails the exchange that receives it.
        if (reader.refused()) item = {"the worker printed a line longer than 64 MiB", true};
        else if (utf8_error(*line)) item = {std::string(platform::not_utf8_text), true};
        else item = {std::move(*line), false};
        if (!lines.send(std::move(item))) return;
    }
}

}  // namespace

// A path need not be valid UTF-8 but JSON text must be, so the log path goes through lossy_text; a
// path with invalid bytes therefore reaches the worker altered.
std::string worker_request(const fs::path& log, std::string_view class_name, const std::vector<std::string>& args) {
    pyjson::Array arguments;
    arguments.reserve(args.size());
    for (const auto& arg : args) arguments.emplace_back(arg);
    const pyjson::Value request(
        pyjson::Array{pyjson::Value(base::lossy_text(log.native())), pyjson::Value(class_name), std::move(arguments)});
    return pyjson::dumps(request, pyjson::COMPACT);
}

base::Result<Worker> Worker::start(const WorkerStart& start) {
    // `log` has to stay alive until platform::start returns, because err_file below is given only
    // log.get().
    TORVANE_TRY_ASSIGN(auto log, create_log(start.local / fmt::format("{}-worker.log", start.slot)));
    platform::Command command;
    command.argv = {start.jdk.java.native()};
    command.argv.insert(command.argv.end(), java::jvm_flags.begin(), java::jvm_flags.end());
    command.argv.insert(command.argv.end(), java::quiet_output_flags.begin(), java::quiet_output_flags.end());
    // Java takes its options before the main class; anything after that name would be an argument
    // to the program. The classes folder leads the class path, so its classes win over those of
    // the same name in the jars.
    command.argv.insert(command.argv.end(),
                        {"-Xmx2G", "-cp",
                         fmt::format("{}{}{}", start.classes.native(), platform::path_list_separator, start.classpath),
                         fmt::format("{}.PrepareWorker", parity_package)});
    command.environment = java::child_environment();
    command.folder = start.local;
    command.in = platform::Stdio::Pipe;
    command.keep_input_open = true;
    command.out = platform::Stdio::Pipe;
    command.err = platform::Stdio::File;
    command.err_file = log.get();
    auto started = platform::start(std::move(command));
    if (!started) return base::fail(started.error().message());
    platform::Process process = std::move(*started);
    platform::FileDescriptor input = process.take_input();
    platform::FileDescriptor output = process.take_output();
    auto [sender, receiver] = Channel<WorkerLine>::make();
    // The detached thread outlives this call, so the output descriptor and the sender are moved
    // into it and no local is captured by reference. A thread that cannot be created throws, which
    // is turned into a failed result here.
    try {
        // Not joined: it ends at the end of the JVM's output, which its kill brings.
        platform::start_thread("prepare-worker-reader",
                               [output = std::make_shared<platform::FileDescriptor>(std::move(output)),
                                sender = std::move(sender)]() mutable {
                                   read_lines(std::move(*output), sender);
                               })
            .detach();
    } catch (const std::system_error& error) {
        return base::fail(fmt::format("Cannot read the exporter worker's output: {}", error.what()));
    }
    return Worker(std::move(process), std::move(input), std::move(receiver));
}

// Also runs on a moved-from Worker, for instance when start's result is moved out, so kill() has
// to accept a moved-from Process.
Worker::~Worker() { process_.kill(); }

base::Result<void> Worker::exchange(std::string_view class_name, const std::vector<std::string>& args,
                                    const fs::path& log, std::chrono::milliseconds limit) {
    std::string request = worker_request(log, class_name, args);
    // The line feed ends the request; the worker reads by line and would go on waiting without it.
    request += '\n';
    if (auto written = platform::write_all_to_pipe(input_.get(), request); !written)
        return base::fail(written.error().message());
    WorkerLine line;
    // `limit` covers only this wait, not the write above. Closed means that the reader thread has
    // finished, as it does when the JVM's output ends, and that no line is left.
    switch (lines_.receive_for(limit, line)) {
    case Channel<WorkerLine>::Receiver::Timed::TimedOut:
        return base::fail("Exporter JVM stopped or timed out: timed out waiting on channel");
    case Channel<WorkerLine>::Receiver::Timed::Closed:
        return base::fail("Exporter JVM stopped or timed out: channel is empty and sending half is closed");
    case Channel<WorkerLine>::Receiver::Timed::Item: break;
    }
    if (line.error) return base::fail(line.text);
    auto reply = pyjson::parse_document(line.text);
    if (!reply) return base::fail(reply.error().message());
    // Only the JSON text "" is success. Any other valid JSON, such as null or "no such class", is
    // a failure quoted as it was received.
    if (const std::string* text = reply->as_str(); text && text->empty()) return {};
    return base::fail(fmt::format("Exporter {} failed: {}", class_name, line.text));
}

}  // namespace torvane_prepare
