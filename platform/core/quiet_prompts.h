#pragma once

#include <memory>

#include "platform/core/prompts.h"

// A prompt table for runs that nobody watches (fuzzing, benchmarks): it shows nothing, keeps
// nothing, answers every box with its default button and reads a fixed clock.
namespace winsys {

std::unique_ptr<PromptTable> makeQuietPrompts(const LocalTime& now);

} // namespace winsys
