/*
 * Works out what the home page shows while game data is prepared: the steps, the download line
 * with its bar and time left, and, apart from these, the size of the background picture. The phase
 * is shared by the whole process, while the time estimate rests on a base that the caller keeps
 * and hands to each panel call. The first call for a download only sets that base, so a time left
 * can appear from a later call on.
 */
#include "home/home.hpp"

#include <atomic>
#include <cmath>

#include "blocks/blocks.hpp"
#include "i18n/i18n.hpp"
#include "type_scale/type_scale.hpp"
#include "time_labels/time_labels.hpp"

namespace home {
namespace {

// Relaxed order is enough for a lone byte, but it orders no other memory: data written beside the
// phase needs its own synchronisation.
std::atomic<std::uint8_t> phase_byte{0};

}  // namespace

std::uint8_t current_prepare_phase() { return phase_byte.load(std::memory_order_relaxed); }
void set_prepare_phase(std::uint8_t phase) { phase_byte.store(phase, std::memory_order_relaxed); }

std::array<Step, 4> preparation_steps(std::uint8_t phase, const colour::ColourSet& set) {
    std::array<Step, 4> steps;
    for (std::uint8_t s = 0; s < 4; ++s) {
        Step& step = steps[s];
        colour::Colour text = set.text_muted;
        // With phase 2, steps 0 and 1 are done, 2 is current and 3 waits. A phase of 4 or more
        // marks all four done.
        if (s < phase) {
            step.state = Step::State::Done;
            step.check_icon = blocks::icon("check");
            step.marker = colour::hsla_from_rgb(set.success);
            text = set.text_secondary;
        } else if (s == phase) {
            step.state = Step::State::Current;
            step.dot = 6;
            step.marker = colour::hsla_from_rgb(set.accent_strong);
            text = set.text;
        } else {
            step.dot = 6;
            step.marker = colour::hsla_from_rgb(set.text_muted, 128.0F / 255.0F);
        }
        step.label = type_scale::display_text(type_scale::night_caption, colour::hsla_from_rgb(text),
                                            std::string(i18n::translate(preparation_labels[s])));
        step.label.weight = 500;
    }
    return steps;
}

std::optional<std::chrono::nanoseconds> estimate_remaining(std::chrono::nanoseconds elapsed, std::uint64_t done_at_start,
                                                           std::uint64_t done, std::uint64_t total) {
    // The second test also keeps the divisor below above zero and its unsigned difference from
    // wrapping.
    if (elapsed < std::chrono::seconds(5) || done <= done_at_start) return std::nullopt;
    const auto remaining = static_cast<double>(total > done ? total - done : 0);
    // From 100 files at the base to 300 of 1,100 after 10 s: 800 to come over 200 done is 4, so 40
    // s are left.
    const double ratio = remaining / static_cast<double>(done - done_at_start);
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    const double seconds =
        (static_cast<double>(whole.count()) + static_cast<double>((elapsed - whole).count()) / 1e9) * ratio;
    const double ns = std::round(seconds * 1e9);
    // Beyond what the duration holds (absurd totals only): no estimate.
    if (!(ns < 9.2e18)) return std::nullopt;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(ns));
}

std::string time_left_text(std::chrono::duration<double> left) {
    const auto seconds = static_cast<std::uint64_t>(std::max(0.0, std::floor(left.count())));
    // Rounds up: 60 s gives 119 / 60 = 1 and 61 s gives 120 / 60 = 2. Fractions were floored
    // before, so 60.9 s is still one minute.
    const auto minutes = (seconds + 59) / 60;
    if (minutes <= 1) return std::string(i18n::translate("about a minute left"));
    return i18n::translate_with("about {n} min left", {{"n", std::to_string(minutes)}});
}

PreparationPanel preparation_panel(const PanelFacts& facts, EtaBase& base, Moment now) {
    PreparationPanel panel;
    panel.phase = facts.phase;
    panel.play_chip = facts.play_waiting;
    auto figures = facts.figures;
    if (!figures && facts.preview) figures = std::pair<std::uint64_t, std::uint64_t>(1754, 5160);
    if (!figures) {
        panel.line = facts.newest_line;
        // Without this the next download would be timed from the start of an earlier one.
        base.at.reset();
        return panel;
    }
    const auto [done, total] = *figures;
    const auto done_text = time_labels::group_thousands(done);
    const auto total_text = time_labels::group_thousands(total);
    panel.line = facts.phase == 0
                     ? i18n::translate_with("Downloading Minecraft {version} from Mojang \u00b7 {done} of {total} files",
                                            {{"version", facts.pin}, {"done", done_text}, {"total", total_text}})
                     : i18n::translate_with("Downloading from Mojang \u00b7 {done} of {total} files",
                                            {{"done", done_text}, {"total", total_text}});
    const auto fraction_of = [](std::uint64_t part, std::uint64_t whole) {
        // A total of 0 is divided as 1, so 0 of 0 files is an empty bar and not NaN.
        return static_cast<float>(static_cast<double>(part) / static_cast<double>(std::max<std::uint64_t>(whole, 1)));
    };
    panel.fraction = fraction_of(done, total);
    panel.from = facts.figures_before ? fraction_of(facts.figures_before->first, facts.figures_before->second) : 0.0F;
    // Returns before the base is touched, so the preview leaves a kept estimate as it was.
    if (facts.preview) {
        panel.time_left = time_left_text(std::chrono::seconds(70));
        return panel;
    }
    // If the base stayed at 900 files when the count fell to 3, there would be no estimate until
    // the count passed 900 again.
    if (!base.at || done < base.done) {
        base.at = now;
        base.done = done;
        return panel;
    }
    if (const auto left = estimate_remaining(now - *base.at, base.done, done, total))
        panel.time_left = time_left_text(std::chrono::duration<double>(*left));
    return panel;
}

std::uint32_t background_side(double width, double height, double scale) {
    const double longer = std::max(std::max(width, 1.0), std::max(height, 1.0));
    // A scale that is not a number asks for no more than one pixel.
    const double wanted = std::ceil(longer * scale);
    if (!(wanted >= 1)) return 1;
    if (wanted >= 16384) return 16384;
    // Both bounds are tested before this cast, since a double outside the integer's range has no
    // defined conversion. A wanted side of 1,920 becomes 2,175 / 256 = 8 blocks, which is 2,048.
    const auto whole = static_cast<std::uint32_t>(wanted);
    return std::min<std::uint32_t>((whole + 255) / 256 * 256, 16384);
}

}  // namespace home
