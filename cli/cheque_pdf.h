#pragma once

#include <ostream>
#include <vector>

#include "main/checks/check_fields.h"

// `varnolt-cli cheques --pdf`: the cheques are drawn by the PDF module, one page each.

struct ChequePdfPage {
    CheckLayout layout;
    CheckContent content;
};

struct ChequePdfRequest {
    const std::vector<ChequePdfPage>* pages = nullptr;
    CheckUnit unit = CheckUnit::hundredthInch;
    const char* path = nullptr;
    // The print job's name.
    const char* documentName = nullptr;
    std::ostream* err = nullptr;
};

extern "C" int varnolt_print_cheques_pdf(const ChequePdfRequest* request);
inline constexpr char kChequePdfEntry[] = "varnolt_print_cheques_pdf";

// Opens the module and prints the pages to `path`; problems on `err`. Returns the exit code.
int printChequesPdf(const std::vector<ChequePdfPage>& pages, CheckUnit unit,
                    const std::string& path, std::ostream& err);
