#pragma once

// Puts the reports in place: the document's generate and settings-dialog hooks for the account
// balance and transaction reports, and the frame's commands Reports Transactions (9), Accounts
// (10), Clipboard (29), Recall (63) and the report windows' Title (60), Memorize (61), Refresh
// (62) and Recreate (64). The hooks pass the other report kinds on to whatever was installed
// before. The shell calls it once at start-up.
void installReports();
