// Runs the browser bench page in headless Chromium and prints its table,
// with native Host/ExamineDrag (Google Benchmark's JSON output) beside it.
//
//   node bench/web/run.mjs BENCH_SITE NATIVE_JSON [ROUNDS] [MOVES]
//
// The goals: ztnav's move no slower than the faster of the two JavaScript
// controls (each fed pointer events alike), and ztnav's API move within
// 2.5 times native Host/ExamineDrag.
import { readFileSync } from 'node:fs';
import { launchChromium } from '../../tests/browser/browser.mjs';
import { serve } from '../../examples/web/serve.mjs';

const [site, nativeJson, rounds = '15', moves = '2000'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web/run.mjs BENCH_SITE NATIVE_JSON [ROUNDS] [MOVES]');
  process.exit(2);
}

// The median of the native repetitions, and the fastest.
function nativeExamineDrag(path) {
  if (!path) return null;
  try {
    // Google Benchmark writes a counter without a value as a bare NaN.
    const text = readFileSync(path, 'utf8').replace(/:\s*-?(NaN|inf|Infinity)\b/g, ': null');
    const runs = JSON.parse(text).benchmarks.filter(
      (b) => b.run_name === 'Host/ExamineDrag' && b.run_type === 'iteration');
    if (!runs.length) return null;
    const ns = runs.map((b) => (b.time_unit === 'ns' ? b.real_time : b.real_time * { us: 1e3, ms: 1e6 }[b.time_unit]));
    ns.sort((a, b) => a - b);
    return { median: ns[ns.length >> 1], best: ns[0] };
  } catch {
    return null;
  }
}

const server = await serve(site);
const browser = await launchChromium();
let result;
try {
  const page = await browser.newPage({ viewport: { width: 1700, height: 900 } });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(`${server.url}index.html?rounds=${rounds}&moves=${moves}`);
  await page.waitForFunction(() => window.benchResult, null, { timeout: 600000, polling: 500 });
  result = await page.evaluate(() => window.benchResult);
} finally {
  await browser.close();
  await server.close();
}
if (result.error) {
  console.error('the bench page failed:', result.error);
  process.exit(1);
}

const native = nativeExamineDrag(nativeJson);
const fmt = (v) => v.toFixed(1).padStart(10);
console.log(`browser bench: ${result.rounds} interleaved rounds of ${result.moves} moves, ` +
            `${result.userAgent.match(/Chrom\S+/)?.[0] || 'browser'}, ` +
            `timer ${result.crossOriginIsolated ? 'fine (cross-origin isolated)' : 'coarse'}`);
console.log(`${'contender'.padEnd(30)}${'ns/move'.padStart(10)}${'fastest'.padStart(10)}`);
for (const r of result.rows) console.log(`${r.name.padEnd(30)}${fmt(r.median)}${fmt(r.best)}`);
if (native) console.log(`${'native Host/ExamineDrag'.padEnd(30)}${fmt(native.median)}${fmt(native.best)}`);

// The goals are judged on the fastest rounds, as `make bench` judges its
// ratios: interference from the rest of a shared machine only adds time.
const row = (name) => result.rows.find((r) => r.name === name);
const goals = [];
for (const way of ['api', 'dom']) {
  const faster = Math.min(row(`OrbitControls ${way}`).best, row(`camera-controls ${way}`).best);
  goals.push([`ztnav ${way} / faster JavaScript control ${way}`, row(`ztnav ${way}`).best / faster, 1]);
}
if (native) goals.push(['ztnav api / native Host/ExamineDrag', row('ztnav api').best / native.best, 2.5]);
console.log('ratios of the fastest rounds:');
for (const [what, ratio, goal] of goals) {
  console.log(`  ${what.padEnd(50)}${ratio.toFixed(2).padStart(6)}  goal <= ${goal}: ${ratio <= goal ? 'met' : 'not met'}`);
}
