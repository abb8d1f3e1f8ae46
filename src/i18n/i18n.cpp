#include "i18n/i18n.hpp"

#include <atomic>

namespace i18n {
namespace {

// One byte read and written without ordering: a text shown in the old language
// for a moment after a change does no harm.
std::atomic<Language> current{english};

}  // namespace

Language current_language() {
    return static_cast<Language>(current.load(std::memory_order_relaxed) % language_count);
}

void set_language(Language language) {
    current.store(language < language_count ? language : english, std::memory_order_relaxed);
}

std::string_view lookup_translation(Language, std::string_view source) {
    // No language has a catalogue in this build, so every table is empty.
    return source;
}

std::string_view translate(std::string_view source) {
    return lookup_translation(current_language(), source);
}

}  // namespace i18n
