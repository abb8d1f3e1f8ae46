// Type names as the shader checks show them: aliases resolved, the
// predeclared short forms spelled out, scalars other than the four 32-bit
// ones "another scalar".
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "wgsl/lexer.hpp"

namespace wgsl {

class TypeNames {
public:
    explicit TypeNames(const std::map<std::string, std::string, std::less<>>& aliases) : aliases_(aliases) {}
    std::string name(std::string_view written) const;

private:
    const std::map<std::string, std::string, std::less<>>& aliases_;
};

// An override's type from the first tokens of its initializer: a literal's
// (an abstract one made concrete) or a constructor's; "?" when neither.
std::string inferred_type(const Token& first, const Token& second);

}  // namespace wgsl
