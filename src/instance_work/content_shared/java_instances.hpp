// Java-edition instance records as the content pages make them: a new
// instance for a project, and an instance's pinned game version.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/installs.hpp"
#include "installed/entries.hpp"
#include "instances/store.hpp"

namespace content_shared {

using content::JavaTarget;

// The record of a new instance that plays `target`: the name trimmed, the
// loader only for mods. The loader's version is left empty for the caller to
// resolve (its newest stable one) before the record is saved.
instances::Meta new_java_instance_for(const JavaTarget& target, installed::Kind kind, std::string_view name);
// The same, with the launch settings of `like` (launch options, Java home,
// memory, JVM arguments and window size).
instances::Meta new_java_instance_like(const JavaTarget& target, installed::Kind kind, std::string_view name,
                                       const instances::Meta& like);

// The game version the instance is pinned to; none when it follows the selection.
std::optional<std::string> pinned_version(instances::Meta instance);

}  // namespace content_shared
