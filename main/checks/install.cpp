/*
 * Registers the cheque window classes and fills the hooks through which dialogs edit layouts and
 * print cheques.
 */
#include "main/checks/install.h"

#include "main/checks/check_dialog.h"
#include "main/checks/check_printing.h"
#include "main/checks/sample_check.h"
#include "main/dialogs/account_dialog.h"
#include "main/document/program_state.h"

void installChecks() {
    registerCheckClasses();
    checkLayoutEditor() = editCheckLayout;
    dialogs().printCheck = printTransactionCheck;
}
