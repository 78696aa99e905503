// The JavaScript half of the API (appended to the module by the linker's
// --post-js). The embind layer (ZtNvWeb.cpp) registers Navigator when the
// module's constructors run; this completes it then: the methods that build
// plain objects and typed arrays, the checks of strings and arrays before
// they cross into C++, the wrappers of the host's callbacks, and the
// module's setClock and version.
addOnInit(function () {
  'use strict';
  var N = Module['Navigator'].prototype;

  function isVec3(v) {
    return v != null && typeof v.length === 'number' && v.length >= 3;
  }

  // A host callback called from C++: an exception it throws is reported
  // asynchronously, never unwound through the library's frames.
  function guarded(fn, self) {
    return function () {
      try {
        return fn.apply(self, arguments);
      } catch (e) {
        setTimeout(function () { throw e; }, 0);
        return undefined;
      }
    };
  }

  N['setSceneBox'] = function (min, max) {
    if (!isVec3(min) || !isVec3(max)) return;
    this._setSceneBox(+min[0], +min[1], +min[2], +max[0], +max[1], +max[2]);
  };

  N['onViewChanged'] = function (fn) {
    this._onViewChanged(typeof fn === 'function' ? guarded(fn, null) : null);
  };

  N['onTimeEventRequest'] = function (fn) {
    this._onTimeEventRequest(typeof fn === 'function' ? guarded(fn, null) : null);
  };

  N['setRayCallback'] = function (fn) {
    if (typeof fn !== 'function') {
      this._setRayCallback(null);
      return;
    }
    var base = this._rayData() >> 3;
    this._setRayCallback(function () {
      var h = HEAPF64;
      var hit = null;
      try {
        hit = fn([h[base], h[base + 1], h[base + 2]], [h[base + 3], h[base + 4], h[base + 5]],
                 h[base + 6]);
      } catch (e) {
        setTimeout(function () { throw e; }, 0);
        hit = null;
      }
      h = HEAPF64;
      if (hit == null || typeof hit.distance !== 'number' || !isFinite(hit.distance)) {
        h[base + 7] = 0;
        return;
      }
      h[base + 7] = 1;
      h[base + 8] = hit.distance;
      var n = hit.normal;
      if (isVec3(n) && isFinite(n[0]) && isFinite(n[1]) && isFinite(n[2])) {
        h[base + 9] = 1;
        h[base + 10] = +n[0];
        h[base + 11] = +n[1];
        h[base + 12] = +n[2];
      } else {
        h[base + 9] = 0;
      }
    });
  };

  N['setTool'] = function (name) {
    return typeof name === 'string' ? this._setTool(name) : false;
  };

  N['transitionTo'] = function (xml, duration) {
    return typeof xml === 'string' ? this._transitionTo(xml, +duration) : false;
  };

  N['loadViewPoint'] = function (xml) {
    if (typeof xml !== 'string') return { ok: false, error: 'the viewpoint is not a string' };
    if (this._loadViewPoint(xml)) return { ok: true };
    return { ok: false, error: this._lastError() };
  };

  N['camera'] = function () {
    var i = this._cameraData() >> 3;
    var h = HEAPF64;
    return {
      position: [h[i], h[i + 1], h[i + 2]],
      orientation: [h[i + 3], h[i + 4], h[i + 5], h[i + 6]],
      direction: [h[i + 7], h[i + 8], h[i + 9]],
      up: [h[i + 10], h[i + 11], h[i + 12]],
      projection: h[i + 13] ? 'orthographic' : 'perspective',
      fieldOfView: h[i + 14],
      height: h[i + 15],
      near: h[i + 16],
      far: h[i + 17],
      focalDistance: h[i + 18] ? h[i + 19] : null,
      aspect: h[i + 20]
    };
  };

  function matrix(address) {
    var i = address >> 2;
    var h = HEAPF32;
    var m = new Float32Array(16);
    for (var k = 0; k < 16; ++k) m[k] = h[i + k];
    return m;
  }

  N['viewMatrix'] = function (origin) {
    if (isVec3(origin)) return matrix(this._viewMatrixData(+origin[0], +origin[1], +origin[2]));
    return matrix(this._viewMatrixData(0, 0, 0));
  };

  N['projectionMatrix'] = function (aspect) {
    return matrix(this._projectionMatrixData(+aspect));
  };

  Module['setClock'] = function (seconds) {
    if (seconds === null || seconds === undefined) Module['_setClock'](false, 0);
    else if (typeof seconds === 'number') Module['_setClock'](true, seconds);
  };
  Module['version'] = Module['_version']();
});
