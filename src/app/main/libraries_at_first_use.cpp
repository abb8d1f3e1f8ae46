// zlib's and libm's functions the program calls, standing in for the shared
// libraries themselves: each opens its library on its first call instead of the
// loader mapping, relocating and version-checking both at every start, which
// `--version`, `--help` and most commands pay without ever calling either.
// Linked into the program ahead of the libraries, these definitions take every
// call, and --as-needed then drops the libraries from the program's list (a
// function without its stand-in here keeps its library linked, as before).
#include <math.h>
#include <zlib.h>

#include <fenv.h>

#include "platform/dynamic_library.hpp"

namespace {

constexpr const char* zlib = "libz.so.1";
constexpr const char* libm = "libm.so.6";

// Each function below resolves the library's own function of its name once, on
// its first call (the types are spelt out: C++'s <math.h> overloads most names).

}  // namespace

extern "C" {

int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len, int level) {
    static const auto real =
        platform::required_function<int (*)(Bytef*, uLongf*, const Bytef*, uLong, int)>(zlib, "compress2");
    return real(dest, dest_len, source, source_len, level);
}
uLong compressBound(uLong source_len) {
    static const auto real = platform::required_function<uLong (*)(uLong)>(zlib, "compressBound");
    return real(source_len);
}
uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    static const auto real = platform::required_function<uLong (*)(uLong, const Bytef*, uInt)>(zlib, "crc32");
    return real(crc, buf, len);
}
int deflate(z_streamp strm, int flush) {
    static const auto real = platform::required_function<int (*)(z_streamp, int)>(zlib, "deflate");
    return real(strm, flush);
}
uLong deflateBound(z_streamp strm, uLong source_len) {
    static const auto real = platform::required_function<uLong (*)(z_streamp, uLong)>(zlib, "deflateBound");
    return real(strm, source_len);
}
int deflateEnd(z_streamp strm) {
    static const auto real = platform::required_function<int (*)(z_streamp)>(zlib, "deflateEnd");
    return real(strm);
}
int deflateInit2_(z_streamp strm, int level, int method, int window_bits, int mem_level, int strategy,
                  const char* version, int stream_size) {
    using Init = int (*)(z_streamp, int, int, int, int, int, const char*, int);
    static const auto real = platform::required_function<Init>(zlib, "deflateInit2_");
    return real(strm, level, method, window_bits, mem_level, strategy, version, stream_size);
}
int inflate(z_streamp strm, int flush) {
    static const auto real = platform::required_function<int (*)(z_streamp, int)>(zlib, "inflate");
    return real(strm, flush);
}
int inflateEnd(z_streamp strm) {
    static const auto real = platform::required_function<int (*)(z_streamp)>(zlib, "inflateEnd");
    return real(strm);
}
int inflateInit2_(z_streamp strm, int window_bits, const char* version, int stream_size) {
    static const auto real =
        platform::required_function<int (*)(z_streamp, int, const char*, int)>(zlib, "inflateInit2_");
    return real(strm, window_bits, version, stream_size);
}

// libm's: a library that can't be opened throws from a function declared not
// to, which ends the process with the loader's reason, much as a missing
// library ended it at start before.
float acosf(float x) noexcept {
    static const auto real = platform::required_function<float (*)(float) noexcept>(libm, "acosf");
    return real(x);
}
float atan2f(float y, float x) noexcept {
    static const auto real = platform::required_function<float (*)(float, float) noexcept>(libm, "atan2f");
    return real(y, x);
}
float cbrtf(float x) noexcept {
    static const auto real = platform::required_function<float (*)(float) noexcept>(libm, "cbrtf");
    return real(x);
}
double exp(double x) noexcept {
    static const auto real = platform::required_function<double (*)(double) noexcept>(libm, "exp");
    return real(x);
}
int fegetround() noexcept {
    static const auto real = platform::required_function<int (*)() noexcept>(libm, "fegetround");
    return real();
}
int fesetround(int mode) noexcept {
    static const auto real = platform::required_function<int (*)(int) noexcept>(libm, "fesetround");
    return real(mode);
}
double fmod(double x, double y) noexcept {
    static const auto real = platform::required_function<double (*)(double, double) noexcept>(libm, "fmod");
    return real(x, y);
}
float fmodf(float x, float y) noexcept {
    static const auto real = platform::required_function<float (*)(float, float) noexcept>(libm, "fmodf");
    return real(x, y);
}
long long llround(double x) noexcept {
    static const auto real = platform::required_function<long long (*)(double) noexcept>(libm, "llround");
    return real(x);
}
long lround(double x) noexcept {
    static const auto real = platform::required_function<long (*)(double) noexcept>(libm, "lround");
    return real(x);
}
long lroundf(float x) noexcept {
    static const auto real = platform::required_function<long (*)(float) noexcept>(libm, "lroundf");
    return real(x);
}
double pow(double x, double y) noexcept {
    static const auto real = platform::required_function<double (*)(double, double) noexcept>(libm, "pow");
    return real(x, y);
}
float powf(float x, float y) noexcept {
    static const auto real = platform::required_function<float (*)(float, float) noexcept>(libm, "powf");
    return real(x, y);
}
double round(double x) noexcept {
    static const auto real = platform::required_function<double (*)(double) noexcept>(libm, "round");
    return real(x);
}
float roundf(float x) noexcept {
    static const auto real = platform::required_function<float (*)(float) noexcept>(libm, "roundf");
    return real(x);
}
double sin(double x) noexcept {
    static const auto real = platform::required_function<double (*)(double) noexcept>(libm, "sin");
    return real(x);
}
void sincosf(float x, float* sine, float* cosine) noexcept {
    static const auto real = platform::required_function<void (*)(float, float*, float*) noexcept>(libm, "sincosf");
    real(x, sine, cosine);
}
float sinf(float x) noexcept {
    static const auto real = platform::required_function<float (*)(float) noexcept>(libm, "sinf");
    return real(x);
}
double sqrt(double x) noexcept {
    static const auto real = platform::required_function<double (*)(double) noexcept>(libm, "sqrt");
    return real(x);
}
float sqrtf(float x) noexcept {
    static const auto real = platform::required_function<float (*)(float) noexcept>(libm, "sqrtf");
    return real(x);
}

}  // extern "C"
