// woff_to_sfnt IN OUT: the build's step that unpacks one bundled WOFF font.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "woff.hpp"

// Exits with 2 for a wrong argument count, 1 when reading, unpacking or writing fails, and 0 once
// OUT is in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: woff_to_sfnt IN.woff OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string woff{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto font = window_fonts::sfnt_from_woff(woff);
    // Tested before the font: an IN that did not open leaves the string empty, which would
    // otherwise be reported as a broken font.
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    if (!font) {
        std::fprintf(stderr, "%s: not a whole WOFF font\n", argv[1]);
        return 1;
    }
    // Written beside OUT and renamed over it, so a failed write never leaves half a font under the
    // final name.
    const std::string temporary = std::string(argv[2]) + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << *font;
    out.close();
    // The stream is closed first, so an error in flushing the last bytes already shows in its
    // state here.
    if (!out || std::rename(temporary.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
