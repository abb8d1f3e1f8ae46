// Where the consent switches' clicks go. Below the consent rows' module, so the
// Launcher that takes the clicks and the rows that make them both see it.
#pragma once

#include <cstdint>

namespace launcher_view {

// The launcher's four consent choices, indexed by kind.
class ConsentTarget {
public:
    virtual ~ConsentTarget() = default;
    virtual void set_consent_choice(std::uint8_t kind, bool on) = 0;
    virtual void redraw() = 0;
};

}  // namespace launcher_view
