// The ctest entry of the module's and the web viewer's tests in JavaScript:
// checks that what they need is there, then runs one suite.
//
//   node run.mjs SUITE --web DIR --replay EXE --out DIR
//
// SUITE is module-smoke (tests/web/module_smoke.mjs: the module under
// Node.js) or browser (viewer.test.mjs with Node's test runner: the web
// viewer in headless Chromium). DIR is what `make web` builds (build-web:
// the package folder and the site), EXE the native replayer, --out where
// the browser tests keep their screenshots and logs. Exits 77 (ctest:
// skipped) when the module or the site has not been built (`make web`,
// which `make test` runs first), or for the browser tests when the npm
// packages are not installed (scripts/deps.sh) or there is no Chromium;
// else the suite's status. With ZTNAV_WEB_REQUIRED=1 in the environment
// (`make test` sets it: it has built and installed all of that first) a
// missing piece fails the test instead of skipping it.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [suite, ...rest] = process.argv.slice(2);
const options = {};
for (let i = 0; i + 1 < rest.length; i += 2) options[rest[i].replace(/^--/, '')] = rest[i + 1];

function skip(why) {
  if (process.env.ZTNAV_WEB_REQUIRED === '1') {
    console.error(`missing: ${why}`);
    process.exit(1);
  }
  console.log(`skipped: ${why}`);
  process.exit(77);
}

if (!['module-smoke', 'browser'].includes(suite) || !options.web || !options.replay || !options.out) {
  console.error('usage: node run.mjs module-smoke|browser --web DIR --replay EXE --out DIR');
  process.exit(2);
}
const web = resolve(options.web);
const replayer = resolve(options.replay);
if (!existsSync(replayer)) {
  console.error(`no native replayer at ${replayer}`);
  process.exit(1);
}

function run(args, env = {}) {
  const child = spawnSync(process.execPath, args, { stdio: 'inherit', env: { ...process.env, ...env } });
  process.exit(child.status === null ? 1 : child.status);
}

const packageDir = join(web, 'package');
if (suite === 'module-smoke') {
  if (!existsSync(join(packageDir, 'ztnav.wasm'))) skip(`no module in ${packageDir} (make web-module builds it)`);
  run([join(here, '..', 'web', 'module_smoke.mjs'), packageDir, replayer]);
}

const site = join(web, 'site');
if (!existsSync(join(site, 'index.html')) || !existsSync(join(site, 'ztnav.wasm'))) {
  skip(`no web viewer site in ${site} (make web builds it)`);
}
if (!existsSync(join(here, 'node_modules', 'playwright-core'))) {
  skip('the npm packages of tests/browser are not installed (scripts/deps.sh runs npm ci)');
}
const { findChromium } = await import('./browser.mjs');
if (!findChromium()) skip('no Chromium on PATH (Debian: apt-get install chromium)');
mkdirSync(options.out, { recursive: true });
run(['--test', join(here, 'viewer.test.mjs')], {
  ZTNAV_WEB_SITE: site,
  ZTNAV_REPLAY_JSON: replayer,
  ZTNAV_WEB_OUT: resolve(options.out),
});
