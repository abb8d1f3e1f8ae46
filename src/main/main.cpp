#include <cstdio>

#ifndef TORVANE_VERSION
#define TORVANE_VERSION "0.0.0"
#endif

int main() {
    std::printf("torvane-launcher %s\n", TORVANE_VERSION);
    return 0;
}
