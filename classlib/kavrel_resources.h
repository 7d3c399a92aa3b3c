#pragma once

// KAVREL's own string table (the month names are strings 1 to 12).

// Copies string `id` into `out`, cut to size - 1 characters, and returns the number of
// characters copied; 0 (and, when there is room, the empty text) when there is no such string.
int kavrelLoadString(unsigned id, char* out, int size);
