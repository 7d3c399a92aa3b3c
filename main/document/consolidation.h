#pragma once

#include <cstdint>

#include "classlib/values/date_time.h"
#include "classlib/values/dollar_amount.h"
#include "platform/core/types.h"

// Reorganising a budget without changing any balance: consolidation replaces old
// transactions by one summary per month and category (and account), and renumberIds gives
// records with ids beyond the number of records free lower ids.

// The cut-off date the consolidation dialog proposes: the last day of the month before
// `day`'s.
Date defaultConsolidationCutoff(const Date& day);

// Consolidates the transactions dated on or before `cutoff`, leaving those above `maximum`
// (when given) as they were; with `trackByAccount`, one summary per account too. Makes the
// backup copy first when one is due and renumbers the ids at the end. True when any
// transaction was consolidated.
bool consolidate(const Date& cutoff, const DollarAmount* maximum, bool trackByAccount,
                 winsys::HWND owner);

// Gives every record whose id exceeds the number of records the lowest free id, and points
// every reference to a renumbered account or category at its new id.
void renumberIds();
