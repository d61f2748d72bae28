#pragma once

// What the benchmark program holds in memory, as the kernel counts it.
namespace BenchMemory {
// Megabytes of a line of /proc/self/status ("VmHWM:" the peak resident size, "VmRSS:" the
// resident size now); 0 when it cannot be read.
double statusMegabytes(const char *key);
// From here the peak resident size counts again from what is resident now; false when the
// kernel does not allow it.
bool resetPeak();
} // namespace BenchMemory
