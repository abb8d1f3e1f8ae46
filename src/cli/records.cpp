#include "cli/records.hpp"

namespace cli {

std::string_view verdict_label(Verdict verdict) {
    switch (verdict) {
        case Verdict::Works: return "Works";
        case Verdict::Partly: return "Partly";
        case Verdict::No: break;
    }
    return "Doesn't run";
}

}  // namespace cli
