// The per-move cost of an examine drag in the browser: ztnav through its
// JavaScript API against three's OrbitControls and camera-controls doing
// the same work (turning a perspective camera about the centre of a unit
// box on a mouse drag, and reading the camera after every move).
//
// Each contender runs one drag per round: a press, MOVES moves along the
// native bench's cursor path (a circle of radius 0.3 of the view about its
// centre), a release. The rounds of all contenders are interleaved, in an
// order that turns every round, so that a change of the machine's load hits
// them alike. Per contender the median and the fastest round are kept, in
// ns per move. Two ways of delivering the moves:
//   dom  a pointermove event dispatched to the control's element, whose
//        listener does the work (the way a page feeds every one of them);
//   api  the turn called directly: ztnav's mouseMove and camera(), as the
//        native Host/ExamineDrag calls MouseDrag (also the comparison with
//        native); the controls' own rotate calls and update().
//
// The page is opened as bench/index.html?rounds=R&moves=M; the result is
// window.benchResult.
import createZtNav from './ztnav.js';
import * as THREE from 'three';
import { OrbitControls } from './vendor/OrbitControls.js';
import CameraControls from './vendor/camera-controls.module.js';

const params = new URLSearchParams(location.search);
const kRounds = Number(params.get('rounds') || 15);
const kMoves = Number(params.get('moves') || 2000);
const kWarmUpMoves = 2048;
const kPathSteps = 1024;
const path = [];
for (let i = 0; i < kPathSteps; ++i) {
  const t = (2 * Math.PI * i) / kPathSteps;
  path.push([0.5 + 0.3 * Math.cos(t), 0.5 + 0.3 * Math.sin(t)]);
}

// What every contender reads from its camera after a move lands here, so
// that no engine can skip the work.
let sink = 0;

function surface(id) {
  const element = document.getElementById(id);
  const rect = element.getBoundingClientRect();
  return { element, rect };
}

// Pointer events at a point of the path (fractions of the view, y up).
function pointer(type, rect, point, buttons) {
  return new PointerEvent(type, {
    bubbles: true, cancelable: true, composed: true,
    pointerId: 1, pointerType: 'mouse', isPrimary: true,
    button: type === 'pointermove' ? -1 : 0, buttons,
    clientX: rect.left + point[0] * rect.width,
    clientY: rect.top + (1 - point[1]) * rect.height,
  });
}

// A contender: press(), move(i) for the i-th path point, release().
function domContender(name, { element, rect }, after, pose) {
  let i = 0;
  return {
    name,
    pose,
    press() {
      element.dispatchEvent(pointer('pointerdown', rect, path[i % kPathSteps], 1));
    },
    move() {
      ++i;
      element.dispatchEvent(pointer('pointermove', rect, path[i % kPathSteps], 1));
      after();
    },
    release() {
      element.dispatchEvent(pointer('pointerup', rect, path[i % kPathSteps], 0));
    },
  };
}

function threeCamera() {
  const camera = new THREE.PerspectiveCamera(45, 1, 0.1, 100);
  camera.position.set(1.2, 0.9, 1.8);
  camera.lookAt(0, 0, 0);
  camera.updateMatrixWorld();
  return camera;
}

function readThree(camera) {
  sink += camera.position.x + camera.quaternion.w;
}

