// A small static file server for the web viewer, the browser tests and the
// browser bench. It listens on 127.0.0.1 only and serves one folder with the
// MIME types the page needs (application/wasm above all: the module is
// compiled while it streams in only when the type is right). Every response
// is sent cross-origin isolated (COOP/COEP), which gives the page the fine
// resolution of performance.now() that the bench measures with.
//
//   node serve.mjs FOLDER [PORT]      serves until interrupted (PORT 0 or
//                                     none: a free port), prints the address
//
// Or from a script: `const server = await serve(folder, port)`, then
// `server.url` and `await server.close()`.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.xml': 'application/xml',
  '.bin': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ts': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

// The file a request path names inside `root`, or null when it would leave
// it.
function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  const full = normalize(join(root, path));
  if (full !== root && !full.startsWith(root + sep)) return null;
  return full;
}

export async function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const headers = {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-store',
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, headers);
      response.end();
      return;
    }
    let path = fileFor(root, request.url || '/');
    try {
      if (path && (await stat(path)).isDirectory()) path = join(path, 'index.html');
      const body = path ? await readFile(path) : null;
      if (!body) throw new Error('outside the folder');
      headers['Content-Type'] = kTypes[extname(path).toLowerCase()] || 'application/octet-stream';
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      headers['Content-Type'] = 'text/plain; charset=utf-8';
      response.writeHead(404, headers);
      response.end('not found\n');
    }
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', ok);
  });
  const address = server.address();
  return {
    url: `http://127.0.0.1:${address.port}/`,
    close: () => new Promise((ok) => server.close(() => ok())),
  };
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port || 0));
  console.log(`serving ${resolve(folder)} at ${server.url} (Ctrl+C stops)`);
}
