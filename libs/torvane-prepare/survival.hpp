// The survival rule of each vanilla block, a short text the game reads,
// derived from the classes the block-behaviour export names for its survival
// and placement tests and from the support tags some of those tests read.
#pragma once

#include "base/error.hpp"
#include "torvane-prepare/pyjson.hpp"

namespace torvane_prepare {

// Block identifier to rule, the survival classes' own rules first and the
// placement-decided ones after, each in file order. A block no rule covers
// is left out. "survival-classes.json is not an object", "No placement class
// for {block}", "No {field} support tag for {block}".
base::Result<pyjson::Object> survival_rules(const pyjson::Value& survival_classes,
                                            const pyjson::Value& placement_classes,
                                            const pyjson::Value& support_tags);

}  // namespace torvane_prepare
