#pragma once

// Puts the tools in place: the frame's commands Options Mortgage Calculator (75) and, for the
// calendar, Options Calendar (65) and the calendar menu's Next Month (66), Prior Month (67) and
// Go To Date (68). The shell calls it once at start-up.
void installTools();
