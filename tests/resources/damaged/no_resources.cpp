// A library of the right name that carries no resources at all.
extern "C" __attribute__((visibility("default"), used)) const int varnolt_nothing_here = 0;
