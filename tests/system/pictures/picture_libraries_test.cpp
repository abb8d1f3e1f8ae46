// The JPEG, WebP and GIF decoders are opened on first use: a missing or wrong
// library is a sentence for the player, and a command that decodes no picture
// never maps them.
#include <gtest/gtest.h>

#include <functional>

#include "pictures/libraries.hpp"
#include "support/process.hpp"

namespace {

using namespace pictures::detail;

template <class Api>
std::function<base::Result<void>(std::string_view)> loader(base::Result<Api> (*load)(std::string_view)) {
    return [load](std::string_view name) -> base::Result<void> {
        auto api = load(name);
        if (!api) return base::fail(api.error());
        return {};
    };
}

TEST(PictureLibraries, AMissingOrWrongLibraryFailsWithASentence) {
    struct Case {
        std::function<base::Result<void>(std::string_view)> load;
        std::string library;
        std::string start;
        std::string reason;  // a piece of the loader's reason
        std::string end;
    };
    const Case cases[] = {
        {loader(load_jpeg_api), "libtorvane-missing.so.62", "The JPEG decoder could not be loaded (",
         "libtorvane-missing.so.62: cannot open shared object file", "Install Debian's libjpeg62-turbo package"},
        {loader(load_jpeg_api), "libz.so.1", "The JPEG decoder could not be loaded (",
         "libz.so.1 has no symbol jpeg_std_error", "Install Debian's libjpeg62-turbo package"},
        {loader(load_webp_api), "libz.so.1", "The WebP decoder could not be loaded (",
         "libz.so.1 has no symbol WebPGetInfo", "Install Debian's libwebp7 package"},
        {loader(load_webp_demux_api), "libz.so.1", "The WebP container decoder could not be loaded (",
         "libz.so.1 has no symbol WebPDemuxInternal", "Install Debian's libwebpdemux2 package"},
        {loader(load_gif_api), "libz.so.1", "The GIF decoder could not be loaded (", "libz.so.1 has no symbol DGifOpen",
         "Install Debian's libgif7 package"},
    };
    for (const auto& c : cases) {
        auto loaded = c.load(c.library);
        ASSERT_FALSE(loaded) << c.reason;
        const auto& message = loaded.error().message();
        EXPECT_TRUE(message.starts_with(c.start)) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find(c.end), std::string::npos) << message;
    }
    EXPECT_TRUE(load_jpeg_api()) << "the system's libjpeg";
    EXPECT_TRUE(load_webp_api()) << "the system's libwebp";
    EXPECT_TRUE(load_webp_demux_api()) << "the system's libwebpdemux";
    EXPECT_TRUE(load_gif_api()) << "the system's giflib";
}

TEST(PictureLibraries, ACommandThatDecodesNoPictureMapsNoDecoder) {
    const char* decoders[] = {"libjpeg", "libwebp", "libgif"};
    // The dynamic loader lists what it would map, then exits without running main.
    auto listed = support::run_program(support::launcher_path(), {"--version"}, {{"LD_TRACE_LOADED_OBJECTS", "1"}});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    ASSERT_NE(listed.out.find("libc.so"), std::string::npos) << listed.out;
    for (const char* decoder : decoders)
        EXPECT_EQ(listed.out.find(decoder), std::string::npos) << decoder << " in\n" << listed.out;
    // Nor is one opened while a command runs: the loader reports every file it maps.
    auto ran = support::run_program(support::launcher_path(), {"--help"}, {{"LD_DEBUG", "files"}});
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    ASSERT_NE(ran.err.find("file=libc.so"), std::string::npos) << ran.err;
    for (const char* decoder : decoders)
        EXPECT_EQ(ran.err.find(std::string("file=") + decoder), std::string::npos) << decoder << " in\n" << ran.err;
}

}  // namespace
