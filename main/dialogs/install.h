#pragma once

#include "platform/gui/dialog.h"

class BudgetRecord;

// Puts the entry dialogs in place: the record dialogs that the document's creation helper and
// the records' `edit` open, and the frame's commands that open dialogs. The shell calls it
// once at start-up, after the resource library is loaded.
void installDialogs();

// The dispatcher behind dialogs().editRecord: opens `templateName` on `record` with the
// procedure registered for it; 1 for OK, 0 for Cancel (and when the template is unknown or
// cannot be made).
int openRecordTemplate(winsys::HWND owner, const char* templateName, BudgetRecord& record);
