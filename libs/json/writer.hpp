// The streaming writer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/value.hpp"

namespace json {

// Pretty output has two-space indentation, ": " after keys, `[]` and `{}` for
// empty containers and no final line feed; compact output has no blanks.
//
// A writer made with `Writer::build` makes no text: it builds the value that
// reading its text back would give (integers kinded as the reader kinds them,
// floats as read back from their shortest text, non-finite numbers as null,
// a repeated key's later value in the first one's place), so a record handed
// on in the same process skips writing and reading its text.
class Writer {
public:
    explicit Writer(bool pretty = false) : pretty_(pretty) {}
    struct Build {};
    static constexpr Build build{};
    explicit Writer(Build) : building_(true) {}

    void null();
    void boolean(bool b);
    void u64(std::uint64_t n);
    void i64(std::int64_t n);
    // Non-finite numbers are written as null.
    void f64(double f);
    void f32(float f);
    void string(std::string_view s);
    void begin_array();
    void end_array();
    void begin_object();
    void key(std::string_view k);
    void end_object();
    void value(const Value& v);

    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }
    // What a building writer built.
    Value take_value() { return std::move(built_); }

private:
    void before_value();
    void newline();
    // Building: puts `v` where the next value goes and returns it.
    Value& place(Value v);
    void open_built(Value v);

    std::string out_;
    bool pretty_ = false;
    bool building_ = false;
    Value built_;
    // Building: the open containers, outermost first; an object's names are
    // indexed once it is large, to find a repeated one.
    struct Open {
        Value* container;
        std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> names;
    };
    std::vector<Open> built_open_;
    std::string pending_key_;
    bool after_key_ = false;
    // One entry per open container: whether it holds an element yet.
    std::vector<bool> open_;
};

}  // namespace json
