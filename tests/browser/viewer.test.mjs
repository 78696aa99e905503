// The web viewer in headless Chromium (run through run.mjs, ctest
// web.browser). Real input goes in through Playwright (mouse and wheel) and
// the DevTools protocol (touch); every gesture is also replayed by the
// native library from the log of API calls the page made (the page's
// recording mode, the library clock pinned by the page), and every camera
// the page read must equal the native one to 1e-12.
//
// Environment: ZTNAV_WEB_SITE (the built site), ZTNAV_REPLAY_JSON (the
// native replayer), ZTNAV_WEB_OUT (screenshots and logs are kept there).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import http from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../../examples/web/serve.mjs';
import { launchChromium } from './browser.mjs';

const site = process.env.ZTNAV_WEB_SITE;
const replayer = process.env.ZTNAV_REPLAY_JSON;
const out = process.env.ZTNAV_WEB_OUT;

let server;
let browser;
before(async () => {
  server = await serve(site);
  browser = await launchChromium();
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

async function openViewer({ record = false, touch = false } = {}) {
  const context = await browser.newContext({
    viewport: { width: 800, height: 600 },
    deviceScaleFactor: 1,
    hasTouch: touch,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}index.html${record ? '?record' : ''}`);
  await page.waitForFunction(() => window.ztnavViewer || window.ztnavViewerError);
  assert.equal(await page.evaluate(() => window.ztnavViewerError || null), null);
  await page.evaluate(() => window.ztnavViewer.ready);
  const box = await page.locator('#view').boundingBox();
  // Page coordinates of a point given in fractions of the view (y up).
  const at = (fx, fy) => [box.x + fx * box.width, box.y + (1 - fy) * box.height];
  return { page, context, box, at, errors };
}

// Waits until the viewer has no frame, timer or time event outstanding.
async function settle(page) {
  await page.evaluate(async () => {
    const v = window.ztnavViewer.viewer;
    for (let i = 0; i < 1200; ++i) {
      await new Promise((ok) => requestAnimationFrame(ok));
      if (!v.timeEventRequested && !v.timer && !v.frameRequested && !v.drawRequested) return;
    }
    throw new Error('the view did not come to rest');
  });
}

const camera = (page) => page.evaluate(() => window.ztnavViewer.navigator.camera());
const setTool = (page, name) => page.evaluate((n) => window.ztnavViewer.navigator.setTool(n), name);

const sub = (a, b) => a.map((v, i) => v - b[i]);
const dot = (a, b) => a.reduce((s, v, i) => s + v * b[i], 0);
const norm = (a) => Math.sqrt(dot(a, a));
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const angle = (a, b) => Math.acos(Math.min(1, dot(a, b) / (norm(a) * norm(b))));

// The unit direction of the ray through a point of the view (fractions, y
// up) of a perspective camera, and where a world point shows.
function rayThrough(c, fx, fy) {
  const t = Math.tan(c.fieldOfView / 2);
  const right = cross(c.direction, c.up);
  const d = [0, 1, 2].map((i) => c.direction[i] + (2 * fx - 1) * t * c.aspect * right[i] + (2 * fy - 1) * t * c.up[i]);
  const n = norm(d);
  return d.map((v) => v / n);
}
function project(c, point) {
  const t = Math.tan(c.fieldOfView / 2);
  const v = sub(point, c.position);
  const z = dot(v, c.direction);
  return [0.5 + (0.5 * dot(v, cross(c.direction, c.up))) / (z * t * c.aspect), 0.5 + (0.5 * dot(v, c.up)) / (z * t)];
}

function assertClose(actual, expected, where) {
  if (typeof expected === 'number') {
    const tolerance = 1e-12 * Math.max(1, Math.abs(expected));
    assert.ok(Math.abs(actual - expected) <= tolerance, `${where}: ${actual} != ${expected}`);
  } else if (Array.isArray(expected)) {
    assert.equal(actual.length, expected.length, where);
    expected.forEach((e, i) => assertClose(actual[i], e, `${where}[${i}]`));
  } else {
    assert.equal(actual, expected, where);
  }
}

// Replays the page's log with the native library and compares every camera
// the page read with the native one.
async function compareWithNative(page, name) {
  const { text, cameras } = await page.evaluate(() => ({
    text: window.ztnavViewer.recording.text(),
    cameras: window.ztnavViewer.recording.cameras,
  }));
  const log = join(out, `${name}.jsonl`);
  writeFileSync(log, text);
  const run = spawnSync(replayer, [log], { encoding: 'utf8' });
  assert.equal(run.status, 0, `the native replay of ${log} failed: ${run.stderr}`);
  // The replayer prints every call's result: the cameras are the lines
  // with a position.
  const native = run.stdout.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l))
    .filter((r) => 'position' in r);
  assert.equal(native.length, cameras.length, `${name}: cameras read in the page and replayed`);
  assert.ok(cameras.length > 2, `${name}: the page read the camera`);
  cameras.forEach((c, i) => {
    for (const key of Object.keys(c)) assertClose(c[key], native[i][key], `${name}: camera ${i} ${key}`);
  });
  return text;
}

async function mouseDrag(page, from, to, steps) {
  await page.mouse.move(...from);
  await page.mouse.down();
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps);
  }
  // A pause before the release: no flick, so no spin after it.
  await page.waitForTimeout(150);
  await page.mouse.up();
}

// Touches through the DevTools protocol: Chromium makes pointer events of
// pointerType "touch" from them, one pointer id per finger.
async function touchSession(page) {
  const cdp = await page.context().newCDPSession(page);
  return (type, points) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y], i) => ({ x, y, id: i + 1, radiusX: 1, radiusY: 1, force: 1 })),
    });
}

// ---------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------

test('the server gives the module its type and nothing outside the site', async () => {
  const cases = [
    { path: '/ztnav.wasm', status: 200, type: 'application/wasm' },
    { path: '/ztnav.js', status: 200, type: 'text/javascript; charset=utf-8' },
    { path: '/assets/scene.json', status: 200, type: 'application/json' },
    { path: '/', status: 200, type: 'text/html; charset=utf-8' },
    { path: '/no-such-file.js', status: 404 },
    // The site lies in build-web/site, beside the package folder.
    { path: '/../package/package.json', status: 404 },
    { path: '/%2e%2e/package/package.json', status: 404 },
    { path: '/js/..%2f..%2fpackage/package.json', status: 404 },
  ];
  for (const c of cases) {
    // Raw request paths: fetch() would resolve the dots itself.
    const response = await new Promise((ok, fail) => {
      const url = new URL(server.url);
      http.get({ host: url.hostname, port: url.port, path: c.path }, ok).on('error', fail);
    });
    response.resume();
    assert.equal(response.statusCode, c.status, c.path);
    if (c.type) assert.equal(response.headers['content-type'], c.type, c.path);
  }
});

test('the page draws the scene', async () => {
  const { page, errors, context } = await openViewer();
  await settle(page);
  await page.screenshot({ path: join(out, 'viewer.png') });
  const stats = await page.evaluate(() => {
    const c = window.ztnavViewer.canvas;
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, copy.width, copy.height).data;
    let background = 0;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) {
      colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      if (Math.abs(d[i] - 51) <= 2 && Math.abs(d[i + 1] - 56) <= 2 && Math.abs(d[i + 2] - 66) <= 2) ++background;
    }
    return { colours: colours.size, background: background / (d.length / 4) };
  });
  // From the home eye the ground fills the lower part and the building,
  // the pedestal and the columns stand on it; the background shows above.
  assert.ok(stats.background > 0.1 && stats.background < 0.8, `background share ${stats.background}`);
  assert.ok(stats.colours > 100, `${stats.colours} colours`);
  // The tool bar holds the navigator's tools and the help its bindings.
  const tools = await page.locator('#toolbar [data-tool]').count();
  assert.equal(tools, await page.evaluate(() => window.ztnavViewer.navigator.tools().length));
  assert.ok((await page.locator('#help tr').count()) > 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the ray callback answers from the scene triangles', async () => {
  const { page, context } = await openViewer();
  const cases = [
    // The front wall of the building, between its door and its windows.
    { what: 'wall', origin: [0, 1.7, 16], to: [-5, 1.7, 2], max: 100, distance: Math.hypot(5, 14), normal: [0, 0, 1], tolerance: 1e-9, turn: 1e-9 },
    { what: 'ground', origin: [0, 10, 0], to: [0, 0, 0], max: 100, distance: 10, normal: [0, 1, 0], tolerance: 1e-9, turn: 1e-9 },
    { what: 'ground beyond the range', origin: [0, 10, 0], to: [0, 0, 0], max: 5, distance: null },
    { what: 'sky', origin: [0, 1.7, 16], to: [0, 30, 0], max: 100, distance: null },
    // Through the ring's hole onto the ball on the pedestal (a sphere of
    // radius 0.25 about (7, 1.9, -2), tessellated).
    { what: 'ball', origin: [7, 1.9, 5], to: [7, 1.9, -2], max: 100, distance: 6.75, normal: [0, 0, 1], tolerance: 0.01, turn: 0.2 },
  ];
  for (const c of cases) {
    const d = sub(c.to, c.origin);
    const unit = d.map((v) => v / norm(d));
    const hit = await page.evaluate(([o, u, m]) => window.ztnavViewer.viewer.rays.cast(o, u, m), [c.origin, unit, c.max]);
    if (c.distance === null) {
      assert.equal(hit, null, c.what);
      continue;
    }
    assert.ok(hit, `${c.what}: a hit`);
    assert.ok(Math.abs(hit.distance - c.distance) <= c.tolerance, `${c.what}: distance ${hit.distance}`);
    assert.ok(angle(hit.normal, c.normal) <= c.turn, `${c.what}: normal ${hit.normal}`);
  }
  await context.close();
});

// The scene point a press picked: the ray answer given during the press
// (the line after the press's own in the log) along the ray through the
// press from the camera before it.
function pickedPoint(log, press, before) {
  const lines = log.split('\n');
  const at = lines.findIndex((l) => l.includes(`"call":"${press}"`));
  assert.ok(at >= 0, `the page passed the ${press} on`);
  const answer = JSON.parse(lines[at + 1]);
  assert.equal(answer.call, 'ray', `the ${press} picked through the page's rays`);
  assert.ok(answer.result, `the ${press} picked a point of the scene`);
  const [x, y] = JSON.parse(lines[at]).args.slice(2, 4);
  const ray = rayThrough(before, x, y);
  return before.position.map((p, i) => p + answer.result.distance * ray[i]);
}

test('a mouse drag orbits about the picked point, as the native library does', async () => {
  const { page, at, context } = await openViewer({ record: true });
  assert.equal(await setTool(page, 'examine'), true);
  const before = await camera(page);
  // The press on the building's front.
  await mouseDrag(page, at(0.3, 0.45), at(0.5, 0.5), 12);
  await settle(page);
  const after = await camera(page);
  const log = await compareWithNative(page, 'mouse-drag');
  const centre = pickedPoint(log, 'mouseDown', before);
  assert.ok(angle(before.direction, after.direction) > 0.1, 'the view turned');
  const [r0, r1] = [norm(sub(before.position, centre)), norm(sub(after.position, centre))];
  assert.ok(Math.abs(r1 - r0) < 1e-9 * r0, `the eye kept its distance from the picked point: ${r0} ${r1}`);
  await context.close();
});

test('buttons and modifiers reach the bindings the help shows, as in the native library', async () => {
  // Examine: the right and the middle button pan, so does Ctrl with the
  // left one, Shift with the left one zooms; none of them turns the view.
  const cases = [
    { what: 'right button', button: 'right', keys: [], binding: ['right button', 'plain'] },
    { what: 'middle button', button: 'middle', keys: [], binding: ['middle button', 'plain'] },
    { what: 'Ctrl+left button', button: 'left', keys: ['Control'], binding: ['left button', 'Ctrl'] },
    { what: 'Shift+left button', button: 'left', keys: ['Shift'], binding: ['left button', 'Shift'] },
  ];
  for (const c of cases) {
    const { page, at, context } = await openViewer({ record: true });
    assert.equal(await setTool(page, 'examine'), true);
    const expected = await page.evaluate(([gesture, column]) => {
      const mods = { plain: '', Shift: 'Shift+', Ctrl: 'Ctrl+' }[column];
      const line = window.ztnavViewer.navigator.bindings().find((b) => b.gesture === mods + gesture);
      return line ? line.action : null;
    }, c.binding);
    assert.ok(expected && !/examine|orbit/.test(expected), `${c.what}: bound to ${expected}`);
    const before = await camera(page);
    await page.mouse.move(...at(0.5, 0.3));
    for (const k of c.keys) await page.keyboard.down(k);
    await page.mouse.down({ button: c.button });
    for (let i = 1; i <= 8; ++i) await page.mouse.move(...at(0.5 + 0.02 * i, 0.3 + 0.01 * i));
    await page.waitForTimeout(150);
    await page.mouse.up({ button: c.button });
    for (const k of c.keys) await page.keyboard.up(k);
    await settle(page);
    const after = await camera(page);
    assert.ok(norm(sub(after.position, before.position)) > 1e-3, `${c.what}: the view moved`);
    assert.ok(angle(before.direction, after.direction) < 1e-9, `${c.what}: the view did not turn`);
    const log = await compareWithNative(page, `buttons-${c.what.replace(/\W+/g, '-')}`);
    const press = JSON.parse(log.split('\n').find((l) => l.includes('"call":"mouseDown"')));
    const [modifier, button] = press.args;
    assert.deepEqual([modifier, button], [{ Control: 2, Shift: 1 }[c.keys[0]] || 0, { left: 1, right: 2, middle: 3 }[c.button]], c.what);
    await context.close();
  }
});

test('a wheel step zooms to the point under the cursor, as the native library does', async () => {
  const { page, at, context } = await openViewer({ record: true });
  assert.equal(await setTool(page, 'examine'), true);
  const before = await camera(page);
  // Over the building's front, left of the view's centre.
  await page.mouse.move(...at(0.3, 0.55));
  await page.mouse.wheel(0, -100);
  await settle(page);
  const after = await camera(page);
  const log = await compareWithNative(page, 'wheel-to-cursor');
  // Where the page saw the cursor (whole pixels of the page), and the
  // scene point there before the step.
  const wheel = log.split('\n').find((l) => l.includes('"call":"wheel"'));
  assert.ok(wheel, 'the page passed the wheel step on');
  const [, , delta, x, y] = JSON.parse(wheel).args;
  assert.equal(delta, 0.125);
  const ray = rayThrough(before, x, y);
  const hit = await page.evaluate(([o, d]) => window.ztnavViewer.viewer.rays.cast(o, d, 1000), [before.position, ray]);
  assert.ok(hit, 'the cursor is over the scene');
  const point = before.position.map((p, i) => p + hit.distance * ray[i]);
  const shown = project(after, point);
  assert.ok(Math.abs(shown[0] - x) < 1e-9 && Math.abs(shown[1] - y) < 1e-9,
            `the point under the cursor stays there: ${shown} against ${[x, y]}`);
  assert.ok(norm(sub(after.position, point)) < 0.95 * norm(sub(before.position, point)), 'the eye came closer');
  await context.close();
});

test('a one-finger touch drag orbits about the picked point, as the native library does', async () => {
  const { page, at, context } = await openViewer({ record: true, touch: true });
  assert.equal(await setTool(page, 'examine'), true);
  const before = await camera(page);
  const touch = await touchSession(page);
  // The finger down on the building's front.
  const from = at(0.3, 0.45);
  const to = at(0.5, 0.5);
  await touch('touchStart', [from]);
  for (let i = 1; i <= 12; ++i) {
    await touch('touchMove', [[from[0] + ((to[0] - from[0]) * i) / 12, from[1] + ((to[1] - from[1]) * i) / 12]]);
  }
  await page.waitForTimeout(150);
  await touch('touchEnd', []);
  await settle(page);
  const after = await camera(page);
  const log = await compareWithNative(page, 'touch-drag');
  assert.match(log, /"call":"touchMove"/);
  const centre = pickedPoint(log, 'touchDown', before);
  assert.ok(angle(before.direction, after.direction) > 0.1, 'the view turned');
  const [r0, r1] = [norm(sub(before.position, centre)), norm(sub(after.position, centre))];
  assert.ok(Math.abs(r1 - r0) < 1e-9 * r0, `the eye kept its distance from the picked point: ${r0} ${r1}`);
  await context.close();
});

test('a two-finger pinch zooms, as the native library does', async () => {
  const { page, at, context } = await openViewer({ record: true, touch: true });
  assert.equal(await setTool(page, 'examine'), true);
  const before = await camera(page);
  const touch = await touchSession(page);
  const centre = at(0.5, 0.5);
  const fingers = (spread) => [[centre[0] - spread, centre[1]], [centre[0] + spread, centre[1]]];
  await touch('touchStart', fingers(40));
  for (let i = 1; i <= 12; ++i) await touch('touchMove', fingers(40 + 10 * i));
  await touch('touchEnd', []);
  await settle(page);
  const after = await camera(page);
  // The fingers spread to four times their distance: the view zooms in,
  // the eye going forward along a direction that stays.
  assert.ok(dot(sub(after.position, before.position), before.direction) > 0.5, 'the eye came forward');
  assert.ok(angle(before.direction, after.direction) < 0.05, 'the view did not turn');
  const log = await compareWithNative(page, 'pinch');
  assert.match(log, /"call":"touchDown","args":\[0,\d+,/);
  await context.close();
});

test('a held W walks forward, as the native library does', async () => {
  const { page, context } = await openViewer({ record: true });
  assert.equal(await setTool(page, 'walk'), true);
  const before = await camera(page);
  await page.locator('#view').focus();
  await page.keyboard.down('KeyW');
  await page.waitForTimeout(400);
  await page.keyboard.up('KeyW');
  await settle(page);
  const after = await camera(page);
  const log = await compareWithNative(page, 'key-walk');
  assert.match(log, /"call":"keyDown","args":\[0,87,0\]/);
  assert.match(log, /"call":"keyUp","args":\[0,87,0\]/);
  // Forward on the ground: along the view direction, at the same height,
  // without turning.
  const step = sub(after.position, before.position);
  assert.ok(dot(step, before.direction) > 0.1, `the eye went forward: ${step}`);
  assert.ok(Math.abs(step[1]) < 1e-9, 'at the same height');
  assert.ok(angle(before.direction, after.direction) < 1e-9, 'without turning');
  await context.close();
});

test('a viewpoint saved by the native library loads to the same camera', async () => {
  const { page, at, context } = await openViewer({ record: true });
  assert.equal(await setTool(page, 'examine'), true);
  await mouseDrag(page, at(0.4, 0.5), at(0.6, 0.6), 6);
  await settle(page);
  // home.xml: the home view, written by the native asset tool through the
  // library's XML record.
  const xml = await page.evaluate(() => fetch('assets/home.xml').then((r) => r.text()));
  await page.click('#viewpoint');
  await page.fill('#view-panel textarea', xml);
  await page.click('#view-load');
  assert.equal(await page.textContent('#view-panel .message'), 'loaded');
  await settle(page);
  const loaded = await camera(page);
  assertClose(loaded.position, [0, 1.7, 16], 'home eye');
  assertClose(loaded.direction, [0, 0, -1], 'home direction');
  assert.equal(loaded.projection, 'perspective');
  assertClose(loaded.fieldOfView, Math.PI / 4, 'home field of view');
  await compareWithNative(page, 'load-viewpoint');
  await context.close();
});

test('a view the native library saved after a gesture loads to its camera', async () => {
  const { page, context } = await openViewer();
  await settle(page);
  const aspect = await page.evaluate(() => window.ztnavViewer.viewer.aspect);
  // A native session: the scene box, the page's aspect ratio, an examine
  // drag, then the view saved and the camera printed.
  const calls = [
    ['setClock', [1]], ['setSceneBox', [[-20, 0, -20], [20, 7, 20]]], ['setAspect', [aspect]],
    ['setTool', ['examine']], ['mouseDown', [0, 1, 0.4, 0.5, 0]],
    ...[1, 2, 3, 4, 5].map((i) => ['mouseMove', [0, 0.4 + 0.05 * i, 0.5 + 0.02 * i, 0]]),
    ['mouseUp', [0, 1, 0.65, 0.6, 0]], ['saveViewPoint', []], ['camera', []],
  ];
  const log = join(out, 'native-save.jsonl');
  writeFileSync(log, calls.map(([call, args]) => JSON.stringify({ call, args })).join('\n') + '\n');
  const run = spawnSync(replayer, [log], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const results = run.stdout.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
  const xml = results.find((r) => 'saveViewPoint' in r).saveViewPoint;
  const native = results.find((r) => 'position' in r);
  assert.match(xml, /<viewpoint/);
  const before = await camera(page);
  assert.ok(norm(sub(before.position, native.position)) > 1, 'the page shows another view before');
  const loaded = await page.evaluate((text) => window.ztnavViewer.viewer.loadViewPoint(text), xml);
  assert.deepEqual(loaded, { ok: true });
  await settle(page);
  const c = await camera(page);
  for (const key of Object.keys(native)) assertClose(c[key], native[key], `camera ${key}`);
  await context.close();
});

test('bad input leaves the view as it is and says why', async () => {
  const { page, context, errors } = await openViewer();
  await settle(page);
  const before = await camera(page);
  const texts = [
    { what: 'malformed text', xml: '<ztnav version="100"><viewpoint tool="navigator_walk">' },
    { what: 'no viewpoint', xml: '<ztnav version="100"></ztnav>' },
    { what: 'empty text', xml: '' },
    {
      what: 'a coordinate that is not a number',
      xml: '<ztnav version="100"><viewpoint><camera projection="persp" near="1" far="10" aspect="1" height="0.78">' +
           '<position x="nan" y="1" z="2" /><rotation x="0" y="0" z="0" w="1" /></camera></viewpoint></ztnav>',
    },
  ];
  await page.click('#viewpoint');
  for (const { what, xml } of texts) {
    await page.fill('#view-panel textarea', xml);
    await page.click('#view-load');
    const message = page.locator('#view-panel .message');
    assert.match(await message.textContent(), /^not loaded: \S.{5,}/, what);
    assert.match(await message.getAttribute('class'), /error/, what);
    await settle(page);
    assert.deepEqual(await camera(page), before, what);
  }
  // Events and settings whose numbers are not finite are ignored.
  const result = await page.evaluate(() => {
    const n = window.ztnavViewer.navigator;
    n.setTool('examine');
    n.mouseDown(0, 1, NaN, 0.5, 0);
    n.mouseMove(0, NaN, NaN, 0);
    n.mouseUp(0, 1, 0.5, Infinity, 0);
    n.mouseDown(0, 1, 0.5, 0.5, NaN);
    n.mouseMove(0, 0.7, 0.5, NaN);
    n.mouseUp(0, 1, 0.7, 0.5, NaN);
    n.wheel(0, 0, NaN, 0.5, 0.5, 0);
    n.wheel(0, 0, 0.125, NaN, 0.5, 0);
    n.touchDown(0, 1, NaN, NaN, 0);
    n.touchMove(0, 1, 0.9, NaN, 0);
    n.setAspect(NaN);
    n.setSceneBox([NaN, 0, 0], [1, 1, 1]);
    n.setTool('no such tool');
    return { tool: n.getTool() };
  });
  assert.equal(result.tool, 'examine');
  await settle(page);
  const afterEvents = await camera(page);
  assert.deepEqual(afterEvents, before);
  assert.deepEqual(errors, []);
  await context.close();
});
