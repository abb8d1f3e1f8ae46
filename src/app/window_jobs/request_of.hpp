// A job's request read into its record.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.hpp"
#include "json/codec.hpp"
#include "json/value.hpp"
#include "shell_messages/call_message.hpp"
#include "window_jobs/window_jobs.hpp"

namespace window_jobs {

// A request the window built wrongly: the runner answers it with the job's
// failure message, whose sentence says what did not read.
class RequestDoesNotRead : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

template <class T>
T request_of(const json::Value& request) {
    auto read = json::from_value<T>(json::Value(request));
    if (!read) throw RequestDoesNotRead("the window's request does not read: " + read.error().text());
    return std::move(*read);
}

// A job's body over its request record, behind the jobs' table: the request
// the window sent is read into its record once, here, and handed to the body
// as a value; the program's own callers hand the body the record itself.
template <class Request, auto Body>
void typed_run(const Context& context, const json::Value& request, const Post& post) {
    Body(context, request_of<Request>(request), post);
}

namespace detail {
constexpr void set_failed(Job& job, decltype(Job::failed) failed) { job.failed = failed; }
constexpr void set_failed(Job& job, decltype(Job::browser_failed) failed) { job.browser_failed = failed; }
constexpr void set_failed(Job& job, decltype(Job::server_failed) failed) { job.server_failed = failed; }
constexpr void set_failed(Job& job, decltype(Job::sharing_failed) failed) { job.sharing_failed = failed; }
constexpr void set_failed(Job& job, decltype(Job::github_failed) failed) { job.github_failed = failed; }
}  // namespace detail

// A table's entry for the job `Request` names, run by `Body` over the record;
// `failed` is its failure message, on the channel the message's type says.
template <class Request, auto Body, class... Failed>
constexpr Job typed_job(Failed... failed) {
    Job job{Request::job, typed_run<Request, Body>};
    (detail::set_failed(job, failed), ...);
    return job;
}

// The request as far as it reads, for a job's failure message, which must
// not fault itself: one that does not read names nothing.
template <class T>
T request_or_empty(const json::Value& request) {
    auto read = json::from_value<T>(json::Value(request));
    return read ? std::move(*read) : T{};
}

// A typed call's handler behind the calls' table: its request read into its
// record, its reply written back as the value the window reads.
template <class Request, auto Handler>
base::Result<json::Value> typed_call(const Context& context, const json::Value& request) {
    auto read = json::from_value<Request>(json::Value(request));
    if (!read) return base::fail("the window's request does not read: " + read.error().text());
    TORVANE_TRY_ASSIGN(auto reply, Handler(context, *read));
    return shell_messages::value_of(reply);
}

}  // namespace window_jobs
