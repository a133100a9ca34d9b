#pragma once
namespace shell {

// Prepares screen, dictionaries, data files and parameters, asks for
// today's date and runs the main menu; does not return.
int start_up(int argc, char** argv);

// Steps before the main menu on an open terminal: screen, exit actions,
// dictionaries, data files, parameters, today's date, menu bar, supplier.
// A missing dictionary or unusable file set ends the program.
void prepare_program(int argc, char** argv);

}  // namespace shell
