#pragma once

#include <functional>
#include <memory>

#include "platform/core/prompts.h"

// The prompt table of the window system: real message boxes with their icons and beeps, the
// wait cursor, and progress through the display the class library makes (its progress
// dialog). Installing it replaces the console table.
namespace winsys {

using ProgressFactory = std::function<std::unique_ptr<Progress>(const ProgressRequest&)>;

std::unique_ptr<PromptTable> makeWindowPrompts(ProgressFactory progress);

} // namespace winsys
