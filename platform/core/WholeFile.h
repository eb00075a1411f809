// Whole-file reads for the engine's loaders, through C stdio: the browser build then carries no iostreams
// (with their locale tables, a tenth of its wasm).
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

enum class WholeFileRead { Ok, CannotOpen, CannotRead };

// Reads the whole file into `out` (emptied first).
WholeFileRead ReadWholeFile(const std::filesystem::path& file, std::string& out);

// Reads the file's first `size` bytes into `out`: false when it cannot be opened or is shorter.
bool ReadFileStart(const std::filesystem::path& file, void* out, std::size_t size);

}  // namespace platform
