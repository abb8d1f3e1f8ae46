// How a long job tells how far it has got and learns that it should stop.
// Every long job takes one `Progress`, whichever front end watches it (a
// terminal line, an MCP notification, a window's bar): the job reports what it
// is doing and the fraction done, and looks at the cancel flag between steps.
#pragma once

#include <atomic>
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace base {

// One report: what is being done ("Installing Sodium 0.5") and the fraction
// done, 0 to 1. A job that only counts leaves the text empty; one that only
// names its steps leaves the fraction out.
struct ProgressReport {
    std::string_view text;
    std::optional<float> fraction;
};

using ProgressFn = std::function<void(const ProgressReport&)>;

// Set from any thread (the window's cancel button, a signal); a job reads it.
using CancelFlag = std::atomic<bool>;

// Where a job reports, and the flag it stops on. Either may be absent: an
// empty `Progress` reports nowhere and is never cancelled.
class Progress {
public:
    Progress() = default;
    explicit Progress(const CancelFlag* cancel) : cancel_(cancel) {}
    Progress(ProgressFn report, const CancelFlag* cancel = nullptr) : report_(std::move(report)), cancel_(cancel) {}
    // A callback taking a report passes where a `Progress` is asked.
    template <typename F>
        requires(std::invocable<F&, const ProgressReport&> && !std::same_as<std::remove_cvref_t<F>, Progress> &&
                 !std::same_as<std::remove_cvref_t<F>, ProgressFn>)
    Progress(F report) : report_(std::move(report)) {}

    void operator()(const ProgressReport& report) const {
        if (report_) report_(report);
    }
    void operator()(std::string_view text, float fraction) const { (*this)(ProgressReport{text, fraction}); }
    void operator()(std::string_view text) const { (*this)(ProgressReport{text, std::nullopt}); }
    void operator()(float fraction) const { (*this)(ProgressReport{{}, fraction}); }

    // Whether anybody listens; a job may skip work that only feeds reports.
    explicit operator bool() const { return static_cast<bool>(report_); }
    bool cancelled() const { return cancel_ != nullptr && cancel_->load(); }
    const CancelFlag* cancel_flag() const { return cancel_; }

    // The same flag, each report of this job told as `text` (a download that
    // only counts, reported under the name of what it fetches).
    Progress labelled(std::string text) const {
        if (!report_) return Progress(cancel_);
        return Progress([report = report_, label = std::move(text)](const ProgressReport& r) {
            report({label, r.fraction});
        }, cancel_);
    }
    // The same reports, stopping once `flag` is set.
    Progress cancelled_by(const CancelFlag* flag) const { return Progress(report_, flag); }
    // The same flag, a listener of its own in place of this one.
    Progress reporting_to(ProgressFn report) const { return Progress(std::move(report), cancel_); }

private:
    ProgressFn report_;
    const CancelFlag* cancel_ = nullptr;
};

}  // namespace base
