// Issues placed in a composed stage: shared by the stage's parse and by the
// translator's steps.
#pragma once

#include <cstdint>
#include <string>

#include "torvane-shader-api/check.hpp"
#include "torvane-shader-api/translate/translator.hpp"

namespace torvane_shader_api {

// At byte `offset` of `composed.text` when `located`, else on its last
// source part without a position.
Issue issue_at(const ComposedStage& composed, bool located, std::uint64_t offset, std::string message);

// A parse or validation refusal of `composed.text`, at its first span: a
// parse error's first label is added unless empty or already said.
Issue translator_issue(const ComposedStage& composed, const Translation& refused);

}  // namespace torvane_shader_api
