#pragma once

#include <string>
#include <vector>

#include "platform/gui/shell.h"

namespace winsys::qt {

// A drop of files, for WM_DROPFILES; freed by DragFinish.
HDROP makeDrop(std::vector<std::string> files);

} // namespace winsys::qt
