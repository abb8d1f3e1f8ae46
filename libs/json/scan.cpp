// Bulk scanning: 32 bytes at a time with AVX2 where the processor has it, 16
// with SSE2 (every x86-64 has it), and a byte loop for the rest and elsewhere.
#include "json/scan.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#include <cpuid.h>
#endif

namespace json::detail::scan {

namespace {
bool is_plain(unsigned char c) { return c != '"' && c != '\\' && c >= 0x20; }
bool is_space(unsigned char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
}  // namespace

std::size_t text_run_end_scalar(const char* data, std::size_t i, std::size_t size, bool& high) {
    unsigned char seen = 0;
    for (; i < size && is_plain(static_cast<unsigned char>(data[i])); ++i) seen |= static_cast<unsigned char>(data[i]);
    high = high || seen >= 0x80;
    return i;
}

std::size_t space_run_end_scalar(const char* data, std::size_t i, std::size_t size) {
    while (i < size && is_space(static_cast<unsigned char>(data[i]))) ++i;
    return i;
}

#if defined(__x86_64__)

namespace {
// A byte is a control byte when its unsigned minimum with 0x1F is itself.
[[gnu::always_inline]] inline unsigned special16(__m128i v) {
    const __m128i special = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
        _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v));
    return static_cast<unsigned>(_mm_movemask_epi8(special));
}

[[gnu::always_inline]] inline unsigned space16(__m128i v) {
    const __m128i space = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
    return static_cast<unsigned>(_mm_movemask_epi8(space));
}

[[gnu::always_inline]] inline __m128i load16(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
}  // namespace

std::size_t text_run_end_sse2(const char* data, std::size_t i, std::size_t size, bool& high) {
    __m128i seen = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i v = load16(data + i);
        if (unsigned mask = special16(v)) {
            // Only the bytes before the end count.
            const auto before = static_cast<unsigned>(_mm_movemask_epi8(v)) & (mask ^ (mask - 1));
            high = high || before != 0 || _mm_movemask_epi8(seen) != 0;
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
        seen = _mm_or_si128(seen, v);
    }
    high = high || _mm_movemask_epi8(seen) != 0;
    return text_run_end_scalar(data, i, size, high);
}

std::size_t space_run_end_sse2(const char* data, std::size_t i, std::size_t size) {
    for (; i + 16 <= size; i += 16)
        if (unsigned other = ~space16(load16(data + i)) & 0xFFFFu)
            return i + static_cast<std::size_t>(__builtin_ctz(other));
    return space_run_end_scalar(data, i, size);
}

[[gnu::target("avx2")]] std::size_t text_run_end_avx2(const char* data, std::size_t i, std::size_t size, bool& high) {
    const __m256i quote = _mm256_set1_epi8('"'), slash = _mm256_set1_epi8('\\'), below_space = _mm256_set1_epi8(0x1F);
    __m256i seen = _mm256_setzero_si256();
    for (; i + 32 <= size; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i special =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, quote), _mm256_cmpeq_epi8(v, slash)),
                            _mm256_cmpeq_epi8(_mm256_min_epu8(v, below_space), v));
        if (auto mask = static_cast<unsigned>(_mm256_movemask_epi8(special))) {
            // Only the bytes before the end count.
            const auto before = static_cast<unsigned>(_mm256_movemask_epi8(v)) & (mask ^ (mask - 1));
            high = high || before != 0 || _mm256_movemask_epi8(seen) != 0;
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
        seen = _mm256_or_si256(seen, v);
    }
    high = high || _mm256_movemask_epi8(seen) != 0;
    return text_run_end_sse2(data, i, size, high);
}

[[gnu::target("avx2")]] std::size_t space_run_end_avx2(const char* data, std::size_t i, std::size_t size) {
    const __m256i space = _mm256_set1_epi8(' '), line = _mm256_set1_epi8('\n'), tab = _mm256_set1_epi8('\t'),
                  ret = _mm256_set1_epi8('\r');
    for (; i + 32 <= size; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i ws = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, space), _mm256_cmpeq_epi8(v, line)),
                                           _mm256_or_si256(_mm256_cmpeq_epi8(v, tab), _mm256_cmpeq_epi8(v, ret)));
        if (auto other = ~static_cast<unsigned>(_mm256_movemask_epi8(ws)))
            return i + static_cast<std::size_t>(__builtin_ctz(other));
    }
    return space_run_end_sse2(data, i, size);
}

namespace {
// AVX2 with the system saving the wide registers: two questions to the
// processor, where libgcc's __builtin_cpu_init asked it about every feature
// at each start of the launcher (every command, --version too), each question
// a trap out of a virtual machine.
bool ask_avx2() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    constexpr unsigned osxsave = 1u << 27, avx = 1u << 28;
    if ((c & osxsave) == 0 || (c & avx) == 0) return false;
    unsigned saved_low = 0, saved_high = 0;
    __asm__("xgetbv" : "=a"(saved_low), "=d"(saved_high) : "c"(0));
    constexpr unsigned sse_and_avx_state = 0x6;
    if ((saved_low & sse_and_avx_state) != sse_and_avx_state) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    constexpr unsigned avx2_bit = 1u << 5;
    return (b & avx2_bit) != 0;
}

// Asked on the first scan, not as the program starts: the questions cost
// about 13 µs under a virtual machine, and a start that reads no JSON
// (`--version` in a new home) has no use for the answer.
bool avx2() {
    static const bool answer = ask_avx2();
    return answer;
}
}  // namespace

bool has_avx2() { return avx2(); }

std::size_t text_run_end(const char* data, std::size_t i, std::size_t size, bool& high) {
    return avx2() ? text_run_end_avx2(data, i, size, high) : text_run_end_sse2(data, i, size, high);
}

std::size_t space_run_end(const char* data, std::size_t i, std::size_t size) {
    return avx2() ? space_run_end_avx2(data, i, size) : space_run_end_sse2(data, i, size);
}

#else

std::size_t text_run_end(const char* data, std::size_t i, std::size_t size, bool& high) {
    return text_run_end_scalar(data, i, size, high);
}

std::size_t space_run_end(const char* data, std::size_t i, std::size_t size) {
    return space_run_end_scalar(data, i, size);
}

#endif

}  // namespace json::detail::scan
