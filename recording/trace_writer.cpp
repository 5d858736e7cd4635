/*
 * Both observer callbacks end in one Write, which builds a JSON line from left to right: event,
 * time, key bytes, bail flag, the table of state fields, then whatever the extra callback adds. No
 * record depends on the one before.
 */
#include "recording/trace_writer.h"

#include <cstdint>

namespace zwerk::recording {

namespace {

const char* AtName(FrameEnd how) {
  switch (how) {
    case FrameEnd::kFrame:
      return "frame";
    case FrameEnd::kScreenEnd:
      return "screenEnd";
    case FrameEnd::kEsc:
      return "esc";
    case FrameEnd::kGameOver:
      return "gameOver";
  }
  // Reached only by a value outside the enumerators.
  return "frame";
}

// Pairs a JSON name with a pointer to a GameState member, so one loop can print them all; a member
// must be std::int16_t to fit.
struct Field {
  const char* name;
  std::int16_t GameState::*member;
};

// The record's fields after at, t, key and bail, in this order.
constexpr Field kFields[] = {
    {"level", &GameState::level},
    {"screenNumber", &GameState::screenNumber},
    {"skaterX", &GameState::skaterX},
    {"skaterY", &GameState::skaterY},
    {"score", &GameState::score},
    {"lives", &GameState::lives},
    {"trickCooldown", &GameState::trickCooldown},
    {"ollieActive", &GameState::ollieActive},
    {"ollieCounter", &GameState::ollieCounter},
    {"kickflipActive", &GameState::kickflipActive},
    {"kickflipCounter", &GameState::kickflipCounter},
    {"indyActive", &GameState::indyActive},
    {"indyCounter", &GameState::indyCounter},
    {"impossibleActive", &GameState::impossibleActive},
    {"impossibleCounter", &GameState::impossibleCounter},
    {"shuvActive", &GameState::shuvActive},
    {"shuvCounter", &GameState::shuvCounter},
    {"character", &GameState::character},
    {"gameSpeed", &GameState::gameSpeed},
};

}  // namespace

void TraceWriter::ScreenStarted(const GameState& state) { Write(state, "screenStart", false); }

void TraceWriter::FrameEnded(const GameState& state, FrameEnd how, bool bailed) {
  Write(state, AtName(how), bailed);
}

void TraceWriter::Write(const GameState& state, const char* at, bool bailed) {
  // Whole virtual milliseconds, rounded down: a key scripted at this t is
  // taken by the next poll, never by one that came before.
  out_ << "{\"at\":\"" << at << "\",\"t\":" << now_() / 1'000'000 << ",\"key\":[";
  // The bytes go out as numbers, and the cast to unsigned char keeps them in 0 to 255: a byte 0xE0
  // prints as 224, not -32. An empty key gives [].
  for (std::size_t i = 0; i < state.lastKey.size(); ++i)
    out_ << (i ? "," : "") << int{static_cast<unsigned char>(state.lastKey[i])};
  out_ << "],\"bail\":" << (bailed ? 1 : 0);
  for (const Field& field : kFields) out_ << ",\"" << field.name << "\":" << state.*field.member;
  if (extra_) extra_(out_);
  out_ << "}\n";
  if (flush_) out_.flush();
}

}  // namespace zwerk::recording
