/*
 * Calls maths and zlib functions and compares the results with known answers. The maths test goes
 * through function pointers and a table, then tries sincosf and the rounding mode on their own.
 * The zlib test checks crc32, packs one text as a zlib stream and as a gzip member, and inflates
 * both back to the same text.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <tuple>

namespace {

// Through pointers, so the compiler can neither fold a call nor inline the
// instruction: each case reaches the stand-in. The arguments are lopsided, so
// a stand-in bound to its float or double twin, or passing its arguments in
// another order, gives another answer.
TEST(LibrariesAtFirstUse, EachMathStandInAnswersAsItsOwnFunction) {
    // Both values are doubles and compared exactly. A float widens without change, so answers that
    // a float can't hold exactly are written with an f suffix: 3.14159274f matches acosf, while pi
    // as a double would not.
    struct Case {
        const char* name;
        double got;
        double want;
    };
    // The cast names the exact signature, which picks one function where the C++ headers overload
    // a name such as exp or pow.
    auto* acosf_ = static_cast<float (*)(float)>(&::acosf);
    auto* atan2f_ = static_cast<float (*)(float, float)>(&::atan2f);
    auto* cbrtf_ = static_cast<float (*)(float)>(&::cbrtf);
    auto* exp_ = static_cast<double (*)(double)>(&::exp);
    auto* fmod_ = static_cast<double (*)(double, double)>(&::fmod);
    auto* fmodf_ = static_cast<float (*)(float, float)>(&::fmodf);
    auto* llround_ = static_cast<long long (*)(double)>(&::llround);
    auto* lround_ = static_cast<long (*)(double)>(&::lround);
    auto* lroundf_ = static_cast<long (*)(float)>(&::lroundf);
    auto* pow_ = static_cast<double (*)(double, double)>(&::pow);
    auto* powf_ = static_cast<float (*)(float, float)>(&::powf);
    auto* round_ = static_cast<double (*)(double)>(&::round);
    auto* roundf_ = static_cast<float (*)(float)>(&::roundf);
    auto* sin_ = static_cast<double (*)(double)>(&::sin);
    auto* sinf_ = static_cast<float (*)(float)>(&::sinf);
    auto* sqrt_ = static_cast<double (*)(double)>(&::sqrt);
    auto* sqrtf_ = static_cast<float (*)(float)>(&::sqrtf);
    // Swapped arguments would show: pow(2, 10) is 1024 but pow(10, 2) is 100. The rounding
    // functions take halves away from zero, so -2.5 gives -3 and 2.5 gives 3, and fmodf keeps the
    // sign of its first argument.
    const Case cases[] = {
        {"acosf", acosf_(-1.0f), 3.14159274f},
        {"atan2f", atan2f_(1.0f, 0.0f), 1.57079637f},
        {"cbrtf", cbrtf_(-27.0f), -3.0},
        {"exp", exp_(1.0), 2.718281828459045},
        {"fmod", fmod_(7.5, 2.0), 1.5},
        {"fmodf", fmodf_(-7.5f, 2.0f), -1.5},
        {"llround", double(llround_(-4503599627370495.5)), -4503599627370496.0},
        {"lround", double(lround_(-2.5)), -3.0},
        {"lroundf", double(lroundf_(2.5f)), 3.0},
        {"pow", pow_(2.0, 10.0), 1024.0},
        {"powf", powf_(3.0f, 4.0f), 81.0},
        {"round", round_(-0.5), -1.0},
        {"roundf", roundf_(1.5f), 2.0},
        {"sin", sin_(0.5), 0.479425538604203},
        {"sinf", sinf_(1.5707964f), 1.0},
        {"sqrt", sqrt_(2.0), 1.4142135623730951},
        {"sqrtf", sqrtf_(2.0f), 1.41421354f},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    float sine = 0, cosine = 0;
    auto* sincosf_ = &::sincosf;
    // At angle 0 the two results differ, so output pointers in the wrong order would be noticed.
    sincosf_(0.0f, &sine, &cosine);
    EXPECT_EQ(sine, 0.0f);
    EXPECT_EQ(cosine, 1.0f);
    // The rounding mode is the thread's own, as with the library's functions.
    auto* fegetround_ = &::fegetround;
    auto* fesetround_ = &::fesetround;
    ASSERT_EQ(fesetround_(FE_UPWARD), 0);
    EXPECT_EQ(fegetround_(), FE_UPWARD);
    // Setting through the pointer and reading by a direct call must see the same mode.
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    // Puts the default back, or later arithmetic on this thread would go on rounding upward.
    fesetround_(FE_TONEAREST);
    EXPECT_EQ(fegetround_(), FE_TONEAREST);
}

TEST(LibrariesAtFirstUse, CompressedBytesInflateBackWithTheirChecksum) {
    const std::string text = "level.dat level.dat level.dat: the same words again and again, again";
    const auto* bytes = reinterpret_cast<const Bytef*>(text.data());
    // The check value zlib's own documentation gives for "123456789".
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>("123456789"), 9), 0xCBF43926u);

    // compressBound is the worst case for this length. packed_size goes in as the room available
    // and comes back as the bytes used.
    std::string packed(compressBound(text.size()), '\0');
    uLongf packed_size = packed.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, bytes, text.size(), 9), Z_OK);
    EXPECT_LT(packed_size, text.size());

    // A gzip member through the streaming calls, read back by the streaming inflate.
    z_stream out{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer in place of its own.
    ASSERT_EQ(deflateInit2(&out, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound depends on the stream's settings, so it is asked for after the init.
    std::string gz(deflateBound(&out, text.size()), '\0');
    out.next_in = const_cast<Bytef*>(bytes);
    out.avail_in = text.size();
    out.next_out = reinterpret_cast<Bytef*>(gz.data());
    out.avail_out = gz.size();
    // All the input and enough room are given at once, so a single finishing call must reach the
    // end of the stream.
    ASSERT_EQ(deflate(&out, Z_FINISH), Z_STREAM_END);
    gz.resize(out.total_out);
    ASSERT_EQ(deflateEnd(&out), Z_OK);

    const std::tuple<const char*, std::string, int> streams[] = {
        {"zlib", std::string(packed.data(), packed_size), MAX_WBITS}, {"gzip", gz, 16 + MAX_WBITS}};
    // The window bits must match the wrapper each stream was written with, or inflate rejects the
    // header.
    for (const auto& [name, stream, window] : streams) {
        z_stream in{};
        ASSERT_EQ(inflateInit2(&in, window), Z_OK) << name;
        // The 16 spare bytes let output that is too long show up as a wrong text.
        std::string back(text.size() + 16, '\0');
        in.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
        in.avail_in = stream.size();
        in.next_out = reinterpret_cast<Bytef*>(back.data());
        in.avail_out = back.size();
        // The end of the stream is reported only after the checksum in the trailer has matched.
        EXPECT_EQ(inflate(&in, Z_FINISH), Z_STREAM_END) << name;
        back.resize(in.total_out);
        EXPECT_EQ(back, text) << name;
        EXPECT_EQ(inflateEnd(&in), Z_OK) << name;
    }
}

}  // namespace
