// Headless Chromium for the browser tests and the browser bench: the
// system's own browser (Debian's chromium package; ZTNAV_CHROMIUM names
// another executable), driven by Playwright, which never downloads one.
// WebGL2 runs on the CPU through SwiftShader.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

const kNames = ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'];

/** The browser's executable: $ZTNAV_CHROMIUM, else the first on PATH. */
export function findChromium() {
  if (process.env.ZTNAV_CHROMIUM) return process.env.ZTNAV_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of kNames) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// The closed network refuses the browser's own connections (updates, sync,
// field trials); these flags keep it from trying.
export const kFlags = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--disable-domain-reliability',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
];

export async function launchChromium() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium on PATH (Debian: apt-get install chromium)');
  return chromium.launch({ executablePath, headless: true, args: kFlags });
}
