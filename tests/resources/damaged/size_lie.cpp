// A resource library whose size symbol claims far more bytes than the library holds.
#include <cstdint>

#define EXPORTED __attribute__((visibility("default"), used))

extern "C" EXPORTED const unsigned char varnolt_resources_VNRSCLIE[] = {'V', 'R', 'E', 'S'};
extern "C" EXPORTED const std::uint64_t varnolt_resources_VNRSCLIE_size = 1ull << 40;
