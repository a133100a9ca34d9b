#pragma once
// What the order header takes from a customer record: the address, and
// the site owner and site address derived from it.
#include "calc/order_document.h"

namespace orders {

// From the customer in the working record of akunden: customer number,
// salutation, first name and the four address lines (name, name 2, street,
// town); with `derive_site` also the site owner and site lines 2 and 3
// (street and town). Sets `changed`.
void take_customer_into_header(calc::OrderHeader& h, bool derive_site);

// The customer whose number was typed into the header of a printout's
// screen: its address is taken over (the site stays); one not on file
// puts `former5` back, beeps and says "Kunde nicht vorhanden !".
void take_typed_customer(calc::OrderHeader& h, const char* former5);

// The customer of that number (5 characters) into the working record of
// akunden. 0 or the store's error (101: none; the working record then
// holds the number alone, as a new customer's entry starts from it).
int read_customer(const char* number5);

// The site owner of a customer: first name and name joined by one blank,
// or the name alone when the salutation begins with "A", cut to the 40
// characters of the field.
void derive_site_owner(char (&site_name)[40], const char* salutation15, const char* first_name20,
                       const char* name40);

}  // namespace orders
