// A reader of Rust source: token trees, types and items, and their rendering as text
// with single spaces between tokens.
#pragma once

#include "rust_syntax/items.hpp"
#include "rust_syntax/tokens.hpp"
#include "rust_syntax/types.hpp"
