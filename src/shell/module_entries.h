#pragma once
// The module entry points the main menu dispatches to. Each takes the
// small integer the menu passes (a variant, a document kind or a list
// number) and runs its module to the end.
namespace shell {

void enter_orders(int variant);             // orders and quotations
void enter_measurements(int variant);       // Aufmass
void enter_invoices(int variant);           // repair and deposit invoices
void print_single_document(int kind);       // documents chosen by number (also 98/99: delete)
void print_batch(int kind);                 // documents printed in a run
void print_deposit_request(int variant);
void print_aufmass_spool();
void order_overview();
void run_list(int list);
void print_matchcode_list(int which);       // 1 articles, 2 Jumbos
void enter_payments(int variant);
void dunning(int variant);
void period_closing(int which);             // 1 month, 2 year
void edit_master_file(int file, int long_text_file, int mode);
void text_file_menu(int file, int arg);
void edit_single_record(int file);
void stock_movement_entry(int variant);
void change_article_prices();
void change_article_matchcodes();
void change_jumbo_matchcodes();
void import_datanorm();
void import_zveh();
void change_article_supplier();
void replace_jumbo_components();
void set_average_to_purchase_price();
void build_discount_groups();
void build_product_groups();
void assign_discount_group();
void assign_product_group();
void set_matchcode_by_keyword();
void time_sheets();                        // hours per order and staff member

}  // namespace shell
