// The backdrop's bake at the window's sizes against the 33.333 ms frame it
// must fit in (the "frame" counter is the share of one frame), the glass
// still's blur against OpenCV's Gaussian blur on floats with replicated
// borders (paired rounds of wall time), the
// enlargement of the hill layers against Qt's nearest-pixel scaling, and the
// moving shapes of one animated frame. Ratios are printed last.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"

#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "art/art.hpp"
#include "glass_shot_blur/glass_shot_blur.hpp"
#include "scene/frame.hpp"
#include "scene/glass_still.hpp"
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

void blur_ours(benchmark::State& state, double radius) {
    for (auto _ : state) {
        auto out = glass_shot_blur::blur_cells(grid(), cols, rows, radius, 3);
        benchmark::DoNotOptimize(out.data());
    }
}

#if defined(HAVE_OPENCV)
// OpenCV as a user would call it: on floats (its doubles take a slower path),
// with its own threads, the input converted once outside the timing.
void blur_opencv(benchmark::State& state, double radius) {
    const double sigma = radius / 3;
    const int reach = static_cast<int>(std::ceil(3 * sigma));
    cv::Mat wide(static_cast<int>(rows), static_cast<int>(cols), CV_64FC3);
    std::memcpy(wide.data, grid().data(), grid().size() * sizeof(glass_shot_blur::Cell));
    cv::Mat in;
    wide.convertTo(in, CV_32FC3);
    cv::Mat out;
    for (auto _ : state) {
        cv::GaussianBlur(in, out, cv::Size(2 * reach + 1, 2 * reach + 1), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
}
#endif

constexpr int blur_rounds = 7;
constexpr int blur_radii[] = {24, 48, 72};

// Ours and OpenCV one after the other in each round, in wall time: what the
// player waits for, OpenCV's threads included.
void register_blur() {
    for (int round = 0; round < blur_rounds; ++round)
        for (int radius : blur_radii) {
            benchmark::RegisterBenchmark(("blur_ours/" + std::to_string(radius) + "/round:" + std::to_string(round)).c_str(),
                                         blur_ours, radius)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
#if defined(HAVE_OPENCV)
            benchmark::RegisterBenchmark(
                ("blur_opencv/" + std::to_string(radius) + "/round:" + std::to_string(round)).c_str(), blur_opencv, radius)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
#endif
        }
}

// The near hills of a 1180 x 760 bake, enlarged by the cell size and the window scale.
const scene::BakedScene& window_bake() {
    static const auto baked = scene::bake_scene(1180, 760, 1, false, 0, false);
    return baked;
}

void upscale_ours(benchmark::State& state) {
    const auto& baked = window_bake();
    const auto& cells = baked.layers[2];
    const auto scale = static_cast<float>(state.range(0));
    for (auto _ : state) {
        auto image = art::upscale_pixel_art(cells.rgba, static_cast<std::uint32_t>(cells.width),
                                            static_cast<std::uint32_t>(cells.height),
                                            static_cast<float>(baked.landscape.cell_px), scale);
        benchmark::DoNotOptimize(image.bgra.data());
    }
}
BENCHMARK(upscale_ours)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Qt's nearest-pixel scaling of the same cells, premultiplied as ours is.
void upscale_qimage(benchmark::State& state) {
    const auto& baked = window_bake();
    const auto& cells = baked.layers[2];
    const double factor = baked.landscape.cell_px * static_cast<double>(state.range(0));
    const QImage source = QImage(cells.rgba.data(), cells.width, cells.height, cells.width * 4, QImage::Format_RGBA8888)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = static_cast<int>(std::round(cells.width * factor)), h = static_cast<int>(std::round(cells.height * factor));
    for (auto _ : state) {
        auto image = source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(upscale_qimage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What moves in one animated frame, against the frame.
void frame_shapes(benchmark::State& state) {
    const auto& baked = window_bake();
    double t = 3.5;
    for (auto _ : state) {
        auto shapes = scene::frame_shapes(baked, t, {0.3, -0.2});
        benchmark::DoNotOptimize(shapes.dots.data());
        t += 0.031;
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frame_seconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(frame_shapes)->Unit(benchmark::kMicrosecond);

void glass_still(benchmark::State& state) {
    const auto& baked = window_bake();
    for (auto _ : state) {
        auto still = scene::bake_glass_backdrop(baked.landscape, 24);
        benchmark::DoNotOptimize(still.soft.data());
    }
}
BENCHMARK(glass_still)->Unit(benchmark::kMillisecond);

// The console report, then each of ours as a share of its peer's CPU time (the
// machine may be shared), and the blur's paired rounds in wall time.
void summarise(const bench_support::Runs& runs) {
    bench_support::print_cpu_ratios(runs, {{"upscale_ours/1", "upscale_qimage/1"},
                                           {"upscale_ours/2", "upscale_qimage/2"}});
    for (int radius : blur_radii) {
        const auto r = std::to_string(radius);
        const double ratio = bench_support::median_round_ratio(runs, "blur_ours/" + r, "blur_opencv/" + r, blur_rounds);
        if (ratio > 0)
            std::printf("blur at radius %d: OpenCV's GaussianBlur on floats takes %.2fx the wall time of ours (median of "
                        "%d paired rounds; above 1: we are faster)\n",
                        radius, ratio, blur_rounds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_blur();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
