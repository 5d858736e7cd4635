#pragma once
// The game writes its saved files where it reads its pictures; a host that
// keeps them somewhere lasting (the browser's IndexedDB) mirrors them into a
// folder of their own whenever the game has replaced one. The game's own
// writes stay exactly as on every other host. Pure C++, tested natively.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zwerk::web {

class SaveMirror {
 public:
  // `names` relative to both folders; one in a folder (runs/level-1.zwrun)
  // has that folder made where it is missing.
  SaveMirror(std::filesystem::path gameDir, std::filesystem::path keptDir,
             std::vector<std::string> names);

  // Before the game starts: the kept copies replace the freshly installed files.
  void Restore();
  // Copies every saved file the game replaced since the last look into the
  // kept folder; true when any was. Throws std::filesystem::filesystem_error.
  bool CopyChanged();

 private:
  struct Identity {
    bool exists = false;
    std::int64_t size = 0, modified = 0;
    std::uint64_t inode = 0;
    bool operator==(const Identity&) const = default;
  };
  Identity Look(const std::string& name) const;

  std::filesystem::path gameDir_, keptDir_;
  std::vector<std::string> names_;
  std::vector<Identity> seen_;
};

}  // namespace zwerk::web
