/*
 * Hands the process's arguments to startup::main_entry and returns its exit code.
 */
#include "startup/startup.hpp"

int main(int argc, char** argv) { return startup::main_entry(argc, argv); }
