#include "host/web/save_mirror.h"

#include <sys/stat.h>

#include <utility>

namespace zwerk::web {

namespace fs = std::filesystem;

namespace {
// A name may lie in a folder of its own (runs/level-1.zwrun), made first
// inside `dir`, which must be there.
void CopyOver(const fs::path& from, const fs::path& dir, const std::string& name) {
  const fs::path to = dir / name;
  if (to.parent_path() != dir) fs::create_directory(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}
}  // namespace

SaveMirror::SaveMirror(fs::path gameDir, fs::path keptDir, std::vector<std::string> names)
    : gameDir_(std::move(gameDir)), keptDir_(std::move(keptDir)), names_(std::move(names)) {
  for (const std::string& name : names_) seen_.push_back(Look(name));
}

SaveMirror::Identity SaveMirror::Look(const std::string& name) const {
  // The game replaces a file by renaming a new one over it: a new inode,
  // even where the clock is too coarse to tell two writes apart.
  struct stat st {};
  if (::stat((gameDir_ / name).c_str(), &st) != 0) return {};
  return {true, static_cast<std::int64_t>(st.st_size),
          std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(st.st_ino)};
}

void SaveMirror::Restore() {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const fs::path kept = keptDir_ / names_[i];
    if (fs::is_regular_file(kept)) CopyOver(kept, gameDir_, names_[i]);
    seen_[i] = Look(names_[i]);
  }
}

bool SaveMirror::CopyChanged() {
  bool copied = false;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const Identity now = Look(names_[i]);
    if (now == seen_[i]) continue;
    if (now.exists) {
      CopyOver(gameDir_ / names_[i], keptDir_, names_[i]);
      copied = true;
    }
    seen_[i] = now;
  }
  return copied;
}

}  // namespace zwerk::web
