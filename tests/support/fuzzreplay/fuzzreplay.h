#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The fuzz targets a replay program feeds (its table is made by lumora_fuzz_replay()).
namespace FuzzReplay {

struct Target
{
    const char *name;
    int (*initialize)(int *argc, char ***argv); // null: the target has none
    int (*testOneInput)(const uint8_t *data, size_t size);
    const char *inputs; // the file that names its inputs
};

const std::vector<Target> &targets();

} // namespace FuzzReplay
