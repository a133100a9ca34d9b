#pragma once
// Maintenance of the head and foot texts ("Kopf & Fußtext     Datei").
namespace master {

constexpr int TEXT_SCREEN = 38;
constexpr unsigned TEXT_MENU_HELP = 49000;
constexpr unsigned TEXT_NUMBER_HELP = 801;
constexpr int TEXT_NUMBER_LENGTH = 8;

// The menu "Kopf + Fußtexte bearbeiten" on `file` (langtext): create or
// change texts, or delete them, by number or chosen from the list.
void text_file_menu(int file);

}  // namespace master
