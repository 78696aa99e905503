// Smoke test of the WebAssembly module under Node.js: loads it (the bytes
// passed in as wasmBinary), drives a navigator through the JavaScript API
// with a recorded call log, checks what a page relies on (the view moves
// and is reported, time events are requested, bad input changes nothing and
// never throws, viewpoints save and load), then replays the log with the
// native replayer and compares every camera number for number.
//
//   node tests/web/module_smoke.mjs MODULE_DIR REPLAYER
//
// MODULE_DIR holds ztnav.js and ztnav.wasm (build-web/package), REPLAYER is
// the native ztnav_replay_json (build/tests/ztnav_replay_json). Prints
// "N passed, N failed" and exits non-zero on a failure.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { logText, recordCalls } from './call_log.mjs';

const [moduleDir, replayer] = process.argv.slice(2);
if (!moduleDir || !replayer) {
  console.error('usage: node module_smoke.mjs MODULE_DIR REPLAYER');
  process.exit(2);
}

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) {
    passed++;
  } else {
    failed++;
    console.log(`FAILED: ${name}${detail ? ': ' + detail : ''}`);
  }
}

const createZtNav = (await import(pathToFileURL(resolve(moduleDir, 'ztnav.js')).href)).default;
const ztnav = await createZtNav({ wasmBinary: readFileSync(resolve(moduleDir, 'ztnav.wasm')) });
check('version', /^\d+\.\d+\.\d+$/.test(ztnav.version), ztnav.version);

const log = [];
const raw = new ztnav.Navigator();  // reads that stay out of the log
const nav = recordCalls(ztnav, raw, log);
const cameras = [];
const camera = () => {
  const c = nav.camera();
  cameras.push(c);
  return c;
};
let viewChanges = 0;
let timeRequests = 0;
nav.onViewChanged(() => { viewChanges++; });
nav.onTimeEventRequest(() => { timeRequests++; });

let now = 50;
const tick = (dt) => { now += dt; ztnav.setClock(now); };
tick(0);
nav.setAspect(16 / 9);
nav.setSceneBox([-4, -1, -2], [4, 3, 2]);
const start = camera();
check('start view looks at the box', start.direction[2] < -0.99 && start.position[2] > 2,
      JSON.stringify(start));

// An examine drag with the left button.
viewChanges = 0;
nav.mouseDown(0, 1, 0.5, 0.5, 0);
for (let i = 1; i <= 20; i++) {
  tick(0.016);
  nav.mouseMove(0, 0.5 + 0.01 * i, 0.5 + 0.004 * i, 0);
  camera();
}
nav.mouseUp(0, 1, 0.7, 0.58, 0);
// The released orbit spins on through time events.
for (let i = 0; i < 5; i++) {
  tick(0.016);
  nav.timeEvent(0);
}
nav.endDriver();
const dragged = camera();
check('a drag moves the camera', dragged.position.some((v, i) => Math.abs(v - start.position[i]) > 1e-3));
check('a drag reports view changes', viewChanges >= 20, String(viewChanges));

// A held key asks for time events, which move the view.
timeRequests = 0;
nav.keyDown(0, 87, 0);
for (let i = 0; i < 10; i++) {
  tick(0.02);
  nav.timeEvent(0);
}
nav.keyUp(0, 87, 0);
check('a held key requests time events', timeRequests > 0, String(timeRequests));
const walked = camera();

// Wheel steps, towards the point under the cursor through the ray callback.
nav.setCursorCentredZoom(true);
nav.setRayCallback((origin, direction, maxDistance) =>
  maxDistance > 3 ? { distance: 3, normal: [0, 0, 1] } : null);
for (let i = 0; i < 3; i++) {
  tick(0.05);
  nav.wheel(0, 0, 0.125, 0.3, 0.6, 0);
}
nav.setRayCallback(null);
camera();

