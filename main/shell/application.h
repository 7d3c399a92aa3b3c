#pragma once

#include <string>

#include "platform/gui/window.h"

// The program's entry and end: start-up in its fixed order, the message loop, and the release
// of everything once the loop ends.

// Start-up up to the message loop: splash, resource library, window classes, message texts,
// settings, frame, status line, toolbar and the budget named on the command line. False when
// the program must end at once (no resource library, no frame); nothing has been written then.
bool startVarnolt(const std::string& commandLine, int show);

// Offers each message to the toolbar, the mortgage calculator, the MDI client's and the
// program's accelerators before dispatching it; returns when the frame has been destroyed.
int runMessageLoop();

// Releases the libraries, the message texts and the document (after the loop, or in tests).
void endVarnolt();

// The whole run, with the real message boxes and the help window (tests start the program
// with their own).
int VarnoltMain(const std::string& commandLine, int show);

// The command line as a file name: the arguments joined with blanks.
std::string commandLineOf(int argc, char** argv);
