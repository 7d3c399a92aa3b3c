#pragma once

#include <ostream>
#include <string>

#include "main/document/budget_file.h"

// The whole budget as JSON: the form of the file, then the eight lists in list order, each
// record with its id, kind and fields (dates YYYY-MM-DD or null when empty, times HH:MM:SS,
// amounts in the smallest currency unit), notes and cheque layouts with their records.
void writeBudgetJson(std::ostream& out, FileForm form);

// A text of the program's (Windows-1252) as UTF-8.
std::string utf8FromWindows(const char* text);
