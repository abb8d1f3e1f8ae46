// A stand-in compiler for the step runner's benchmark: `err` standard-error
// lines (every other one a status line followed by cargo-style redrawn bar
// pieces) and `out` JSON messages on standard output, interleaved.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long err = argc > 1 ? std::atol(argv[1]) : 0;
    const long out = argc > 2 ? std::atol(argv[2]) : 0;
    const long every = out > 0 ? (err / out > 0 ? err / out : 1) : err + 1;
    long written = 0;
    for (long i = 0; i < err; ++i) {
        if (i % 2 == 0)
            std::fprintf(stderr, "   Compiling crate%ld v0.1.%ld\n", i, i % 7);
        else
            std::fprintf(stderr, "    Building [=====>      ] %ld/%ld: crate%ld\r    Building [======>     ] %ld/%ld: crate%ld\n",
                         i, err, i, i + 1, err, i);
        if (i % every == 0 && written < out) {
            std::printf("{\"reason\":\"compiler-artifact\",\"package_id\":\"crate%ld 0.1.0\",\"fresh\":false}\n", i);
            ++written;
        }
    }
    for (; written < out; ++written) std::printf("{\"reason\":\"build-finished\",\"success\":true}\n");
    return 0;
}
