#pragma once
namespace shell {

// Prepares screen, dictionaries, data files and parameters, asks for
// today's date and runs the main menu; does not return.
int start_up(int argc, char** argv);

}  // namespace shell
