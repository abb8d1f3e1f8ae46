// A stand-in game client. In the folder GAME_STAND_IN names it writes its
// arguments (argv.json), its pid, and each line a control connection sent
// (received). It prints two lines, then: with an "exit-first" file in that
// folder it exits 0; with a "silent" file it announces nothing; otherwise it listens on 127.0.0.1, announces the port and
// a token in the file after --control-socket, and answers {"ok":true} to
// "auth {token}" only. It ends itself after a minute, so a failed test leaves
// nothing behind for long.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "json/writer.hpp"

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, const std::string& text) {
    const fs::path temp = fs::path(path).concat(".part");
    std::ofstream(temp, std::ios::binary | std::ios::trunc) << text;
    fs::rename(temp, path);
}

std::string read_line(int fd) {
    std::string line;
    char c = 0;
    while (line.size() < 8192 && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder_text = std::getenv("GAME_STAND_IN");
    if (!folder_text) return 2;
    const fs::path folder = folder_text;
    alarm(60);

    json::Writer words;
    words.begin_array();
    for (int i = 1; i < argc; ++i) words.string(argv[i]);
    words.end_array();
    write_file(folder / "argv.json", words.str());
    write_file(folder / "pid", std::to_string(getpid()));
    std::puts("Game starting");
    std::puts("Loading the world");
    std::fflush(stdout);
    if (fs::exists(folder / "exit-first")) return 0;
    if (fs::exists(folder / "silent"))
        for (;;) pause();

    fs::path control;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--control-socket") control = argv[i + 1];
    if (control.empty()) return 3;

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 || ::listen(listener, 8) != 0)
        return 4;
    const std::string token = "tok-" + std::to_string(getpid()) + "-" + std::to_string(std::rand());
    write_file(folder / "token", token);
    write_file(control, "{\"port\":" + std::to_string(ntohs(address.sin_port)) + ",\"token\":\"" + token + "\"}\n");

    for (;;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) continue;
        const std::string line = read_line(connection);
        std::ofstream(folder / "received", std::ios::app) << line << "\n";
        const std::string answer = line == "auth " + token ? "{\"ok\":true}\n" : "{\"error\":\"wrong token\"}\n";
        (void)!::write(connection, answer.data(), answer.size());
        ::close(connection);
    }
}
