// The scene's own triangles as a ray-casting structure: the viewer answers
// the navigator's ray callback (the pick of the zoom to the cursor, the
// orbit centre under a press) with the nearest hit of one ray, so that the
// navigator sees what is really under the cursor.
//
// A bounding-volume hierarchy over the triangles, split at the median of
// the longest axis of the centroids, built once; the vertices are kept
// relative to the scene's origin and the ray is moved there in double
// precision first.

const kLeafSize = 4;

export class SceneRays {
  /** @param scene what loadScene gave (positions relative to scene.origin) */
  constructor(scene) {
    this.origin = scene.origin;
    const p = scene.positions;
    const t = scene.triangles;
    const count = t.length / 3;
    // Per triangle: its three corners (9 numbers), kept in leaf order.
    const corners = new Float64Array(count * 9);
    const centroids = new Float64Array(count * 3);
    for (let i = 0; i < count; ++i) {
      for (let k = 0; k < 3; ++k) {
        const v = t[3 * i + k];
        for (let c = 0; c < 3; ++c) {
          corners[9 * i + 3 * k + c] = p[3 * v + c];
          centroids[3 * i + c] += p[3 * v + c] / 3;
        }
      }
    }
    const order = new Uint32Array(count);
    for (let i = 0; i < count; ++i) order[i] = i;
    // Nodes: box (6 numbers), then either two children or a leaf range.
    this.boxes = [];
    this.nodes = [];
    this.build(order, 0, count, corners, centroids);
    this.boxes = Float64Array.from(this.boxes);
    this.nodes = Int32Array.from(this.nodes);
    // The corners in leaf order.
    this.corners = new Float64Array(count * 9);
    for (let i = 0; i < count; ++i) this.corners.set(corners.subarray(9 * order[i], 9 * order[i] + 9), 9 * i);
    this.triangleCount = count;
  }

  build(order, begin, end, corners, centroids) {
    const node = this.nodes.length / 3;
    this.nodes.push(0, 0, 0);
    const box = [Infinity, Infinity, Infinity, -Infinity, -Infinity, -Infinity];
    for (let i = begin; i < end; ++i) {
      const base = 9 * order[i];
      for (let k = 0; k < 9; ++k) {
        const c = k % 3;
        box[c] = Math.min(box[c], corners[base + k]);
        box[3 + c] = Math.max(box[3 + c], corners[base + k]);
      }
    }
    this.boxes.push(...box);
    if (end - begin <= kLeafSize) {
      this.nodes[3 * node] = -1;
      this.nodes[3 * node + 1] = begin;
      this.nodes[3 * node + 2] = end;
      return node;
    }
    let axis = 0;
    const lo = [Infinity, Infinity, Infinity];
    const hi = [-Infinity, -Infinity, -Infinity];
    for (let i = begin; i < end; ++i) {
      for (let c = 0; c < 3; ++c) {
        lo[c] = Math.min(lo[c], centroids[3 * order[i] + c]);
        hi[c] = Math.max(hi[c], centroids[3 * order[i] + c]);
      }
    }
    if (hi[1] - lo[1] > hi[axis] - lo[axis]) axis = 1;
    if (hi[2] - lo[2] > hi[axis] - lo[axis]) axis = 2;
    const part = Array.from(order.subarray(begin, end));
    part.sort((a, b) => centroids[3 * a + axis] - centroids[3 * b + axis]);
    order.set(part, begin);
    const middle = (begin + end) >> 1;
    const left = this.build(order, begin, middle, corners, centroids);
    const right = this.build(order, middle, end, corners, centroids);
    this.nodes[3 * node] = 1;
    this.nodes[3 * node + 1] = left;
    this.nodes[3 * node + 2] = right;
    return node;
  }

