#pragma once
// The editor of the two single-record files: the company parameters
// (aparams, "Firmen    -    Parameter") and the assignment of head and
// foot texts to documents (textparm, "Kopf & Fußtexte zuordnen").
namespace master {

constexpr int PARAMETER_SAVE_WINDOW = 34;  // shown before the parameters are written
constexpr int LABOUR_RATE_ROLE = 16;       // fields whose change shows the labour minute rate
constexpr int SUPPLIER_LOOKUP = 2;         // F7 chooses a supplier
constexpr int TEXT_LOOKUP = 5;             // F7 chooses a head or foot text

// The screen where the company parameters' F6 leads: the output of the
// printers, provided by the print module (registered at start-up).
void set_printer_output_editor(void (*editor)());
// F8 there: the return-address lines and the head and foot forms.
void set_printer_forms_editor(void (*editor)());
void reset_single_record_hooks();

// Edits the record of file 7 or 11 on its form pages. F1 writes it (merged
// byte by byte into what is stored), Esc leaves it as it was.
void edit_single_record(int file);

}  // namespace master
