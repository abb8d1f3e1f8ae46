// libfmt's compiled part, built into the program instead of linked: the shared
// libfmt would bring the shared C++ runtime with it, and mapping and relocating
// the two cost most of a command's start (see src/app/main/CMakeLists.txt).
#include <fmt/format-inl.h>

FMT_BEGIN_NAMESPACE
namespace detail {
// The two locale helpers the headers leave to the library's own instantiation.
template FMT_API auto thousands_sep_impl(locale_ref) -> thousands_sep_result<char>;
template FMT_API auto decimal_point_impl(locale_ref) -> char;
}  // namespace detail
FMT_END_NAMESPACE
