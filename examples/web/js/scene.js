// The scene assets (scene.json and scene.bin, written from the desktop
// viewer's default scene by the native build): the interleaved vertex bytes
// for the GPU, the positions for the rays, the triangle and line indices.

/** Reads the scene described by the JSON at `url` (relative to the page). */
export async function loadScene(url) {
  const metaResponse = await fetch(url);
  if (!metaResponse.ok) throw new Error(`cannot read ${url}: ${metaResponse.status}`);
  const meta = await metaResponse.json();
  const dataUrl = new URL(meta.data, new URL(url, document.baseURI));
  const dataResponse = await fetch(dataUrl);
  if (!dataResponse.ok) throw new Error(`cannot read ${dataUrl}: ${dataResponse.status}`);
  const bytes = await dataResponse.arrayBuffer();
  const vertexBytes = new Uint8Array(bytes, 0, meta.vertexCount * meta.vertexStride);
  // The positions: three float32 at the start of every vertex.
  const floats = new Float32Array(bytes, 0, (meta.vertexCount * meta.vertexStride) / 4);
  const step = meta.vertexStride / 4;
  const positions = new Float64Array(meta.vertexCount * 3);
  for (let i = 0; i < meta.vertexCount; ++i) {
    positions[3 * i] = floats[step * i];
    positions[3 * i + 1] = floats[step * i + 1];
    positions[3 * i + 2] = floats[step * i + 2];
  }
  let homeView = null;
  if (meta.homeView) {
    const homeResponse = await fetch(new URL(meta.homeView, new URL(url, document.baseURI)));
    if (homeResponse.ok) homeView = await homeResponse.text();
  }
  return {
    name: meta.name,
    origin: meta.origin,
    boxMin: meta.boxMin,
    boxMax: meta.boxMax,
    up: meta.up,
    startTool: meta.startTool,
    homeView,
    vertexStride: meta.vertexStride,
    vertexBytes,
    positions,
    triangles: new Uint32Array(bytes, meta.triangleOffset, meta.triangleCount * 3),
    lines: new Uint32Array(bytes, meta.lineOffset, meta.lineCount * 2),
  };
}
