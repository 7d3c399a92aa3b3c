#pragma once

#include <functional>
#include <map>

#include "main/document/menu_commands.h"
#include "platform/gui/gdi.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

class FrameWindow;

// The shell's part of the program-wide state: the libraries, the frame and its two strips,
// cursors, help mode, and the commands that the dialog, report, graph and tool parts of the
// program install into the frame.
struct ShellState {
    winsys::HINSTANCE resources = nullptr;        // the language's resource library
    winsys::HINSTANCE programResources = nullptr; // the program's own pictures
    winsys::HACCEL accelerators = nullptr;

    FrameWindow* frame = nullptr;
    winsys::HWND toolbar = nullptr;
    winsys::HWND statusLine = nullptr;
    int statusHeight = 0;
    winsys::HWND mortgageCalculator = nullptr;

    winsys::HCURSOR arrowCursor = nullptr;
    winsys::HCURSOR waitCursor = nullptr;
    winsys::HCURSOR handCursor = nullptr;
    winsys::HCURSOR magnifierCursor = nullptr; // over a report line that opens its details

    // The start-up picture, shown until the frame is ready.
    winsys::HWND splash = nullptr;
    winsys::HBITMAP splashBitmap = nullptr;
    // Catches F1 in menus and dialogs.
    winsys::HHOOK helpHook = nullptr;

    winsys::UINT transactionFormat = 0; // the clipboard format "VARNOLT:TRANSACTION"

    // F1 on a highlighted menu item: the next command shows its help instead of running.
    bool frameHelpMode = false;
    bool childHelpMode = false;

    // Commands carried out by other parts of the program, by menu identifier (100 stands for
    // the whole reconcile range, 300 for the category styles). A command with nothing
    // installed is greyed in the menus and on the toolbar.
    std::map<int, std::function<void(FrameWindow& frame, int command)>> commands;
    // Imports an export file dropped on the frame.
    std::function<void(const char* path)> importExportFile;
    // Whether a search is set up that Transaction "Next" can continue.
    std::function<bool()> searchCanContinue;
};

ShellState& shell();
// Starts the shell state afresh (tests).
void resetShell();

// The command's handler is installed.
bool commandInstalled(int command);
