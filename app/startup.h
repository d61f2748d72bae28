#pragma once

// The start-up sequence of the program; main() only calls run().
namespace Startup {
int run(int argc, char **argv);
// Ends start-up before the event loop in order: closes the log, then returns the code.
int orderlyExit(int code);
// Registers the value types that cross threads in queued signals.
void registerMetaTypes();
} // namespace Startup
