// A navigator that keeps a log of every call the page makes, as JSON lines
// ({"call": NAME, "args": [...]}), together with the library clock's
// settings, so that the same session can be replayed by the native library
// and compared number for number. The page turns it on with `?record` in
// its address; the log and the cameras the page read are then in
// window.ztnavViewer.recording.
//
// The format is the one the native replayer (ztnav_replay_json) reads. The
// callbacks cannot be replayed as functions: the log says whether the ray
// callback is installed ({"call": "setRayCallback", "args": [true]}), and
// every answer it gave during a call follows that call's line, one line
// each ({"call": "ray", "result": {"distance": d, "normal": [x, y, z]}}, or
// "result": null for a miss), so that a replay answers the same.

// The calls that change or read the navigator, in the contract's order.
const kCalls = [
  'setSceneBox', 'setMovementKeys', 'setAspect',
  'mouseDown', 'mouseMove', 'mouseUp', 'wheel', 'keyDown', 'keyRepeat', 'keyUp',
  'touchDown', 'touchMove', 'touchUp', 'touchCancel', 'timeEvent', 'endDriver',
  'setTool', 'setCursorCentredZoom', 'setPickedOrbitCentre', 'setInertia',
  'transitionTo', 'transitionViewAll', 'viewAll', 'saveViewPoint', 'loadViewPoint', 'camera',
];
// Calls that neither change nor need the log.
const kPassed = ['delete', 'tools', 'getTool', 'bindings', 'isTransitioning', 'viewMatrix',
  'projectionMatrix', 'onViewChanged', 'onTimeEventRequest'];

export class Recording {
  constructor() {
    this.lines = [];    // the JSON lines
    this.cameras = [];  // what each logged camera() call returned, in order
  }

  log(call, args) {
    this.lines.push(JSON.stringify({ call, args }));
  }

  /** The log as one text, a line per call. */
  text() {
    return this.lines.join('\n') + '\n';
  }
}

/**
 * A navigator of the same shape as `navigator` that logs into `recording`.
 * `setClock` is the module's clock setting, logged the same way.
 */
export function recordingNavigator(navigator, recording) {
  const wrapped = {};
  for (const name of kCalls) {
    wrapped[name] = (...args) => {
      recording.log(name, args);
      const result = navigator[name](...args);
      if (name === 'camera') recording.cameras.push(result);
      return result;
    };
  }
  for (const name of kPassed) wrapped[name] = (...args) => navigator[name](...args);
  wrapped.setRayCallback = (fn) => {
    recording.log('setRayCallback', [fn ? true : null]);
    if (!fn) return navigator.setRayCallback(null);
    navigator.setRayCallback((origin, direction, maxDistance) => {
      const answer = fn(origin, direction, maxDistance);
      recording.lines.push(JSON.stringify({ call: 'ray', result: answer || null }));
      return answer;
    });
  };
  return wrapped;
}

/** The module's setClock, logged. */
export function recordingClock(module, recording) {
  return (seconds) => {
    recording.log('setClock', [seconds]);
    module.setClock(seconds);
  };
}
