#pragma once
// Bringing the prices of an existing document up to date: the article
// master's current prices, or the purchase prices agreed for this order's
// site (aufmat). Neither recalculates the order: the stored totals and the
// sums are cleared and stay 0 until a calculation runs; every priced line
// is priced again in the everyday way.
//
// A Jumbo line is the service line of a Jumbo expansion with the
// components it took in; its prices are built anew from the composition
// (the order's own copy in aufjum, else the master ajumbo) by the same
// absorption as the expansion, so a component that became a line of its
// own is not counted again. The rebuild is taken into the line only when
// every component was found: a missing article leaves the line as it was.
#include "calc/order_document.h"

namespace orders {

// The article of `line.article_number` under `supplier` (5 characters):
// minutes, the five prices (per unit: divided by the price unit when that
// is above 1) and the kind. 0, or the store's error (101: no such article);
// the line is unchanged on an error.
int refresh_from_article(calc::OrderLine& line, const char* supplier);

// The prices and minutes of a Jumbo line built anew from its composition
// by the absorption above, with the articles' current prices. 0, or -1
// (the line unchanged) when a component taken in is missing.
int rebuild_jumbo_prices(const calc::OrderHeader& h, calc::OrderLine& line);

// The purchase price agreed for the order's site: aufmat under (order
// number, supplier, article number) when its price is above 0, otherwise
// the article's purchase price per unit. 0 with `price` set, or -1 when
// neither record exists.
int object_purchase_price(const calc::OrderHeader& h, const calc::OrderLine& line, const char* supplier,
                          double& price);

// "Preisänderungen einlesen" / "Objektpreise    einlesen" on a document in
// memory; the number of lines whose prices were taken anew.
int update_line_prices(calc::OrderDocument& doc);
int update_object_prices(calc::OrderDocument& doc);

// The same for a stored order: loaded, updated and saved again in one
// store transaction. 0, or the error of the load or the save (the stored
// order is then as it was).
enum class PriceSource { ARTICLES, OBJECT_PRICES };
int update_stored_order_prices(const char* order_number6, PriceSource source);

}  // namespace orders
