// std::expected where the standard library has it; a small stand-in where it
// does not (clang 14 with libstdc++ 12, used only for the fuzz builds).
// Code names these through `base::expected` and `base::unexpected`.
#pragma once

#include <version>

#if defined(__cpp_lib_expected)
#include <expected>
namespace base {
template <class T, class E>
using expected = std::expected<T, E>;
template <class E>
using unexpected = std::unexpected<E>;
}  // namespace base
#else
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>

namespace base {

// Wraps an error so that it converts to the failed state of an `expected`; the constructor is
// explicit, so a bare E never turns into a failure by itself.
template <class E>
class unexpected {
public:
    explicit unexpected(E error) : error_(std::move(error)) {}
    E& error() & { return error_; }
    const E& error() const& { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_;
};

template <class T, class E>
class expected {
public:
    using value_type = T;
    using error_type = E;

    expected() requires std::is_default_constructible_v<T> : store_(std::in_place_index<0>) {}
    // Takes anything T can be built from. The two exclusions leave copies and moves of `expected`,
    // and every `unexpected<E>`, to their own constructors even when T would accept them.
    template <class U = T>
        requires std::is_constructible_v<T, U&&> && (!std::is_same_v<std::remove_cvref_t<U>, expected>) &&
                 (!std::is_same_v<std::remove_cvref_t<U>, unexpected<E>>)
    expected(U&& value) : store_(std::in_place_index<0>, std::forward<U>(value)) {}
    template <class G>
    expected(const unexpected<G>& u) : store_(std::in_place_index<1>, u.error()) {}
    template <class G>
    expected(unexpected<G>&& u) : store_(std::in_place_index<1>, std::move(u).error()) {}

    bool has_value() const { return store_.index() == 0; }
    explicit operator bool() const { return has_value(); }
    // Checks nothing beyond what `std::get` does, which throws `std::bad_variant_access` when the
    // error is held; `value()` aborts instead.
    T& operator*() & { return std::get<0>(store_); }
    const T& operator*() const& { return std::get<0>(store_); }
    T&& operator*() && { return std::get<0>(std::move(store_)); }
    T* operator->() { return &std::get<0>(store_); }
    const T* operator->() const { return &std::get<0>(store_); }
    T& value() & { check(); return std::get<0>(store_); }
    const T& value() const& { check(); return std::get<0>(store_); }
    T&& value() && { check(); return std::get<0>(std::move(store_)); }
    E& error() & { return std::get<1>(store_); }
    const E& error() const& { return std::get<1>(store_); }
    E&& error() && { return std::get<1>(std::move(store_)); }
    // Being `const&`, it copies the held value out even from a temporary, and the fallback is
    // evaluated whether needed or not.
    template <class U>
    T value_or(U&& other) const& { return has_value() ? **this : static_cast<T>(std::forward<U>(other)); }

private:
    void check() const { if (!has_value()) std::abort(); }
    // Index 0 is the value and 1 the error. Building and reading by index keeps the two apart even
    // when T and E are the same type.
    std::variant<T, E> store_;
};

// With no value to store, a flag beside the error tells the outcome. E must be
// default-constructible, since a success holds one too, and `error()` then returns that instead of
// throwing.
template <class E>
class expected<void, E> {
public:
    using value_type = void;
    using error_type = E;

    // Success is the default state, so `return {};` reports it.
    expected() = default;
    template <class G>
    expected(const unexpected<G>& u) : error_(u.error()), failed_(true) {}
    template <class G>
    expected(unexpected<G>&& u) : error_(std::move(u).error()), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    void operator*() const {}
    void value() const { if (failed_) std::abort(); }
    E& error() & { return error_; }
    const E& error() const& { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_{};
    bool failed_ = false;
};

}  // namespace base
#endif
