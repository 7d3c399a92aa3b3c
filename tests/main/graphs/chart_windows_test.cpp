#include "tests/main/graphs/chart_window_fixture.h"
