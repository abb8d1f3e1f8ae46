// Prints the number of lines it is given, or copies a file to standard output.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 0;
    for (long i = 0; i < count; ++i) std::printf("[12:00:00] [Render thread/INFO]: line %ld of the game's log\n", i);
    return 0;
}
