// The JavaScript half of the API (appended to the module by the linker's
// --post-js). The embind layer (ZtNvWeb.cpp) registers Navigator when the
// module's constructors run; this completes it then: the per-event methods
// as direct calls of the module's exported functions with the navigator's
// address, the methods that build plain objects and typed arrays from the
// module's memory, the checks of strings and arrays before they cross into
// C++, the page's callbacks (kept here by navigator address and called
// through the module's imports), and the module's setClock and version.
addOnInit(function () {
  'use strict';
  var N = Module['Navigator'].prototype;
  var embindDelete = N['delete'];

  // The page's callbacks of each navigator, by its address.
  var callbacks = new Map();
  function slot(nav) {
    var p = nav.$$.ptr;
    var c = callbacks.get(p);
    if (!c) {
      c = { viewChanged: null, timeEventRequest: null, ray: null };
      callbacks.set(p, c);
    }
    return c;
  }
  function update(nav) {
    var c = slot(nav);
    nav._setCallbacks(c.viewChanged !== null, c.timeEventRequest !== null, c.ray !== null);
  }
  // An exception thrown by a callback is reported from a timer, never
  // unwound through the library's frames.
  function report(e) {
    setTimeout(function () { throw e; }, 0);
  }
  // How many of the page's callbacks are running: the navigator's C++
  // frames are below them, so a navigator deleted from one is freed only
  // once the current task's code has run.
  var inCallback = 0;
  Module['__ztnavViewChanged'] = function (p) {
    var c = callbacks.get(p);
    if (c && c.viewChanged) {
      ++inCallback;
      try {
        c.viewChanged();
      } catch (e) {
        report(e);
      } finally {
        --inCallback;
      }
    }
  };
  Module['__ztnavTimeEventRequest'] = function (p, delay) {
    var c = callbacks.get(p);
    if (c && c.timeEventRequest) {
      ++inCallback;
      try {
        c.timeEventRequest(delay);
      } catch (e) {
        report(e);
      } finally {
        --inCallback;
      }
    }
  };
  Module['__ztnavCastRay'] = function (p) {
    var c = callbacks.get(p);
    if (c && c.ray) {
      ++inCallback;
      try {
        c.ray();
      } finally {
        --inCallback;
      }
    }
  };

  function isVec3(v) {
    return v != null && typeof v.length === 'number' && v.length >= 3;
  }

  N['delete'] = function () {
    if (this.$$.ptr) callbacks.delete(this.$$.ptr);
    if (inCallback > 0) {
      var self = this;
      queueMicrotask(function () { embindDelete.call(self); });
      return;
    }
    return embindDelete.call(this);
  };

  // The per-event calls.
  N['mouseDown'] = function (m, b, x, y, t) { _ztnav_mouse_down(this.$$.ptr, m, b, x, y, t); };
  N['mouseMove'] = function (m, x, y, t) { _ztnav_mouse_move(this.$$.ptr, m, x, y, t); };
  N['mouseUp'] = function (m, b, x, y, t) { _ztnav_mouse_up(this.$$.ptr, m, b, x, y, t); };
  N['wheel'] = function (m, v, d, x, y, t) { _ztnav_wheel(this.$$.ptr, m, v, d, x, y, t); };
  N['keyDown'] = function (m, k, t) { _ztnav_key_down(this.$$.ptr, m, k, t); };
  N['keyRepeat'] = function (m, t) { _ztnav_key_repeat(this.$$.ptr, m, t); };
  N['keyUp'] = function (m, k, t) { _ztnav_key_up(this.$$.ptr, m, k, t); };
  N['touchDown'] = function (m, id, x, y, t) { _ztnav_touch_down(this.$$.ptr, m, id, x, y, t); };
  N['touchMove'] = function (m, id, x, y, t) { _ztnav_touch_move(this.$$.ptr, m, id, x, y, t); };
  N['touchUp'] = function (m, id, x, y, t) { _ztnav_touch_up(this.$$.ptr, m, id, x, y, t); };
  N['touchCancel'] = function (t) { _ztnav_touch_cancel(this.$$.ptr, t); };
  N['timeEvent'] = function (t) { _ztnav_time_event(this.$$.ptr, t); };

  N['setSceneBox'] = function (min, max) {
    if (!isVec3(min) || !isVec3(max)) return;
    this._setSceneBox(+min[0], +min[1], +min[2], +max[0], +max[1], +max[2]);
  };

  N['onViewChanged'] = function (fn) {
    slot(this).viewChanged = typeof fn === 'function' ? fn : null;
    update(this);
  };

  N['onTimeEventRequest'] = function (fn) {
    slot(this).timeEventRequest = typeof fn === 'function' ? fn : null;
    update(this);
  };

  N['setRayCallback'] = function (fn) {
    if (typeof fn !== 'function') {
      slot(this).ray = null;
      update(this);
      return;
    }
    var base = this._rayData() >> 3;
    slot(this).ray = function () {
      var h = HEAPF64;
      var hit = null;
      try {
        hit = fn([h[base], h[base + 1], h[base + 2]], [h[base + 3], h[base + 4], h[base + 5]],
                 h[base + 6]);
      } catch (e) {
        report(e);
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
    };
    update(this);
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

  // The address of a navigator that reads back memory; calling such a
  // method on a deleted navigator throws, as embind's methods do.
  function live(nav) {
    var p = nav.$$.ptr;
    if (!p) throw new Error('ztnav: the navigator was deleted');
    return p;
  }

  N['camera'] = function () {
    var i = _ztnav_camera(live(this)) >> 3;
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
    var p = live(this);
    if (isVec3(origin)) return matrix(_ztnav_view_matrix(p, +origin[0], +origin[1], +origin[2]));
    return matrix(_ztnav_view_matrix(p, 0, 0, 0));
  };

  N['projectionMatrix'] = function (aspect) {
    return matrix(_ztnav_projection_matrix(live(this), +aspect));
  };

  Module['setClock'] = function (seconds) {
    if (seconds === null || seconds === undefined) _ztnav_set_clock(0, 0);
    else if (typeof seconds === 'number') _ztnav_set_clock(1, seconds);
  };
  Module['version'] = Module['_version']();
});
