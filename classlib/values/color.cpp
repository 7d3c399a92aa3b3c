/*
 * Turns a colour into a new GDI brush through MakeColorRef.
 */
#include "classlib/values/color.h"

winsys::HBRUSH Color::MakeBrush() const {
    return winsys::CreateSolidBrush(MakeColorRef());
}
