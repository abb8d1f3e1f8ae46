// The backdrop's bake at the window's sizes against the 33.333 ms frame it
// must fit in (the "frame" counter is the share of one frame), and the glass
// still's blur against OpenCV's Gaussian blur with replicated borders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "glass_shot_blur/glass_shot_blur.hpp"
#include "scene/scene.hpp"

#if defined(HAVE_OPENCV)
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr double frame_seconds = 1.0 / 30;

void bake(benchmark::State& state) {
    const double width = static_cast<double>(state.range(0)), height = static_cast<double>(state.range(1));
    const auto scale = static_cast<float>(state.range(2));
    const bool coarse = state.range(3) != 0;
    for (auto _ : state) {
        auto baked = scene::bake_scene(width, height, scale, false, 0, coarse);
        benchmark::DoNotOptimize(baked.sky.bytes.data());
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frame_seconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(bake)
    ->ArgNames({"w", "h", "scale", "coarse"})
    ->ArgsProduct({{1180}, {760}, {1, 2}, {0, 1}})
    ->Args({1920, 1080, 1, 0})
    ->Args({1920, 1080, 1, 1})
    ->Args({1920, 1080, 2, 0})
    ->Args({3840, 2160, 1, 0})
    ->Args({3840, 2160, 1, 1})
    ->Args({3840, 2160, 2, 0})
    ->Unit(benchmark::kMillisecond);

// One cell per 3.47 px at 1180 x 760: 394 x 254 cells.
constexpr std::size_t cols = 394, rows = 254;
const std::vector<glass_shot_blur::Cell>& grid() {
    static const auto cells = [] {
        std::vector<glass_shot_blur::Cell> out(cols * rows);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = {static_cast<double>(i % 251) / 250, static_cast<double>(i % 97) / 96, static_cast<double>(i % 13) / 12};
        return out;
    }();
    return cells;
}

void blur_ours(benchmark::State& state) {
    const double radius = static_cast<double>(state.range(0));
    for (auto _ : state) {
        auto out = glass_shot_blur::blur_cells(grid(), cols, rows, radius, 3);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(blur_ours)->Arg(24)->Arg(48)->Arg(72)->Unit(benchmark::kMillisecond);

#if defined(HAVE_OPENCV)
void blur_opencv(benchmark::State& state) {
    const double sigma = static_cast<double>(state.range(0)) / 3;
    const int reach = static_cast<int>(std::ceil(3 * sigma));
    cv::Mat in(static_cast<int>(rows), static_cast<int>(cols), CV_64FC3);
    std::memcpy(in.data, grid().data(), grid().size() * sizeof(glass_shot_blur::Cell));
    cv::Mat out;
    for (auto _ : state) {
        cv::GaussianBlur(in, out, cv::Size(2 * reach + 1, 2 * reach + 1), sigma, sigma, cv::BORDER_REPLICATE);
        cv::Mat narrow;
        out.convertTo(narrow, CV_32FC3);
        benchmark::DoNotOptimize(narrow.data);
    }
}
BENCHMARK(blur_opencv)->Arg(24)->Arg(48)->Arg(72)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
