#pragma once
// Opening a --trace or --record file as the system does it.
#include <filesystem>

namespace zwerk::recording {

// Opens `path` for writing, emptied or made: a descriptor, or -1 with errno.
int OpenEmptied(const std::filesystem::path& path);

}  // namespace zwerk::recording
