// The saved files read, merged and written in a scratch folder, as two games
// on one folder do: whatever the files hold and however the reads and writes
// of the two interleave, every save that returns leaves the game's own form
// on disk, no unlock once set is cleared, no high score drops, and nothing
// ends but through the fatal-error screen.
//
// The input: the first two lines are the two files' bytes; then each byte is
// a step: which game (bit 0), what it does (bits 1-2: read the unlocks, write
// them with a flag set, read the high scores, write one), and a value (the rest).
// A write whose value has its top bit set meets a third program, one that
// takes no lock: it writes the file just before the save lands, and the save
// must keep what it wrote too.
#include <unistd.h>

#include <array>

#include "device/integer_text.h"
#include "fuzz/fuzz_support.h"
#include "os/file_io.h"
#include "save/saved_files.h"

namespace {

using namespace zwerk;

struct Game {
  fuzz::Machine machine;
  GameState state;
  HighScores scores{};
  // The scores as this game last read or wrote them.
  std::optional<std::vector<std::int16_t>> sawScores;
};

std::string Bytes(const char* name) {
  std::ifstream in(fuzz::ScratchFolder() / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// What the files hold now, when each reads as the game reads it.
std::optional<std::vector<std::int16_t>> Values(const char* name, std::size_t count) {
  return ParseIntegers(Bytes(name), count);
}

// The third program's write, made at the flush of the save's fresh file.
const char* outsideName = nullptr;
std::string outsideBytes;
int FlushAfterTheOutsideWrite(int fd) {
  if (outsideName) {
    fuzz::WriteScratch(outsideName, reinterpret_cast<const std::uint8_t*>(outsideBytes.data()),
                       outsideBytes.size());
    outsideName = nullptr;
  }
  return ::fsync(fd);
}

// Runs `save` with the third program's write of `bytes` over `name` on its way.
int RunMeetingAnOutsideWrite(Game& game, const char* name, std::string bytes,
                             const std::function<void()>& save) {
  outsideName = name;
  outsideBytes = std::move(bytes);
  file_io::SystemCalls().fsync = FlushAfterTheOutsideWrite;
  const int status = game.machine.Run(save);
  file_io::SystemCalls().fsync = ::fsync;
  outsideName = nullptr;
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end1 = input.find('\n');
  const std::size_t end2 = end1 == std::string_view::npos ? end1 : input.find('\n', end1 + 1);
  const std::string_view unlocks = input.substr(0, end1);
  const std::string_view highs = end1 == std::string_view::npos
                                     ? std::string_view()
                                     : input.substr(end1 + 1, end2 - std::min(end2, end1 + 1));
  const std::string_view steps =
      end2 == std::string_view::npos ? std::string_view() : input.substr(end2 + 1);
  fuzz::WriteScratch(kUnlockFileName, reinterpret_cast<const std::uint8_t*>(unlocks.data()),
                     unlocks.size());
  fuzz::WriteScratch(kHighScoreFileName, reinterpret_cast<const std::uint8_t*>(highs.data()),
                     highs.size());

  std::array<std::unique_ptr<Game>, 2> games{std::make_unique<Game>(), std::make_unique<Game>()};
  for (const char step : steps.substr(0, 64)) {
    const auto byte = static_cast<unsigned char>(step);
    Game& game = *games[byte & 1];
    const int value = byte >> 3;
    const bool outside = (byte & 0x80) != 0;
    const auto before = Values(kUnlockFileName, 2);
    const auto beforeScores = Values(kHighScoreFileName, kLevelCount);
    int status = -1;
    switch ((byte >> 1) & 3) {
      case 0:
        status = game.machine.Run([&] { ReadUnlockFlags(game.machine.device, game.state); });
        break;
      case 1: {
        (value & 1 ? game.state.monkUnlocked : game.state.yoxelUnlocked) = 1;
        const std::array<std::int16_t, 2> theirs = {static_cast<std::int16_t>(value & 2),
                                                    static_cast<std::int16_t>(value & 4)};
        const auto save = [&] { WriteUnlockFlags(game.machine.device, game.state); };
        // A write of the bytes the file holds already changes nothing.
        const bool changed = outside && FormatIntegerLine(theirs) != Bytes(kUnlockFileName);
        status = outside ? RunMeetingAnOutsideWrite(game, kUnlockFileName,
                                                    FormatIntegerLine(theirs), save)
                         : game.machine.Run(save);
        if (status == -1) {
          const auto after = Values(kUnlockFileName, 2);
          ZWERK_FUZZ_CHECK(after && (*after)[0] == game.state.monkUnlocked &&
                           (*after)[1] == game.state.yoxelUnlocked);
          // An unlock on disk before the save is still set after it; the
          // third program's write replaces that, and is kept in its stead.
          for (std::size_t i = 0; i < 2; ++i) {
            if (outside)
              ZWERK_FUZZ_CHECK(!changed || theirs[i] == 0 || (*after)[i] != 0);
            else if (before)
              ZWERK_FUZZ_CHECK((*before)[i] == 0 || (*after)[i] != 0);
          }
        }
        break;
      }
      case 2:
        status = game.machine.Run([&] { game.scores = ReadHighScores(game.machine.device); });
        if (status == -1) game.sawScores = Values(kHighScoreFileName, kLevelCount);
        break;
      case 3: {
        const std::size_t level = static_cast<std::size_t>(value % kLevelCount);
        game.scores[level] = static_cast<std::int16_t>(game.scores[level] + 1 + value * 97);
        const HighScores written = game.scores;
        HighScores theirs{};
        theirs[(level + 1) % kLevelCount] = static_cast<std::int16_t>(value * 211);
        const auto save = [&] { WriteHighScores(game.machine.device, written); };
        // As with the other game's save: a write of what this game last saw
        // is the file as this game left it, for its own scores to replace.
        const bool changed =
            outside && FormatIntegerLine(theirs) != Bytes(kHighScoreFileName) &&
            (!game.sawScores ||
             *game.sawScores != std::vector<std::int16_t>(theirs.begin(), theirs.end()));
        status = outside ? RunMeetingAnOutsideWrite(game, kHighScoreFileName,
                                                    FormatIntegerLine(theirs), save)
                         : game.machine.Run(save);
        if (status == -1) {
          const auto after = Values(kHighScoreFileName, kLevelCount);
          ZWERK_FUZZ_CHECK(after.has_value());
          // Never below what this game wrote, nor below what the file held
          // when it changed since this game read it (the other's save), or
          // else the third program's write on its way, which replaced that.
          for (std::size_t i = 0; i < kLevelCount; ++i) {
            ZWERK_FUZZ_CHECK((*after)[i] >= written[i]);
            if (outside)
              ZWERK_FUZZ_CHECK(!changed || (*after)[i] >= theirs[i]);
            else if (beforeScores && game.sawScores && *beforeScores != *game.sawScores)
              ZWERK_FUZZ_CHECK((*after)[i] >= (*beforeScores)[i]);
          }
          game.sawScores = after;
        }
        break;
      }
    }
    ZWERK_FUZZ_CHECK(status == -1 || status == 255);
    // A fatal error ends that game: the other plays on, a new one starts.
    if (status == 255) games[byte & 1] = std::make_unique<Game>();
  }
  // Whatever a save wrote is the game's own form, byte for byte.
  for (const auto& [name, count] : {std::pair{kUnlockFileName, std::size_t{2}},
                                    std::pair{kHighScoreFileName, std::size_t{kLevelCount}}}) {
    std::ifstream in(fuzz::ScratchFolder() / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto values = ParseIntegers(bytes, count);
    if (values && values->size() == count && FormatIntegerLine(*values) != bytes) {
      // Only the input's own bytes may be in another form: then no save of that file returned.
      ZWERK_FUZZ_CHECK(bytes == (name == kUnlockFileName ? unlocks : highs));
    }
  }
  return 0;
}
