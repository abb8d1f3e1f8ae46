// Bulk scanning of string bodies and white space: private to the JSON library.
#pragma once

#include <cstddef>

namespace json::detail::scan {

// The first byte at or after `i` (below `size`) that ends the plain run of a
// string: a quote, a backslash or a control byte; `size` when there is none.
// Sets `high` when a byte of the run is outside ASCII (it is never cleared),
// so a text needs no second pass to tell it needs no UTF-8 check.
std::size_t text_run_end(const char* data, std::size_t i, std::size_t size, bool& high);
// The first byte at or after `i` that is not space, tab, line feed or
// carriage return; `size` when there is none.
std::size_t space_run_end(const char* data, std::size_t i, std::size_t size);

// The same by instruction set: the byte loop is the reference and the
// fallback; the dispatching forms above pick AVX2 where the processor has it.
std::size_t space_run_end_scalar(const char* data, std::size_t i, std::size_t size);
std::size_t text_run_end_scalar(const char* data, std::size_t i, std::size_t size, bool& high);
#if defined(__x86_64__)
std::size_t space_run_end_sse2(const char* data, std::size_t i, std::size_t size);
std::size_t text_run_end_sse2(const char* data, std::size_t i, std::size_t size, bool& high);
std::size_t space_run_end_avx2(const char* data, std::size_t i, std::size_t size);
std::size_t text_run_end_avx2(const char* data, std::size_t i, std::size_t size, bool& high);
bool has_avx2();
#endif

}  // namespace json::detail::scan
