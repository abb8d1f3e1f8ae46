// The generic JSON value, and the texts that describe values in messages.
//
// A value read from text keeps its strings and element buffers in one store
// owned by the value at the top of the tree, so a parsed tree costs a few
// large blocks. The store never shows: copying or moving a part out of such a
// tree gives a value that owns all of its parts, and changing the size of a
// container (or replacing a text) moves that one container or text to its own
// storage first.
#pragma once

#include <algorithm>
#include <compare>
#include <iterator>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace json {

class Value;
struct Member;

namespace detail {
struct Build;

// Bump storage of one parsed tree, freed in one step with it.
struct alignas(16) Store {
    struct Block {
        Block* previous;
    };
    Block* last = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::size_t grown = 0;

    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store();

    void* allocate(std::size_t size, std::size_t align) {
        auto at = (reinterpret_cast<std::uintptr_t>(next) + (align - 1)) & ~(std::uintptr_t{align} - 1);
        if (next && at + size <= reinterpret_cast<std::uintptr_t>(end)) {
            next = reinterpret_cast<char*>(at + size);
            return reinterpret_cast<void*>(at);
        }
        return allocate_slow(size, align);
    }
    void* allocate_slow(std::size_t size, std::size_t align);
};
}  // namespace detail

// Text of a value: viewed like std::string_view, converted to std::string
// where one is wanted. Bytes are followed by a NUL.
class String {
public:
    using value_type = char;
    using size_type = std::size_t;
    using const_iterator = const char*;
    using iterator = const char*;
    static constexpr size_type npos = std::string_view::npos;

    String() noexcept = default;
    explicit String(std::string_view text) { own(text); }
    explicit String(const std::string& text) : String(std::string_view(text)) {}
    explicit String(const char* text) : String(std::string_view(text)) {}
    String(const String& other) { own(other.view()); }
    // Text in a parsed tree's store is copied, so nothing outlives the store.
    String(String&& other) noexcept {
        if (other.size_ & owned_bit) {
            data_ = other.data_;
            size_ = other.size_;
            other.data_ = "";
            other.size_ = 0;
        } else if (other.size_) {
            own(other.view());
        }
    }
    String& operator=(const String& other) {
        if (this != &other) String(other).swap(*this);
        return *this;
    }
    String& operator=(String&& other) noexcept {
        if (this != &other) String(std::move(other)).swap(*this);
        return *this;
    }
    // `text` may view this string.
    String& operator=(std::string_view text) {
        String(text).swap(*this);
        return *this;
    }
    ~String() {
        if (size_ & owned_bit) ::operator delete(const_cast<char*>(data_));
    }
    void swap(String& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
    }

    const char* data() const noexcept { return data_; }
    const char* c_str() const noexcept { return data_; }
    size_type size() const noexcept { return size_ & ~owned_bit; }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    const char* begin() const noexcept { return data_; }
    const char* end() const noexcept { return data_ + size(); }
    char operator[](size_type i) const noexcept { return data_[i]; }
    char front() const noexcept { return data_[0]; }
    char back() const noexcept { return data_[size() - 1]; }

    std::string_view view() const noexcept { return {data_, size()}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return str(); }

    std::string substr(size_type at, size_type n = npos) const { return std::string(view().substr(at, n)); }
    size_type find(std::string_view s, size_type at = 0) const noexcept { return view().find(s, at); }
    size_type find(char c, size_type at = 0) const noexcept { return view().find(c, at); }
    size_type rfind(std::string_view s, size_type at = npos) const noexcept { return view().rfind(s, at); }
    size_type rfind(char c, size_type at = npos) const noexcept { return view().rfind(c, at); }
    size_type find_first_of(std::string_view s, size_type at = 0) const noexcept { return view().find_first_of(s, at); }
    size_type find_last_of(std::string_view s, size_type at = npos) const noexcept { return view().find_last_of(s, at); }
    size_type find_first_not_of(std::string_view s, size_type at = 0) const noexcept {
        return view().find_first_not_of(s, at);
    }
    size_type find_last_not_of(std::string_view s, size_type at = npos) const noexcept {
        return view().find_last_not_of(s, at);
    }
    bool starts_with(std::string_view s) const noexcept { return view().starts_with(s); }
    bool starts_with(char c) const noexcept { return view().starts_with(c); }
    bool ends_with(std::string_view s) const noexcept { return view().ends_with(s); }
    bool ends_with(char c) const noexcept { return view().ends_with(c); }
    bool contains(std::string_view s) const noexcept { return view().find(s) != npos; }
    bool contains(char c) const noexcept { return view().find(c) != npos; }
    int compare(std::string_view s) const noexcept { return view().compare(s); }

