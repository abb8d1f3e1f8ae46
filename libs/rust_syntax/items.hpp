// Rust items: functions, structs and traits are read with their signatures checked,
// modules and impls with the items inside them, every other item as a skeleton (its
// kind, its name when it has one and its tokens). Every item keeps its byte range.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "rust_syntax/tokens.hpp"

namespace rust_syntax {

enum class ItemKind { function, structure, trait, module, impl, other };

struct Item {
    ItemKind kind = ItemKind::other;
    // The item's name: of a function, struct, trait, module, enum, union, const, static,
    // type alias or macro_rules macro; empty for impls and other nameless items.
    std::string name;
    std::size_t begin = 0;  // byte range in the source, attributes and doc comments included
    std::size_t end = 0;
    // Traits, modules and impls with a body: the tokens before it, the body's inner
    // attributes and its items. Every other item: all of its tokens in `head`.
    Tokens head;
    bool has_body = false;
    Tokens inner_attributes;
    std::vector<Item> items;
};

struct File {
    Tokens inner_attributes;
    std::vector<Item> items;
};

// A whole source file; a leading byte-order mark and a `#!` first line are skipped.
base::Result<File> parse_file(std::string_view source);
// Exactly one item of a trait's body that is a method (a signature with `;` or a body).
base::Result<Item> parse_trait_method(std::string_view source);
// Exactly one function item.
base::Result<Item> parse_function(std::string_view source);
// Exactly one struct item.
base::Result<Item> parse_struct(std::string_view source);

Tokens item_tokens(const Item& item);
Tokens file_tokens(const File& file);

// Functions anywhere in the items (in modules, impls and traits too), in source order.
void collect_functions(const std::vector<Item>& items, std::vector<const Item*>& out);

// The function, module, impl and trait items declared in a function's body, at any
// depth of its blocks and expressions, in source order. A file's items keep a body as
// tokens, so this reads them out; the items inside those found are theirs (a body
// found is read by calling this again), and a macro's or an attribute's tokens are
// not read.
std::vector<Item> body_items(const Item& function);

// One identifier token (raw ones included) that is not a keyword.
bool is_identifier(std::string_view text);
bool is_keyword(std::string_view word);

}  // namespace rust_syntax
