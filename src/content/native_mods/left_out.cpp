/*
 * Builds the sentence for a left-out mod from its kind. OtherVersion leaves the switch and shares
 * the last return, so a value that matches no case gets that sentence too, and `other` goes unused
 * there.
 */
#include "native_mods/left_out.hpp"

#include "i18n/i18n.hpp"

namespace native_mods {

std::string LeftOut::message() const {
    const std::string with = other.value_or("");
    switch (kind) {
        case Kind::Clash:
            return i18n::translate_with("{name} was left out: clashes with {other}", {{"name", id}, {"other", with}});
        case Kind::Needs:
            return i18n::translate_with("{name} was left out: it needs {other}, which was left out",
                                        {{"name", id}, {"other", with}});
        case Kind::OtherVersion:
            break;
    }
    return i18n::translate_with("{name} was left out: made for another Torvane version", {{"name", id}});
}

}  // namespace native_mods
