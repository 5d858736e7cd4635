#pragma once
// The device layer: everything the game asks of the display, keyboard, clock
// and file system, as the old machine provided it. Game code reaches the
// machine only through this class.
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/frame.h"
#include "device/host.h"
#include "device/sprite_slot.h"
#include "os/file_io.h"
#include "os/file_lock.h"

namespace zwerk {

class Device {
 public:
  static constexpr std::size_t kKeyQueueSize = 15;

  // The player's own files: the unlocks and the high scores.
  static constexpr std::array<std::string_view, 2> kSavedFiles = {"state._dt", "hs._dt"};

  // The saved files are looked up in `saveDir`, every other file in `artDir`.
  Device(host::Host& host, std::filesystem::path artDir, std::filesystem::path saveDir);
  // Everything in one folder.
  Device(host::Host& host, const std::filesystem::path& dir) : Device(host, dir, dir) {}

  // --- Screen and drawing ---
  void SetDisplayMode(int mode);
  void ClearScreen();
  void SetTextColour(int colour);
  void SetTextCursor(int row, int column);
  // Texts are code page 437 bytes.
  void PrintLine(std::string_view text);
  void PrintToNextZone(std::string_view text);
  void PrintNumberLine(std::int16_t value);
  void FillRect(int x1, int y1, int x2, int y2, int colour);
  void DrawSprite(const SpriteSlot& slot, int x, int y, DrawAction action);
  void SetPaletteFromFrame();
  std::uint8_t ReadFrameByte(int offset) const;

  // --- Picture and sprite files ---
  void LoadPicture(std::string_view name);             // plain picture, at frame offset 0
  void LoadPictureWithPalette(std::string_view name);  // where its header says, then its palette
  void LoadSprite(std::string_view name, SpriteSlot& slot);

  // --- Keyboard and timing ---
  std::string PollKey();
  std::string WaitForKey();  // polls until a key string is not empty
  void WaitRetrace();        // returns at once inside the retrace interval
  void WaitNextRetrace();    // always waits for the start of the next refresh
  void WaitSeconds(int seconds);
  // Tells the host that a run frame's waits begin (host::Host::RunFrameDrawn).
  void RunFrameDrawn();

  // --- Integer text files ---
  std::vector<std::int16_t> ReadIntegers(std::string_view name, std::size_t count);
  // Saves the file as it is given (SaveMerged, keeping nothing of theirs).
  void WriteIntegers(std::string_view name, std::span<const std::int16_t> values);

  // --- Saves kept under the save folder's lock ---
  // What a save writes, made from what the file holds now: `theirs` is its
  // bytes when another program changed it since this device last read or
  // wrote it, else null (as we left it, or not a file that can be read).
  using MergeBytes = std::function<std::string(const std::string* theirs)>;
  // Replaces `name` whole (file_io::ReplaceFile) with what `merge` makes,
  // holding the save folder's lock against other games on it. A lock another
  // game holds is waited for, said on stderr and where the player looks; a
  // close meanwhile, or a holder that never lets go, ends in the fatal error
  // rather than in a save without it. Should the file change between the
  // merge and the write, it is merged again: no save lands over one it never
  // saw. Files are read up to `bound` bytes.
  // `afterward`, when given, runs once the file has landed, the lock still
  // held: another file that must agree with this one is written there.
  void SaveMerged(std::string_view name, std::size_t bound, const MergeBytes& merge,
                  const std::function<void()>& afterward = {});
  // SaveMerged for integer text files: `theirs` as `count` integers, or
  // nothing (also when it does not hold them).
  using MergeIntegers = std::function<std::vector<std::int16_t>(
      const std::optional<std::vector<std::int16_t>>& theirs)>;
  void SaveIntegers(std::string_view name, std::size_t count, const MergeIntegers& merge,
                    const std::function<void()>& afterward = {});
  // How long a save waits for another game's lock before it gives up.
  static constexpr host::Nanos kLockPatience = 60'000'000'000;
  void SetLockPatience(host::Nanos patience) { lockPatience_ = patience; }

  // --- Ending ---
  [[noreturn]] void Fatal(std::string_view message, std::string_view place);
  // Says `line` as a fatal error does (on stderr and on the screen until a
  // key) and ends the program with `status`.
  [[noreturn]] void Refuse(std::string_view line, int status);
  [[noreturn]] void EndProgram();

  // The program a fatal error names on stderr ("zwerk-day" unless told).
  void SetProgramName(std::string name) { programName_ = std::move(name); }

  // --- A run kept and played again (recording/run_file.h) ---
  // What a run's frames depend on of the device at its first screen's start,
  // besides the files, the keys and the frame (just cleared, then drawn whole).
  struct RideStart {
    Palette palette;
    int textColour = 0;
    int idlePolls = 0;  // empty polls since the last wait
    bool operator==(const RideStart&) const = default;
  };
  RideStart RideStartNow() const { return {frame_.palette, colour_, emptyPollsSinceWait_}; }
  // The device as it stood at a run's start: in mode 13, the screen cleared.
  void ResumeRide(const RideStart& start);
  // Keys taken from the host and not yet polled, oldest first.
  const std::deque<std::string>& queuedKeys() const { return keyQueue_; }

  // --- For tests and tools ---
  const Frame& frame() const { return frame_; }
  Frame& mutableFrame() { return frame_; }
  int textRow() const { return row_; }
  int textColumn() const { return column_; }
  int textColour() const { return colour_; }
  int displayMode() const { return mode_; }
  host::Nanos Now() { return host_.Now(); }
  const std::filesystem::path& artDir() const { return artDir_; }
  const std::filesystem::path& saveDir() const { return saveDir_; }

 private:
  void DrawChar(std::uint8_t code);
  void PrintItem(std::string_view text);
  void EndLine();
  void TakeHostKeys(bool* anyKeyDown = nullptr);
  std::filesystem::path PathOf(std::string_view name) const;
  void LoadMemImage(std::string_view name, std::span<std::uint8_t> dest, bool toHeaderPlace);

  host::Host& host_;
  std::filesystem::path artDir_, saveDir_;
  std::string programName_ = "zwerk-day";
  Frame frame_;
  int mode_ = 3;  // the system's text screen until the game sets mode 13
  int row_ = 1, column_ = 1, colour_ = 7;
  std::deque<std::string> keyQueue_;
  std::vector<host::KeyEvent> incoming_;
  static constexpr int kTightLoopPolls = 3;
  int emptyPollsSinceWait_ = 0;

  // Picture and sprite files, kept after their first read: the run loads the
  // street picture every frame. A file that changes on disk is read again.
  struct CachedFile {
    std::filesystem::path path;
    std::string place;  // where a fatal error says it happened
    bool read = false;
    file_io::FileStamp stamp;
    std::vector<std::uint8_t> bytes;
  };
  std::map<std::string, CachedFile, std::less<>> imageCache_;
  void HoldSaveLock();
  // The bytes of each saved file as this device last read or wrote them.
  std::map<std::string, std::string, std::less<>> savedBytes_;
  // Held only inside SaveMerged, and let go before a fatal error's prompt.
  file_io::FileLock saveLock_;
  host::Nanos lockPatience_ = kLockPatience;
  bool toldNoLocks_ = false;
  const CachedFile& ReadImageFile(std::string_view name);
};

}  // namespace zwerk
