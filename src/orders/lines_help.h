#pragma once
// Help numbers of the lines editor and its windows.
namespace orders {

// The editor's "Sonderfunktionen": items 1-5 are the common ones (their
// help is the special functions'), items 6-12 take base + 100 x item,
// 27000 ... 27600.
constexpr unsigned HELP_LINES_FUNCTIONS = 26400;
// F10 in the columns of a line.
constexpr unsigned HELP_FIRST_COLUMN = 27900;
constexpr unsigned HELP_QUANTITY = 27910;
constexpr unsigned HELP_UNIT_PRICE = 27920;
constexpr unsigned HELP_POSITION = 27930;
constexpr unsigned HELP_DESCRIPTION = 27940;  // the text of a filled line
constexpr unsigned HELP_LONG_TEXTS = 27950;
// "Kopf-und Fußtexte": base + 100 x item, 27150 ... 27850.
constexpr unsigned HELP_DOCUMENT_TEXTS = 27050;

}  // namespace orders
