// The folder lookup as zwerk-day makes it at its start: options and
// environment variables over a scratch tree of folders, files, links (loops
// among them) and modes, then the save folder's first start. Every lookup
// ends in folders or a one-line usage error, never an exception of its own.
//
// The input: lines. "d PATH MODE", "f PATH", "l PATH TARGET" build the tree;
// "v NAME VALUE" sets a variable; "a ARG" adds an argument. Every path stays
// inside the scratch tree: absolute ones are taken from its root, ".." is
// dropped and a link's target is relative.
#include <sys/stat.h>

#include <sstream>

#include "fuzz/fuzz_support.h"
#include "launch/game_folders.h"
#include "launch/game_options.h"

namespace {

namespace fs = std::filesystem;

// `text` as a path below `root`.
fs::path Inside(const fs::path& root, const std::string& text) {
  fs::path path = root;
  for (const fs::path& part : fs::path(text).relative_path())
    if (part != ".." && part != "." && !part.empty()) path /= part;
  return path;
}

// A link's target: relative, no "..", so it names something in the tree (or nothing).
std::string RelativeTarget(const std::string& text) {
  fs::path target;
  for (const fs::path& part : fs::path(text).relative_path())
    if (part != ".." && !part.empty()) target /= part;
  return target.empty() ? "." : target.string();
}

bool IsOneSafeLine(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return text.size() < 1200;
}

constexpr const char* kVariables[] = {"ZWERK_DATA_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                      "XDG_PICTURES_DIR", "HOME"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zwerk::launch;
  const fs::path root = zwerk::fuzz::ScratchFolder() / "tree";
  std::error_code ec;
  // Modes are given back first, so the last input's tree can be removed.
  for (auto it = fs::recursive_directory_iterator(
           root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (!it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
  ::chmod(root.c_str(), 0700);
  fs::remove_all(root, ec);
  fs::create_directories(root / "bin");

  for (const char* name : kVariables) ::unsetenv(name);
  std::vector<std::string> args;
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 2 || line[1] != ' ') continue;
    const std::string rest = line.substr(2);
    const std::size_t space = rest.find(' ');
    const std::string first = rest.substr(0, space);
    const std::string second = space == std::string::npos ? "" : rest.substr(space + 1);
    switch (line[0]) {
      case 'd':
        fs::create_directories(Inside(root, first), ec);
        if (!second.empty())
          ::chmod(Inside(root, first).c_str(),
                  static_cast<mode_t>(std::strtoul(second.c_str(), nullptr, 8) & 07777));
        break;
      case 'f':
        std::ofstream(Inside(root, first)) << " 0 0 0 0 0\r\n";
        break;
      case 'l':
        fs::create_symlink(RelativeTarget(second), Inside(root, first), ec);
        break;
      case 'v':
        if (const auto known = std::find_if(std::begin(kVariables), std::end(kVariables),
                                            [&](const char* v) { return first == v; });
            known != std::end(kVariables))
          ::setenv(*known, second.empty() ? "" : Inside(root, second).c_str(), 1);
        break;
      case 'a':
        args.push_back(rest);
        break;
    }
  }
  // Values of the folder options stay in the tree too.
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--data" || args[i] == "--save-dir") args[i + 1] = Inside(root, args[i + 1]);
  for (std::string& arg : args)
    for (const char* option : {"--data=", "--save-dir="})
      if (arg.starts_with(option))
        arg = option + Inside(root, arg.substr(std::string_view(option).size())).string();

  try {
    const GameOptions options = ParseGameOptions(args);
    if (!options.saveDir && !std::getenv("HOME")) ::setenv("HOME", (root / "home").c_str(), 1);
    Surroundings around = Surroundings::OfThisProcess();
    around.executable = root / "bin" / "zwerk-day";
    const GameFolders folders = FindGameFolders(options, around);
    ZWERK_FUZZ_CHECK(folders.art.is_absolute() && folders.save.is_absolute());
    ZWERK_FUZZ_CHECK(folders.screenshots.is_absolute());
    // Only a save folder inside the tree is prepared: nothing is written elsewhere.
    const std::string save = folders.save.lexically_normal().string();
    if (save.starts_with(root.string() + "/")) {
      if (const auto problem = PrepareSaveFolder(folders))
        ZWERK_FUZZ_CHECK(!problem->cause.empty() && !problem->place.empty());
    }
  } catch (const UsageError& e) {
    ZWERK_FUZZ_CHECK(IsOneSafeLine(e.what()));
  }
  return 0;
}
