#pragma once

// The cloud sources the program offers in the resource bank's remote category, registered with
// the resource controller once the settings are read.
namespace CloudSources {
void registerAll();
} // namespace CloudSources
