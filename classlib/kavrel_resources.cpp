#include "classlib/kavrel_resources.h"

#include "platform/core/resources.h"

// KAVREL's strings are compiled into the library itself from resources/kavrel/kavrel.vrc.
int kavrelLoadString(unsigned id, char* out, int size) {
    return winsys::LoadString(winsys::libraryResources("KAVREL"), id, out, size);
}
