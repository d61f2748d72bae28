#pragma once

// The start-up sequence of the program; main() only calls run().
namespace Startup {
int run(int argc, char **argv);
}
