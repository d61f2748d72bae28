#pragma once

// The entry names an object-stream fuzz input may be read under: its first byte picks one.
// The fuzz target and the replay of its findings share them.
namespace ObjectStreamNames {
const char *const names[] = {"57.ir", "12.io", "57.io", "photo.ir", "7.fpg.io", ".ir"};
constexpr int count = int(sizeof(names) / sizeof(names[0]));
} // namespace ObjectStreamNames
