#include "cli/records.hpp"

namespace cli {

std::string_view verdict_label(Verdict verdict) {
    switch (verdict) {
        case Verdict::works: return "Works";
        case Verdict::partly: return "Partly";
        case Verdict::no: break;
    }
    return "Doesn't run";
}

}  // namespace cli
