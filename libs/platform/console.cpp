/*
 * Asks the system whether a stream's descriptor is a terminal.
 */
#include "platform/console.hpp"

#include <unistd.h>

namespace platform {

bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

}  // namespace platform
