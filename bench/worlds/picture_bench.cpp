// decode_picture_fitted of a 7680 x 4320 PNG against a whole decode (libpng's
// own full read) plus the same triangle resize: time, and the peak resident
// memory of a child process that does one of each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pictures/pictures.hpp"

namespace {

namespace fs = std::filesystem;

// Shrinks one large generated PNG to a side of 360 in two ways and reports the time and memory of
// each. big_png writes the file on its first call, and both benchmarks make that call before their
// loops so the writing is not timed. After its loop each one repeats the work in a forked child to
// fill the peak_MB counter.
const fs::path& big_png() {
    static const fs::path path = [] {
        fs::path file = fs::temp_directory_path() / "torvane-picture-bench.png";
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 7680;
        image.height = 4320;
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> pixels(std::size_t{7680} * 4320 * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 11));
        png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr);
        return file;
    }();
    return path;
}

pictures::Picture whole_then_resize(std::uint32_t side) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, big_png().c_str());
    // Set after the header read, which fills in the file's own format: libpng then converts RGB to
    // RGBA, and PNG_IMAGE_SIZE counts four bytes a pixel, 132710400 for this picture.
    image.format = PNG_FORMAT_RGBA;
    pictures::Picture whole{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    png_image_finish_read(&image, nullptr, whole.rgba.data(), 0, nullptr);
    return pictures::resize_triangle(whole, pictures::fit_size(whole.width, whole.height, side));
}

// Peak resident kilobytes of a child that runs `work` once.
template <class F>
long child_peak_kb(F work) {
    // A peak never goes down within a process, so each measurement needs a child of its own.
    const pid_t pid = fork();
    if (pid == 0) {
        work();
        // _exit skips exit handlers and stdio flushing, so output buffered before the fork is not
        // written twice.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

void BM_DecodeFitted(benchmark::State& state) {
    big_png();
    for (auto _ : state) benchmark::DoNotOptimize(pictures::decode_picture_fitted(big_png(), 360));
    state.counters["peak_MB"] = child_peak_kb([] { (void)pictures::decode_picture_fitted(big_png(), 360); }) / 1024.0;
}

void BM_WholeDecodeThenResize(benchmark::State& state) {
    big_png();
    for (auto _ : state) benchmark::DoNotOptimize(whole_then_resize(360));
    state.counters["peak_MB"] = child_peak_kb([] { (void)whole_then_resize(360); }) / 1024.0;
}

}  // namespace

BENCHMARK(BM_DecodeFitted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeDecodeThenResize)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
