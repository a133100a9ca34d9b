#pragma once
// Functions reached by the program-wide keys from every menu and field
// (F9, Alt+K, Alt+T, Shift+F7, Shift+F8). The modules that provide them
// register here at start-up, so the toolkit does not depend on them.
namespace ui {

struct GlobalFunctions {
  void (*special_functions)() = nullptr;              // F9
  void (*special_functions_menu)(int items) = nullptr;  // the popup with its first `items` entries
  void (*appointment_calendar)(const char* owner) = nullptr;  // Alt+K, owner of 5 characters
  void (*pocket_calculator)(void* data, int type) = nullptr;  // Alt+T, transfer into a field
  void (*change_current_supplier)() = nullptr;        // Shift+F7
  void (*customer_open_items)() = nullptr;            // Shift+F8
};

GlobalFunctions& global_functions();

}  // namespace ui