    friend bool operator==(const String& a, std::string_view b) noexcept {
        return a.size() == b.size() && (b.empty() || std::memcmp(a.data_, b.data(), b.size()) == 0);
    }
    friend bool operator==(const String& a, const String& b) noexcept { return a == b.view(); }
    friend bool operator==(const String& a, const std::string& b) noexcept { return a == std::string_view(b); }
    friend bool operator==(const String& a, const char* b) noexcept { return a == std::string_view(b); }
    friend std::strong_ordering operator<=>(const String& a, std::string_view b) noexcept { return a.view() <=> b; }
    friend std::strong_ordering operator<=>(const String& a, const String& b) noexcept { return a.view() <=> b.view(); }
    friend std::strong_ordering operator<=>(const String& a, const std::string& b) noexcept {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const String& a, const char* b) noexcept {
        return a.view() <=> std::string_view(b);
    }
    friend std::string operator+(const String& a, std::string_view b) { return a.str().append(b); }
    friend std::string operator+(std::string_view a, const String& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(const String& a, const std::string& b) { return a.str().append(b); }
    friend std::string operator+(const std::string& a, const String& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(const String& a, const char* b) { return a.str().append(b); }
    friend std::string operator+(const char* a, const String& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(std::string&& a, const String& b) { return std::move(a.append(b.view())); }

private:
    friend struct detail::Build;
    static constexpr std::size_t owned_bit = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    void own(std::string_view text) {
        if (text.empty()) return;
        auto* bytes = static_cast<char*>(::operator new(text.size() + 1));
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
        data_ = bytes;
        size_ = text.size() | owned_bit;
    }

    const char* data_ = "";
    // The top bit: the bytes are this string's own, not in a store.
    std::size_t size_ = 0;
};

std::ostream& operator<<(std::ostream& out, const String& text);

// The elements of an array or the members of an object: the part of
// std::vector the callers use. Elements in a parsed tree's store are written
// in place; anything that changes the count moves them to this container's
// own buffer first.
template <class T>
class Elements {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    Elements() noexcept = default;
    Elements(std::initializer_list<T> list) {
        reserve(list.size());
        for (const T& item : list) new (data_ + size_++) T(item);
    }
    template <class It>
    Elements(It first, It last) {
        for (; first != last; ++first) emplace_back(*first);
    }
    Elements(const Elements& other) { copy_from(other); }
    // A buffer in a store is copied, so nothing outlives the store.
    Elements(Elements&& other) noexcept {
        if (other.in_store()) {
            copy_from(other);
        } else {
            steal(other);
        }
    }
    Elements& operator=(const Elements& other) {
        if (this != &other) Elements(other).swap(*this);
        return *this;
    }
    Elements& operator=(Elements&& other) noexcept {
        if (this != &other) Elements(std::move(other)).swap(*this);
        return *this;
    }
    ~Elements() { release(); }
    void swap(Elements& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    size_type capacity() const noexcept { return in_store() ? size_ : capacity_; }
    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    const_iterator cbegin() const noexcept { return data_; }
    const_iterator cend() const noexcept { return data_ + size_; }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
    T& operator[](size_type i) noexcept { return data_[i]; }
    const T& operator[](size_type i) const noexcept { return data_[i]; }
    T& at(size_type i) {
        if (i >= size_) throw std::out_of_range("json element index");
        return data_[i];
    }
    const T& at(size_type i) const {
        if (i >= size_) throw std::out_of_range("json element index");
        return data_[i];
    }
    T& front() noexcept { return data_[0]; }
    const T& front() const noexcept { return data_[0]; }
    T& back() noexcept { return data_[size_ - 1]; }
    const T& back() const noexcept { return data_[size_ - 1]; }

    void reserve(size_type n) {
        if (in_store() || n > capacity_) move_to(n < size_ ? size_ : n);
    }
    void shrink_to_fit() {}
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }
    template <class... A>
    T& emplace_back(A&&... args) {
        if (size_ >= capacity_) {
            // The arguments may be elements of this container.
            T made(std::forward<A>(args)...);
            move_to(grown_capacity(size_ + 1));
            new (data_ + size_) T(std::move(made));
        } else {
            new (data_ + size_) T(std::forward<A>(args)...);
        }
        return data_[size_++];
    }
    void pop_back() {
        if (in_store()) move_to(size_);
        data_[--size_].~T();
    }
    void clear() noexcept {
        if (in_store()) {
            release();
            data_ = nullptr;
            size_ = capacity_ = 0;
            return;
        }
        for (size_type i = 0; i < size_; ++i) data_[i].~T();
        size_ = 0;
    }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const auto from = static_cast<size_type>(first - data_), to = static_cast<size_type>(last - data_);
        if (from == to) return data_ + from;
        if (in_store()) move_to(size_);
        size_type out = from;
        for (size_type i = to; i < size_; ++i) data_[out++] = std::move(data_[i]);
        for (size_type i = out; i < size_; ++i) data_[i].~T();
        size_ = static_cast<std::uint32_t>(out);
        return data_ + from;
    }
    iterator insert(const_iterator at, T item) {
        const auto index = static_cast<size_type>(at - data_);
        emplace_back(std::move(item));
        for (size_type i = size_ - 1; i > index; --i) data_[i].swap(data_[i - 1]);
        return data_ + index;
    }
    // The range may be part of this container.
    template <class It>
    iterator insert(const_iterator at, It first, It last) {
        const auto index = static_cast<size_type>(at - data_);
        Elements added(first, last);
        reserve(size_ + added.size());
        for (T& item : added) new (data_ + size_++) T(std::move(item));
        std::rotate(data_ + index, data_ + size_ - added.size(), data_ + size_);
        return data_ + index;
    }
    void resize(size_type n) {
        while (size_ > n) pop_back();
        if (n > size_) reserve(n);
        while (size_ < n) emplace_back();
    }

    friend bool operator==(const Elements& a, const Elements& b) {
        if (a.size_ != b.size_) return false;
        for (size_type i = 0; i < a.size_; ++i)
            if (!(a.data_[i] == b.data_[i])) return false;
        return true;
    }

private:
    friend struct detail::Build;

    // A non-empty buffer without a capacity of its own lives in a store.
    bool in_store() const noexcept { return capacity_ == 0 && data_ != nullptr; }
    size_type grown_capacity(size_type needed) const {
        size_type doubled = capacity_ * 2;
        return needed < 4 ? 4 : (doubled > needed ? doubled : needed);
    }
    void steal(Elements& other) noexcept {
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = other.capacity_ = 0;
    }
    void copy_from(const Elements& other) {
        if (other.size_ == 0) return;
        data_ = static_cast<T*>(::operator new(other.size_ * sizeof(T), std::align_val_t{alignof(T)}));
        capacity_ = other.size_;
        for (; size_ < other.size_; ++size_) new (data_ + size_) T(other.data_[size_]);
    }
    // To a buffer of its own of `capacity` elements. Moving an element out
    // of a store copies it; the old elements are then destroyed, which frees
    // any part of them that was already moved to its own storage.
    void move_to(size_type capacity) {
        if (capacity > UINT32_MAX) throw std::length_error("json container too large");
        T* moved = static_cast<T*>(::operator new(capacity * sizeof(T), std::align_val_t{alignof(T)}));
        for (size_type i = 0; i < size_; ++i) new (moved + i) T(std::move(data_[i]));
        const std::uint32_t size = size_;
        release();
        data_ = moved;
        size_ = size;
        capacity_ = static_cast<std::uint32_t>(capacity);
    }
    void release() noexcept {
        for (size_type i = 0; i < size_; ++i) data_[i].~T();
        if (capacity_) ::operator delete(data_, std::align_val_t{alignof(T)});
    }

    T* data_ = nullptr;
    std::uint32_t size_ = 0;
    // 0 with a buffer: the buffer is in a store.
    std::uint32_t capacity_ = 0;
};

// Removes the elements `remove` holds for; the count removed.
template <class T, class P>
std::size_t erase_if(Elements<T>& elements, P remove) {
    elements.reserve(elements.size());
    auto kept = std::remove_if(elements.begin(), elements.end(), remove);
    const auto removed = static_cast<std::size_t>(elements.end() - kept);
    elements.erase(kept, elements.end());
    return removed;
}

using Array = Elements<Value>;
// Members in document order; one member per name.
using Object = Elements<Member>;

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, U64, I64, F64, String, Array, Object };

