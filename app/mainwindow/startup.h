#pragma once

// The start-up sequence of the program; main() only calls run().
namespace Startup {
int run(int argc, char **argv);
// Registers the value types that cross threads in queued signals.
void registerMetaTypes();
} // namespace Startup
