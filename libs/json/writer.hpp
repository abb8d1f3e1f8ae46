// The streaming writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace json {

class Value;

// Pretty output has two-space indentation, ": " after keys, `[]` and `{}` for
// empty containers and no final line feed; compact output has no blanks.
class Writer {
public:
    explicit Writer(bool pretty = false) : pretty_(pretty) {}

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

private:
    void before_value();
    void newline();

    std::string out_;
    bool pretty_;
    bool after_key_ = false;
    // One entry per open container: whether it holds an element yet.
    std::vector<bool> open_;
};

}  // namespace json
