#pragma once
// Marks a benchmark's timed loop for callgrind: run under
// `valgrind --tool=callgrind --collect-atstart=no`, only the loop is counted, so the total over
// the iterations is the instructions of the measured step (bench/busiest_frame.sh does this).
// Outside valgrind, and without its headers, these (and callgrind's own requests used by the
// benchmarks) do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SPROUT_COUNT_FROM_HERE CALLGRIND_TOGGLE_COLLECT
#define SPROUT_COUNT_TO_HERE CALLGRIND_TOGGLE_COLLECT
#else
#define SPROUT_COUNT_FROM_HERE
#define SPROUT_COUNT_TO_HERE
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif
