// The browser tests' entry for ctest (web.browser): checks that what they
// need is there, then runs viewer.test.mjs with Node's test runner.
//
//   node run.mjs --site DIR --replay EXE --out DIR
//
// Exits 77 (ctest: skipped) when the site has not been built (`make web`,
// which `make test` runs first), the npm packages are not installed
// (scripts/deps.sh) or there is no Chromium; else the runner's status.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const options = {};
const argv = process.argv.slice(2);
for (let i = 0; i + 1 < argv.length; i += 2) options[argv[i].replace(/^--/, '')] = argv[i + 1];

function skip(why) {
  console.log(`web.browser skipped: ${why}`);
  process.exit(77);
}

if (!options.site || !options.replay || !options.out) {
  console.error('usage: node run.mjs --site DIR --replay EXE --out DIR');
  process.exit(2);
}
const site = resolve(options.site);
if (!existsSync(join(site, 'index.html')) || !existsSync(join(site, 'ztnav.wasm'))) {
  skip(`no web viewer site in ${site} (make web builds it)`);
}
if (!existsSync(join(here, 'node_modules', 'playwright-core'))) {
  skip('the npm packages of tests/browser are not installed (scripts/deps.sh runs npm ci)');
}
const { findChromium } = await import('./browser.mjs');
if (!findChromium()) skip('no Chromium on PATH (Debian: apt-get install chromium)');
if (!existsSync(options.replay)) {
  console.error(`no native replayer at ${options.replay}`);
  process.exit(1);
}
mkdirSync(options.out, { recursive: true });

const run = spawnSync(process.execPath, ['--test', '--test-reporter=spec', join(here, 'viewer.test.mjs')], {
  stdio: 'inherit',
  env: {
    ...process.env,
    ZTNAV_WEB_SITE: site,
    ZTNAV_REPLAY_JSON: resolve(options.replay),
    ZTNAV_WEB_OUT: resolve(options.out),
  },
});
process.exit(run.status === null ? 1 : run.status);
