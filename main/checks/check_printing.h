#pragma once

#include "main/checks/check_fields.h"
#include "platform/gui/window.h"

class Transaction;

// Prints `content` on the current printer with `layout` after asking the user, with `owner`
// disabled behind the printing box. An amount that cannot be written on a cheque is refused
// with a message and nothing printed. 1 when printed or cancelled while printing, 0 when the
// user declined or nothing could be printed.
int printCheckContent(const CheckLayout& layout, const CheckContent& content, winsys::HWND owner);

// A transaction's cheque: its date, payee and amount, on its account's layout (or the default
// layout of the unit of the moment when the account has none).
int printTransactionCheck(Transaction& transaction, winsys::HWND owner);

// The layout dialog's test print: today's date, "**VOID**", 100.00, on the layout as edited.
int printTestCheck(const CheckLayout& layout, winsys::HWND owner);