    Value() noexcept {}
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : tail_(kind_bits(Kind::Bool)) { bool_ = b; }
    Value(std::uint64_t n) noexcept : tail_(kind_bits(Kind::U64)) { u64_ = n; }
    // A negative integer is kept signed, any other as unsigned, as the reader does.
    Value(std::int64_t n) noexcept {
        if (n < 0) {
            tail_ = kind_bits(Kind::I64);
            i64_ = n;
        } else {
            tail_ = kind_bits(Kind::U64);
            u64_ = static_cast<std::uint64_t>(n);
        }
    }
    Value(int n) noexcept : Value(static_cast<std::int64_t>(n)) {}
    Value(unsigned n) noexcept : Value(static_cast<std::uint64_t>(n)) {}
    Value(double f) noexcept : tail_(kind_bits(Kind::F64)) { f64_ = f; }
    // A 32-bit float is widened to 64 bits, so it writes as the wider number.
    Value(float f) noexcept : Value(static_cast<double>(f)) {}
    Value(json::String s) noexcept : tail_(kind_bits(Kind::String)) { new (&string_) json::String(std::move(s)); }
    Value(const std::string& s) : tail_(kind_bits(Kind::String)) { new (&string_) json::String(s); }
    Value(std::string_view s) : tail_(kind_bits(Kind::String)) { new (&string_) json::String(s); }
    Value(const char* s) : tail_(kind_bits(Kind::String)) { new (&string_) json::String(s); }
    Value(json::Array a) noexcept : tail_(kind_bits(Kind::Array)) { new (&array_) json::Array(std::move(a)); }
    Value(json::Object o) noexcept : tail_(kind_bits(Kind::Object)) { new (&object_) json::Object(std::move(o)); }

