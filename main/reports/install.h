#pragma once

// Puts the reports in place: the document's generate and settings-dialog hooks for the account
// balance and transaction reports, and the frame's commands Reports Transactions, Accounts,
// Clipboard, Recall and the report windows' Title, Memorize, Refresh and Recreate. The hooks pass
// the other report kinds on to whatever was installed before. The shell calls it once at start-up.
void installReports();
