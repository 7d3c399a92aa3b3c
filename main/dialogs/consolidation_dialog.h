#pragma once

#include "platform/gui/dialog.h"

// Transaction consolidation "VARNOLT_CONSOL": the cut-off date, an optional maximum and
// "Track by Account"; 1 when consolidation ran, 0 on Cancel.
winsys::BOOL CONSOLPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                        winsys::LPARAM lParam);

namespace consolidation_ids {
inline constexpr int kCutoff = 3;
inline constexpr int kTrackByAccount = 4;
inline constexpr int kMaximum = 5;
} // namespace consolidation_ids

// Transaction "Consolidate..." (command 21).
void installConsolidationCommand();