    Value(const Value& other);
    // The top of a parsed tree hands over its store; any other part in a
    // store is copied.
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    // `other` may live inside this value (a value taking one of its members),
    // so it is moved out before this one is emptied.
    Value& operator=(Value&& other) noexcept;
    // Scalars need nothing; the check stays inline so that freeing a large
    // tree costs a compare per scalar, not a call. The top of a parsed tree
    // frees its store without a walk unless the tree was open to changes.
    ~Value() {
        if (tail_ >= kind_bits(Kind::String)) release();
    }

    Kind kind() const { return static_cast<Kind>(tail_ & kind_mask); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_bool() const { return kind() == Kind::Bool; }
    bool is_number() const { return kind() == Kind::U64 || kind() == Kind::I64 || kind() == Kind::F64; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    const bool* as_bool() const { return kind() == Kind::Bool ? &bool_ : nullptr; }
    const std::uint64_t* as_u64() const { return kind() == Kind::U64 ? &u64_ : nullptr; }
    const std::int64_t* as_i64() const { return kind() == Kind::I64 ? &i64_ : nullptr; }
    const double* as_f64() const { return kind() == Kind::F64 ? &f64_ : nullptr; }
    const json::String* as_string() const { return kind() == Kind::String ? &string_ : nullptr; }
    json::String* as_string() {
        opened();
        return kind() == Kind::String ? &string_ : nullptr;
    }
    const json::Array* as_array() const { return kind() == Kind::Array ? &array_ : nullptr; }
    json::Array* as_array() {
        opened();
        return kind() == Kind::Array ? &array_ : nullptr;
    }
    const json::Object* as_object() const { return kind() == Kind::Object ? &object_ : nullptr; }
    json::Object* as_object() {
        opened();
        return kind() == Kind::Object ? &object_ : nullptr;
    }

    // Turn this value into an empty container or text and hand it out, so
    // readers build values in place.
    json::Array& emplace_array() {
        reset();
        new (&array_) json::Array();
        tail_ = kind_bits(Kind::Array);
        return array_;
    }
    json::Object& emplace_object() {
        reset();
        new (&object_) json::Object();
        tail_ = kind_bits(Kind::Object);
        return object_;
    }
    json::String& emplace_string() { return emplace_string(std::string_view()); }
    // `text` may view this value's own text.
    json::String& emplace_string(std::string_view text) {
        json::String made(text);
        reset();
        new (&string_) json::String(std::move(made));
        tail_ = kind_bits(Kind::String);
        return string_;
    }

    // The member of an object by name; null for a missing member or a non-object.
    const Value* find(std::string_view name) const;
    Value* find(std::string_view name);
    // Sets a member of an object (turning null into an object): a new name is
    // appended, a known one keeps its place and takes the new value.
    void set(std::string_view name, Value value);

    void swap(Value& other) noexcept {
        Value taken(std::move(other));
        other = std::move(*this);
        *this = std::move(taken);
    }

    friend bool operator==(const Value& a, const Value& b);

private:
    friend struct detail::Build;

    static constexpr std::uintptr_t kind_mask = 7, opened_bit = 8, store_mask = ~std::uintptr_t{15};
    static constexpr std::uintptr_t kind_bits(Kind k) { return static_cast<std::uintptr_t>(k); }

    detail::Store* store() const { return reinterpret_cast<detail::Store*>(tail_ & store_mask); }
    // Mutable access to the top of a parsed tree: its parts may change, so
    // freeing it walks the tree.
    void opened() {
        if (tail_ & store_mask) tail_ |= opened_bit;
    }
    void reset() noexcept {
        if (tail_ >= kind_bits(Kind::String)) release();
        tail_ = 0;
    }
    void release() noexcept;
    void destroy() noexcept;
    // Takes `other`'s bits as they are; `other` is left null.
    void relocate(Value& other) noexcept {
        std::memcpy(static_cast<void*>(&u64_), static_cast<const void*>(&other.u64_), sizeof payload_);
        tail_ = other.tail_;
        other.tail_ = 0;
    }

    union {
        bool bool_;
        std::uint64_t u64_ = 0;
        std::int64_t i64_;
        double f64_;
        json::String string_;
        json::Array array_;
        json::Object object_;
        unsigned char payload_[16];
    };
    // The kind, the opened bit and, at the top of a parsed tree, its store.
    std::uintptr_t tail_ = 0;
};

struct Member {
    json::String first;
    Value second;

    Member() = default;
    Member(std::string_view name, Value value) : first(name), second(std::move(value)) {}
    Member(const std::string& name, Value value) : first(name), second(std::move(value)) {}
    Member(const char* name, Value value) : first(name), second(std::move(value)) {}
    Member(json::String name, Value value) : first(std::move(name)), second(std::move(value)) {}
    void swap(Member& other) noexcept {
        first.swap(other.first);
        second.swap(other.second);
    }
    friend bool operator==(const Member& a, const Member& b) { return a.first == b.first && a.second == b.second; }
};

inline Value::Value(Value&& other) noexcept {
    if (other.tail_ & store_mask) {
        relocate(other);
        return;
    }
    tail_ = other.tail_;
    switch (kind()) {
        case Kind::String: new (&string_) json::String(std::move(other.string_)); break;
        case Kind::Array: new (&array_) json::Array(std::move(other.array_)); break;
        case Kind::Object: new (&object_) json::Object(std::move(other.object_)); break;
        default: u64_ = other.u64_;
    }
}

inline Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    Value taken(std::move(other));
    reset();
    relocate(taken);
    return *this;
}

// The parsed-tree builder's access to the store forms.
namespace detail {
struct Build {
    // `s` is empty; it comes to view `size` bytes in a store.
    static void text(json::String& s, const char* data, std::size_t size) noexcept {
        if (size) {
            s.data_ = data;
            s.size_ = size;
        }
    }
    template <class T>
    static void elements(Elements<T>& out, T* data, std::uint32_t size) noexcept {
        out.data_ = size ? data : nullptr;
        out.size_ = size;
        out.capacity_ = 0;
    }
    // Raw slots of a value under construction.
    static json::String& string_slot(Value& v) noexcept {
        v.tail_ = Value::kind_bits(Value::Kind::String);
        return *new (&v.string_) json::String();
    }
    static json::Array& array_slot(Value& v) noexcept {
        v.tail_ = Value::kind_bits(Value::Kind::Array);
        return *new (&v.array_) json::Array();
    }
    static json::Object& object_slot(Value& v) noexcept {
        v.tail_ = Value::kind_bits(Value::Kind::Object);
        return *new (&v.object_) json::Object();
    }
    // `v` becomes the top of the tree in `store`.
    static void attach(Value& v, Store* store) noexcept { v.tail_ |= reinterpret_cast<std::uintptr_t>(store); }
};
}  // namespace detail

// The description of a value met where something else was expected:
// "null", "boolean `true`", "integer `5`", "floating point `1.5`",
// "string \"x\"", "sequence", "map".
std::string found_text(const Value& value);
// "string \"...\"" with the text's escapes, as the messages show strings.
std::string found_string(std::string_view text);
// The shortest text that reads back as the same number; a whole number keeps
// ".0" and very large or small magnitudes take an exponent (1000.0, 1e300).
std::string format_f64(double value);
std::string format_f32(float value);
// {names} of the messages: `a`; `a` or `b`; one of `a`, `b`, `c`.
std::string name_list(std::span<const std::string_view> names);

// The text down `path`, each name a member of the value before it; null, or
// nothing, where a member is missing or the last is no text.
const String* string_at(const Value& value, std::initializer_list<std::string_view> path);
// The same from a value that may be missing.
const String* string_at(const Value* value, std::initializer_list<std::string_view> path);
std::optional<std::string> text_at(const Value& value, std::initializer_list<std::string_view> path);

}  // namespace json

template <>
struct fmt::formatter<json::String> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const json::String& text, Context& context) const {
        return fmt::formatter<std::string_view>::format(text.view(), context);
    }
};
