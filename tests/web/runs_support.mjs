// What the tests of the runs in the page share: a level-1 attempt that scores,
// played by the headless replay (which keeps its run as the window does),
// and zwerk-replay --verify of a run file.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { Replay, buildDir, passIntro, playLevel } from './support.mjs';

// From the start into level 1 with Wex at speed 3 (after `waitMs` more at
// the main menu): an indy grab (75 points; with `ups` [11], an ollie alone,
// 10) at the first screen's start, then every life lost at the trash can.
export function playScoringLevel(replay, { ups = [11, 31], waitMs = 0 } = {}) {
  passIntro(replay.keys);
  playLevel(replay, ups, replay.keys.last + 500 + waitMs);
}
export const kScoringLevel = { score: 75, line: 'level 1, Wex Plimb, speed 3: score 75\n' };

// The scoring level played headless: its script, its trace and the run it kept.
export function keptRun(dir) {
  const replay = new Replay(dir);
  playScoringLevel(replay);
  const played = replay.run(replay.keys.last + 2000);
  if (played.status !== 3) throw new Error(`the replay ended early: ${played.err}`);
  return { replay, trace: played.trace, run: replay.file(path.join('runs', 'level-1.zwrun')) };
}

// zwerk-replay --verify FILE on the installed data, with more options.
export function verify(replay, file, more = []) {
  const run = spawnSync(path.join(buildDir, 'zwerk-replay'), ['--data', replay.base, '--verify', file, ...more],
                        { encoding: 'utf8' });
  if (run.error) throw run.error;
  return run;
}

export function writeFile(file, bytes) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, bytes);
  return file;
}
