#pragma once
// PNG previews of every data file, the scenes they are composed into, and a
// contact sheet, for looking at the art while working on it.
#include <filesystem>

namespace zwerk::art {

void WritePreviews(const std::filesystem::path& dir);

}  // namespace zwerk::art