// Touch: one finger orbits, two fingers pinch; inertia for the release.
check('inertia taken', nav.setInertia(0.25) === true);
check('negative inertia refused', nav.setInertia(-1) === false);
nav.touchDown(0, 11, 0.5, 0.5, 0);
for (let i = 1; i <= 5; i++) {
  tick(0.016);
  nav.touchMove(0, 11, 0.5 - 0.02 * i, 0.5, 0);
}
nav.touchUp(0, 11, 0.4, 0.5, 0);
for (let i = 0; i < 5; i++) {
  tick(0.05);
  nav.timeEvent(0);
}
nav.endDriver();
camera();
nav.touchDown(0, 21, 0.4, 0.5, 0);
nav.touchDown(0, 22, 0.6, 0.5, 0);
for (let i = 1; i <= 5; i++) {
  tick(0.016);
  nav.touchMove(0, 21, 0.4 - 0.02 * i, 0.5, 0);
  nav.touchMove(0, 22, 0.6 + 0.02 * i, 0.5, 0);
  camera();
}
nav.touchCancel(0);
nav.setInertia(0);

// A transition back to the start view, on time events.
const startXml = (() => {
  const probe = new ztnav.Navigator();
  probe.setAspect(16 / 9);
  probe.setSceneBox([-4, -1, -2], [4, 3, 2]);
  const xml = probe.saveViewPoint();
  probe.delete();
  return xml;
})();
check('transition refused for bad XML', nav.transitionTo('<x', 1) === false);
check('transition started', nav.transitionTo(startXml, 0.4) && nav.isTransitioning());
for (let i = 0; i < 6; i++) {
  tick(0.1);
  nav.timeEvent(0);
  camera();
}
check('transition ended', !nav.isTransitioning());

// Bad input: no throw, no change.
const before = JSON.stringify(raw.camera());
let threw = null;
try {
  nav.mouseDown(0, 1, NaN, 0.5, 0);
  nav.mouseMove(0, 0.9, Infinity, 0);
  nav.wheel(0, 0, NaN, 0.5, 0.5, 0);
  nav.keyDown(300, 87, 0);
  nav.setSceneBox([0, NaN, 0], [1, 1, 1]);
  nav.setSceneBox('box', null);
  check('unknown tool refused', nav.setTool('no such tool') === false);
  check('non-string tool refused', nav.setTool(7) === false);
  const bad = nav.loadViewPoint('<ztnav><viewpoint');
  check('malformed viewpoint refused with a message', !bad.ok && /XML/.test(bad.error ?? ''),
        JSON.stringify(bad));
  check('non-string viewpoint refused', nav.loadViewPoint(null).ok === false);
} catch (e) {
  threw = e;
}
check('bad input never throws', threw === null, String(threw));
check('bad input leaves the camera', JSON.stringify(raw.camera()) === before);
camera();

// A host callback that throws: the call returns normally, the view moves,
// the navigator goes on working, and the error is reported afterwards.
const reported = [];
process.on('uncaughtException', (e) => reported.push(e));
nav.onViewChanged(() => { throw new Error('a host callback that throws'); });
threw = null;
try {
  tick(0.05);
  nav.wheel(0, 0, 0.125, 0.5, 0.5, 0);
} catch (e) {
  threw = e;
}
nav.onViewChanged(null);
check('a throwing callback does not unwind through the call', threw === null, String(threw));
check('the view moved all the same', JSON.stringify(camera()) !== before);
await new Promise((r) => setTimeout(r, 10));
check('the callback\'s error is reported', reported.some((e) => /throws/.test(e.message)));

// Viewpoints round trip, and tools switch.
const saved = nav.saveViewPoint();
check('saved viewpoint is XML', saved.startsWith('<?xml') && saved.includes('<viewpoint'));
check('tools listed', nav.tools().includes('examine') && nav.tools().includes('walk'));
check('tool chosen', nav.setTool('turntable') && nav.getTool() === 'turntable');
check('bindings listed', nav.bindings().some((b) => b.gesture === 'left button'));
nav.mouseDown(0, 1, 0.4, 0.4, 0);
tick(0.02);
nav.mouseMove(0, 0.45, 0.42, 0);
nav.mouseUp(0, 1, 0.45, 0.42, 0);
nav.endDriver();
camera();
const loaded = nav.loadViewPoint(saved);
check('saved viewpoint loads', loaded.ok, JSON.stringify(loaded));
nav.saveViewPoint();
camera();

