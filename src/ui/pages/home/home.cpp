#include "home/home.hpp"

#include <atomic>

#include "blocks/blocks.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/type_scale.hpp"

namespace home {
namespace {

std::atomic<std::uint8_t> phase_byte{0};

}  // namespace

std::uint8_t current_prepare_phase() { return phase_byte.load(std::memory_order_relaxed); }
void set_prepare_phase(std::uint8_t phase) { phase_byte.store(phase, std::memory_order_relaxed); }

std::array<Step, 4> preparation_steps(std::uint8_t phase, const colour::ColourSet& set) {
    std::array<Step, 4> steps;
    for (std::uint8_t s = 0; s < 4; ++s) {
        Step& step = steps[s];
        colour::Colour text = set.text_muted;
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
        step.label = launcher_view::display_text(launcher_view::type::night_caption, colour::hsla_from_rgb(text),
                                            std::string(i18n::translate(preparation_labels[s])));
        step.label.weight = 500;
    }
    return steps;
}

}  // namespace home
