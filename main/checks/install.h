#pragma once

// Puts cheque printing in place: the window classes of the sample cheque, the account dialog's
// Checks button and the cheque a new bank transaction prints. The shell calls it once at
// start-up.
void installChecks();
