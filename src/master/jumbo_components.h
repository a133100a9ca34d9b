#pragma once
// The 18 component lines of a Jumbo in the working record of ajumbo, as
// the Jumbo form shows them (article number, quantity, and the article's
// unit and description beside them). Shared by the Jumbo master form and
// the Jumbo compositions of a document.
namespace master {

constexpr int JUMBO_LINES = 18;
int component_number_slot(int line);
int component_quantity_slot(int line);

// Every line's fields and information at its place on the screen.
void show_component_lines();
// After a number was typed into `line`: the line belongs to the current
// supplier and shows its article. False (number cleared, beep) when no
// such article is on file.
bool take_typed_component(int line);
// A blank line before `line`, the lines below moving down; refused
// (false, beep) when the last line holds a component.
bool open_component_line(int line);
// `line` removed, the lines below moving up.
void remove_component_line(int line);

}  // namespace master