// Matrices: fresh typed arrays of 16.
const view = nav.viewMatrix([1, 2, 3]);
const proj = nav.projectionMatrix(16 / 9);
check('view matrix', view instanceof Float32Array && view.length === 16 && view[15] === 1);
check('projection matrix', proj instanceof Float32Array && proj[11] === -1);
check('matrices are fresh arrays', nav.viewMatrix([1, 2, 3]) !== view);
nav.delete();
ztnav.setClock(null);

// The same log natively; every camera compared.
let worst = 0;
function replayAndCompare(label, calls, pageCameras) {
  const dir = mkdtempSync(join(tmpdir(), 'ztnav-smoke-'));
  const logFile = join(dir, 'calls.jsonl');
  writeFileSync(logFile, logText(calls));
  let output = '';
  try {
    output = execFileSync(replayer, [logFile], { encoding: 'utf8' });
  } catch (e) {
    check(`${label}: replayer runs`, false, String(e.stderr || e));
  }
  rmSync(dir, { recursive: true, force: true });
  const lines = output.trim().split('\n').filter((l) => l).map((l) => JSON.parse(l));
  const native = lines.filter((l) => 'position' in l);
  check(`${label}: replayer printed every camera`, native.length === pageCameras.length,
        `${native.length} of ${pageCameras.length}`);
  let mismatch = '';
  const compare = (path, a, b) => {
    if (typeof a === 'number' || typeof b === 'number') {
      const d = typeof a === 'number' && typeof b === 'number' ? Math.abs(a - b) : Infinity;
      if (d > worst) worst = d;
      if (!(d <= 1e-12) && !mismatch) mismatch = `${path}: ${a} vs ${b}`;
    } else if (Array.isArray(a)) {
      a.forEach((v, i) => compare(`${path}[${i}]`, v, b?.[i]));
    } else if (a && typeof a === 'object') {
      for (const k of Object.keys(a)) compare(`${path}.${k}`, a[k], b?.[k]);
    } else if (a !== b && !mismatch) {
      mismatch = `${path}: ${a} vs ${b}`;
    }
  };
  pageCameras.forEach((c, i) => compare(`camera ${i}`, c, native[i]));
  check(`${label}: cameras equal the native ones to 1e-12`, !mismatch, mismatch);
  return lines;
}
const lines = replayAndCompare('scripted', log, cameras);
const nativeSaves = lines.filter((l) => 'saveViewPoint' in l).map((l) => l.saveViewPoint);
check('saved viewpoint text equals the native one', nativeSaves[0] === saved);

// A navigator deleted from its own callback is freed after the call.
{
  const doomed = new ztnav.Navigator();
  doomed.setSceneBox([-1, -1, -1], [1, 1, 1]);
  let deletions = 0;
  doomed.onViewChanged(() => { if (!deletions++) doomed.delete(); });
  threw = null;
  try {
    doomed.wheel(0, 0, 0.125, 0.5, 0.5, 0);
  } catch (e) {
    threw = e;
  }
  check('deleting a navigator from its callback returns normally', threw === null, String(threw));
  await Promise.resolve();
  let deleted = false;
  try {
    doomed.camera();
  } catch (e) {
    deleted = true;
  }
  check('the navigator deleted from its callback is gone afterwards', deleted);
}

// A live session on the system's clock, recorded with the clock stamped
// before every call, replays the same.
const liveLog = [];
const liveCameras = [];
const live = recordCalls(ztnav, new ztnav.Navigator(), liveLog,
                         { clock: () => performance.now() / 1000 });
live.setSceneBox([-1, -1, -1], [1, 1, 1]);
live.mouseDown(0, 1, 0.5, 0.5, 0);
for (let i = 1; i <= 30; i++) {
  const until = performance.now() + 2;
  while (performance.now() < until) { /* let time pass between events */ }
  live.mouseMove(0, 0.5 + 0.01 * i, 0.5 - 0.005 * i, -0);
  liveCameras.push(live.camera());
}
live.mouseUp(0, 1, 0.8, 0.35, 0);
live.timeEvent(0);
liveCameras.push(live.camera());
live.delete();
ztnav.setClock.original(null);
replayAndCompare('live', liveLog, liveCameras);
console.log(`largest difference from native: ${worst}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
