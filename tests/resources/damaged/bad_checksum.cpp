// A resource library whose bytes changed after it was built: its checksum no longer matches.
#include <cstdint>

#define EXPORTED __attribute__((visibility("default"), used))

// The header ("VRES", version 1, a 4-byte payload, a checksum of 0) and a string record.
extern "C" EXPORTED const unsigned char varnolt_resources_VNRSCBAD[] = {
    'V', 'R', 'E', 'S', 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0};
extern "C" EXPORTED const std::uint64_t varnolt_resources_VNRSCBAD_size =
    sizeof varnolt_resources_VNRSCBAD;
