/*
 * Program entry: hands the command line to start_up and returns its result as the exit code.
 */
#include "shell/start_up.h"

int main(int argc, char** argv) { return shell::start_up(argc, argv); }
