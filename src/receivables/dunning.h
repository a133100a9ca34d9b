#pragma once
// The receivables menu's reminder module: 0 the customer run
// ("Mahnungen an Kunden drucken"), 1 a single invoice ("Einzelne
// Rechnungen mahnen").
namespace receivables {

void dunning(int variant);

}  // namespace receivables
