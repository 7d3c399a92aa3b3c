#pragma once

#include <cstdint>

#include "main/checks/check_fields.h"
#include "platform/gui/gdi.h"

// Draws one cheque on a printer's context whose page has been started: the texts in the
// printer's own font, the words in the largest font of its face that fits their area. Every
// step is skipped once *printing has become 0. Leaves the context's mapping mode and font as
// it found them; does not end the page.
void drawCheck(winsys::HDC hdc, const CheckLayout& layout, CheckUnit unit,
               const CheckContent& content, const std::uint16_t* printing);