  /**
   * The nearest triangle the ray from `origin` along the unit `direction`
   * (world coordinates) meets no farther than `maxDistance`:
   * { distance, normal } with the triangle's unit normal turned to face the
   * ray's origin, or null for a miss or a ray that is not finite.
   */
  cast(origin, direction, maxDistance) {
    const o = [origin[0] - this.origin[0], origin[1] - this.origin[1], origin[2] - this.origin[2]];
    const d = direction;
    if (![...o, ...d].every(Number.isFinite) || !(maxDistance >= 0)) return null;
    const inv = [1 / d[0], 1 / d[1], 1 / d[2]];
    let best = maxDistance;
    let hit = -1;
    const stack = [0];
    const boxes = this.boxes;
    const nodes = this.nodes;
    const corners = this.corners;
    while (stack.length) {
      const node = stack.pop();
      // Slab test of the node's box.
      let near = 0;
      let far = best;
      for (let c = 0; c < 3; ++c) {
        const lo = boxes[6 * node + c];
        const hi = boxes[6 * node + 3 + c];
        if (d[c] === 0) {
          // Parallel to the slab: inside it or never.
          if (o[c] < lo || o[c] > hi) {
            near = Infinity;
            break;
          }
          continue;
        }
        let t0 = (lo - o[c]) * inv[c];
        let t1 = (hi - o[c]) * inv[c];
        if (t0 > t1) [t0, t1] = [t1, t0];
        if (!(t0 <= far && t1 >= near)) {
          near = Infinity;
          break;
        }
        near = Math.max(near, t0);
        far = Math.min(far, t1);
      }
      if (near > far) continue;
      if (nodes[3 * node] === 1) {
        stack.push(nodes[3 * node + 1], nodes[3 * node + 2]);
        continue;
      }
      for (let i = nodes[3 * node + 1]; i < nodes[3 * node + 2]; ++i) {
        const t = intersect(corners, 9 * i, o, d);
        if (t >= 0 && t <= best) {
          best = t;
          hit = i;
        }
      }
    }
    if (hit < 0) return null;
    const b = 9 * hit;
    const e1 = [corners[b + 3] - corners[b], corners[b + 4] - corners[b + 1], corners[b + 5] - corners[b + 2]];
    const e2 = [corners[b + 6] - corners[b], corners[b + 7] - corners[b + 1], corners[b + 8] - corners[b + 2]];
    let n = cross(e1, e2);
    const length = Math.hypot(n[0], n[1], n[2]);
    n = [n[0] / length, n[1] / length, n[2] / length];
    if (n[0] * d[0] + n[1] * d[1] + n[2] * d[2] > 0) n = [-n[0], -n[1], -n[2]];
    return { distance: best, normal: n };
  }
}

function cross(a, b) {
  return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
}

// The distance along the ray to the triangle whose corners start at
// corners[base], or -1 (Moller and Trumbore's test, both sides).
function intersect(corners, base, o, d) {
  const ax = corners[base], ay = corners[base + 1], az = corners[base + 2];
  const e1x = corners[base + 3] - ax, e1y = corners[base + 4] - ay, e1z = corners[base + 5] - az;
  const e2x = corners[base + 6] - ax, e2y = corners[base + 7] - ay, e2z = corners[base + 8] - az;
  const px = d[1] * e2z - d[2] * e2y, py = d[2] * e2x - d[0] * e2z, pz = d[0] * e2y - d[1] * e2x;
  const det = e1x * px + e1y * py + e1z * pz;
  if (Math.abs(det) < 1e-18) return -1;
  const f = 1 / det;
  const sx = o[0] - ax, sy = o[1] - ay, sz = o[2] - az;
  const u = f * (sx * px + sy * py + sz * pz);
  if (u < 0 || u > 1) return -1;
  const qx = sy * e1z - sz * e1y, qy = sz * e1x - sx * e1z, qz = sx * e1y - sy * e1x;
  const v = f * (d[0] * qx + d[1] * qy + d[2] * qz);
  if (v < 0 || u + v > 1) return -1;
  return f * (e2x * qx + e2y * qy + e2z * qz);
}