async function contenders() {
  const module = await createZtNav();
  const make = () => {
    const nav = new module.Navigator();
    nav.setSceneBox([-0.5, -0.5, -0.5], [0.5, 0.5, 0.5]);
    nav.setAspect(1);
    nav.setTool('examine');
    return nav;
  };
  const read = (camera) => {
    sink += camera.position[0] + camera.orientation[3];
  };

  // ztnav through the API directly. The host gives the library its clock,
  // as the web viewer does (the time of each event) and as native
  // Host/ExamineDrag does (a clock advanced by the event interval); the
  // second contender reads the system clock instead, which costs a crossing
  // back out of the module for every reading.
  const apiContender = (name, pinned) => {
    const nav = make();
    let index = 0;
    let clock = 1;
    const tick = () => {
      if (pinned) module.setClock((clock += 0.01));
      else module.setClock(null);
    };
    return {
      name,
      pose: () => [...nav.camera().position, ...nav.camera().orientation],
      press() {
        tick();
        const p = path[index % kPathSteps];
        nav.mouseDown(0, 1, p[0], p[1], 0);
      },
      move() {
        const p = path[++index % kPathSteps];
        if (pinned) module.setClock((clock += 0.01));
        nav.mouseMove(0, p[0], p[1], 0);
        read(nav.camera());
      },
      release() {
        tick();
        const p = path[index % kPathSteps];
        nav.mouseUp(0, 1, p[0], p[1], 0);
      },
    };
  };
  const api = apiContender('ztnav api', true);
  const apiSystemClock = apiContender('ztnav api, system clock', false);

  // ztnav fed by pointer events, as a page does.
  const domNav = make();
  const zd = surface('ztnav-dom');
  const position = (e) => [(e.clientX - zd.rect.left) / zd.rect.width, 1 - (e.clientY - zd.rect.top) / zd.rect.height];
  // The clock is the event's time, as the web viewer sets it; synthetic
  // events of one round share a time, so it goes on by a step each.
  let domClock = 0;
  const pin = (e) => module.setClock((domClock = Math.max(domClock + 1e-5, e.timeStamp / 1000)));
  zd.element.addEventListener('pointerdown', (e) => {
    pin(e);
    domNav.mouseDown(0, 1, ...position(e), 0);
  });
  zd.element.addEventListener('pointermove', (e) => {
    pin(e);
    domNav.mouseMove(0, ...position(e), 0);
    read(domNav.camera());
  });
  zd.element.addEventListener('pointerup', (e) => {
    pin(e);
    domNav.mouseUp(0, 1, ...position(e), 0);
  });
  const dom = domContender('ztnav dom', zd, () => {}, () => [...domNav.camera().position, ...domNav.camera().orientation]);

  // three's OrbitControls: its pointer listeners turn the camera and call
  // update() on every move.
  const orbitCamera = threeCamera();
  const orbitSurface = surface('orbit');
  const orbit = new OrbitControls(orbitCamera, orbitSurface.element);
  orbit.enableDamping = false;
  const orbitDom = domContender('OrbitControls dom', orbitSurface, () => readThree(orbitCamera),
    () => orbitCamera.quaternion.toArray());

  // camera-controls: its pointer listeners move the target; update() moves
  // the camera (the smoothing off, so that every move lands at once).
  CameraControls.install({ THREE });
  const ccCamera = threeCamera();
  const ccSurface = surface('camera-controls');
  const cc = new CameraControls(ccCamera, ccSurface.element);
  cc.smoothTime = 0;
  cc.draggingSmoothTime = 0;
  const ccDom = domContender('camera-controls dom', ccSurface, () => {
    cc.update(1 / 60);
    readThree(ccCamera);
  }, () => ccCamera.quaternion.toArray());

  // The same two controls called directly, the turn of each move worked
  // out as their pointer listeners work it out (a full turn per view
  // height).
  const apiControl = (name, camera, turn) => {
    let i = 0;
    return {
      name,
      pose: () => camera.quaternion.toArray(),
      press() {},
      move() {
        const a = path[i % kPathSteps];
        const b = path[++i % kPathSteps];
        turn(2 * Math.PI * (b[0] - a[0]), 2 * Math.PI * (b[1] - a[1]));
        readThree(camera);
      },
      release() {},
    };
  };
  const orbitApiCamera = threeCamera();
  const orbitApi = new OrbitControls(orbitApiCamera);
  orbitApi.enableDamping = false;
  const orbitCall = apiControl('OrbitControls api', orbitApiCamera, (left, up) => {
    orbitApi.rotateLeft(left);
    orbitApi.rotateUp(-up);
    orbitApi.update();
  });
  const ccApiCamera = threeCamera();
  const ccApi = new CameraControls(ccApiCamera);
  ccApi.smoothTime = 0;
  ccApi.draggingSmoothTime = 0;
  const ccCall = apiControl('camera-controls api', ccApiCamera, (left, up) => {
    ccApi.rotate(-left, up, false);
    ccApi.update(1 / 60);
  });

  return [api, apiSystemClock, dom, orbitCall, orbitDom, ccCall, ccDom];
}

function round(contender, moves) {
  contender.press();
  const start = performance.now();
  for (let i = 0; i < moves; ++i) contender.move();
  const elapsed = performance.now() - start;
  contender.release();
  return (elapsed * 1e6) / moves;
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

async function main() {
  const list = await contenders();
  for (const c of list) {
    // A contender whose camera does not turn measures nothing.
    const before = c.pose().join();
    round(c, kWarmUpMoves / 3);
    if (c.pose().join() === before) throw new Error(`${c.name}: the drag did not turn the camera`);
    round(c, kWarmUpMoves);
  }
  const times = list.map(() => []);
  for (let r = 0; r < kRounds; ++r) {
    for (let k = 0; k < list.length; ++k) {
      const j = (k + r) % list.length;
      times[j].push(round(list[j], kMoves));
    }
    // Let the page breathe between rounds (garbage collection, timers).
    await new Promise((ok) => setTimeout(ok, 0));
  }
  const rows = list.map((c, j) => ({ name: c.name, median: median(times[j]), best: Math.min(...times[j]) }));
  const result = { rows, rounds: kRounds, moves: kMoves, crossOriginIsolated, sink, userAgent: navigator.userAgent };
  document.getElementById('out').textContent = JSON.stringify(result, null, 2);
  window.benchResult = result;
}

main().catch((e) => {
  window.benchResult = { error: String(e && e.stack ? e.stack : e) };
});
