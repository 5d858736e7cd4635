#include "save/saved_files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "device/integer_text.h"
#include "os/file_io.h"

namespace zwerk {

void ReadUnlockFlags(Device& device, GameState& state) {
  const auto values = device.ReadIntegers(kUnlockFileName, 2);
  // Kept as read, so a rewrite gives the file back its own values; the select
  // screen counts any value but 0 as set.
  state.monkUnlocked = values[0];
  state.yoxelUnlocked = values[1];
}

namespace {

namespace fs = std::filesystem;

// Far larger than any run file the game writes.
constexpr std::size_t kRunFileBound = 4 << 20;

// A run is written whole beside its place before its score lands, and put in
// place after: a game killed between the two leaves it for the next save on
// the folder, which lands it when hs._dt holds its score.
std::string PendingName(int level, std::int16_t score) {
  return "." + RunFileName(level) + "." + std::to_string(score) + ".next";
}

// The score a pending run of `level` was written for; none for another name.
std::optional<int> PendingScore(const std::string& file, int level) {
  const std::string prefix = "." + RunFileName(level) + ".", suffix = ".next";
  if (file.size() <= prefix.size() + suffix.size() || !file.starts_with(prefix) ||
      !file.ends_with(suffix))
    return std::nullopt;
  const char* first = file.data() + prefix.size();
  const char* last = file.data() + file.size() - suffix.size();
  int score = 0;
  const auto [end, error] = std::from_chars(first, last, score);
  if (error != std::errc() || end != last) return std::nullopt;
  return score;
}

struct Failure {
  file_io::Cause cause;
  fs::path place;
};

// Under the save folder's lock, with `scores` as hs._dt holds them: each
// pending run whose score the file keeps takes its level's place, and every
// other one goes (outscored, or its score never landed). A run that cannot
// be put in place stays for the next save; the failure of level `ours`'s is
// given back.
Failure LandPendingRuns(const Device& device, const HighScores& scores, int ours = 0) {
  const fs::path folder = device.saveDir() / kRunFolderName;
  std::error_code ec;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    found.push_back(it->path());
  Failure failed;
  for (const fs::path& pending : found) {
    const std::string name = pending.filename().string();
    // What a game killed while it wrote a pending run left of it.
    if (const std::size_t next = name.find(".next."); name.starts_with("..") && next != name.npos) {
      file_io::RemoveStaleTemporaries(folder, name.substr(1, next + 4));
      continue;
    }
    for (int level = 1; level <= kLevelCount; ++level) {
      const std::optional<int> score = PendingScore(name, level);
      if (!score) continue;
      if (*score == scores[level - 1]) {
        const fs::path target = folder / RunFileName(level);
        std::vector<std::uint8_t> bytes;
        file_io::Cause cause = file_io::ReadPlainFile(pending, kRunFileBound, bytes);
        if (cause.empty())
          cause = file_io::ReplaceFile(target, std::string(bytes.begin(), bytes.end()));
        if (!cause.empty()) {
          if (level == ours) failed = {cause, target};
          continue;
        }
      }
      fs::remove(pending, ec);
    }
  }
  return failed;
}

// Writes `run` whole beside its place, the runs' folder made first.
Failure WritePending(const Device& device, const KeptRun& run) {
  const fs::path folder = device.saveDir() / kRunFolderName;
  std::error_code ec;
  fs::create_directory(folder, ec);
  if (ec) return {file_io::CauseOf(ec.default_error_condition().value()), folder};
  const fs::path pending = folder / PendingName(run.level, run.score);
  return {file_io::ReplaceFile(pending, run.bytes), pending};
}

// The scores hs._dt holds now, or none when it holds none.
std::optional<HighScores> ScoresOnDisk(const Device& device) {
  std::vector<std::uint8_t> bytes;
  if (!file_io::ReadPlainFile(device.saveDir() / kHighScoreFileName, kIntegerFileBound, bytes)
           .empty())
    return std::nullopt;
  const auto values = ParseIntegers(std::string(bytes.begin(), bytes.end()), kLevelCount);
  if (!values) return std::nullopt;
  HighScores scores{};
  std::copy_n(values->begin(), kLevelCount, scores.begin());
  return scores;
}

}  // namespace

void WriteUnlockFlags(Device& device, GameState& state) {
  const UnlockFlags ours = {state.monkUnlocked, state.yoxelUnlocked};
  UnlockFlags written = ours;
  device.SaveIntegers(
      kUnlockFileName, ours.size(),
      [&](const auto& theirs) {
        written = theirs ? MergeUnlockFlags(ours, {(*theirs)[0], (*theirs)[1]}) : ours;
        return std::vector<std::int16_t>(written.begin(), written.end());
      },
      // Every level end saves here: a run another game left pending lands.
      [&] {
        if (const std::optional<HighScores> scores = ScoresOnDisk(device))
          LandPendingRuns(device, *scores);
      });
  state.monkUnlocked = written[0];
  state.yoxelUnlocked = written[1];
}

HighScores ReadHighScores(Device& device) {
  const auto values = device.ReadIntegers(kHighScoreFileName, kLevelCount);
  HighScores scores{};
  std::copy_n(values.begin(), kLevelCount, scores.begin());
  return scores;
}

std::string RunFileName(int level) { return "level-" + std::to_string(level) + ".zwrun"; }

void WriteHighScores(Device& device, const HighScores& scores, const std::optional<KeptRun>& run) {
  // Another game's equal score came first: its run stays with it. Decided by
  // the merge that lands, which may run more than once.
  bool theirsStays = false;
  HighScores landed = scores;
  Failure pending;
  device.SaveIntegers(
      kHighScoreFileName, kLevelCount,
      [&](const auto& theirs) {
        landed = scores;
        theirsStays = false;
        pending = {};
        if (theirs) {
          HighScores other{};
          std::copy_n(theirs->begin(), kLevelCount, other.begin());
          landed = MergeHighScores(scores, other);
          if (run) theirsStays = TheirRunStays(other, run->level, run->score);
        }
        if (run && !theirsStays) pending = WritePending(device, *run);
        return std::vector<std::int16_t>(landed.begin(), landed.end());
      },
      // A run that cannot be written is said once the scores have landed, so
      // it loses no high score.
      [&] {
        if (run && theirsStays) {
          std::error_code ec;
          fs::remove(device.saveDir() / kRunFolderName / PendingName(run->level, run->score), ec);
        }
        if (!pending.cause.empty()) device.Fatal(pending.cause, pending.place.string());
        if (const Failure failed = LandPendingRuns(device, landed, run ? run->level : 0);
            !failed.cause.empty())
          device.Fatal(failed.cause, failed.place.string());
      });
}

}  // namespace zwerk
