// Records the calls a page makes on a ztnav module as the JSON-lines log
// that ztnav_replay_json (tests/web/replay_native.cpp) replays natively.
//
//   const log = [];
//   const nav = recordCalls(module, new module.Navigator(), log);
//   nav.mouseDown(0, 1, 0.5, 0.5, 0);      // runs, and appends a line
//   logText(log);                          // the log, one JSON object a line
//
// Every Navigator method called through the returned object, and the
// module's setClock (replaced on `module`), is appended as
// {"call": name, "args": [...]}. Functions cannot be logged: callbacks are
// logged as true (set) or null (removed), and the answers of the ray
// callback are appended after the line of the call during which the
// navigator asked, as {"call": "ray", "result": ...}.
//
// With options.clock (a function giving the time in seconds, e.g.
// () => performance.now() / 1000), every call is preceded by setClock at
// that time, set on the module and logged: a live session on the system's
// clock then replays exactly, since the library reads the time the log
// holds.
export function recordCalls(module, navigator, log, options = {}) {
  const setClock = module.setClock.original ?? module.setClock;
  module.setClock = Object.assign((seconds) => {
    log.push({ call: 'setClock', args: [seconds === undefined ? null : seconds] });
    setClock(seconds);
  }, { original: setClock });
  const clock = options.clock;
  return new Proxy(navigator, {
    get(target, name) {
      const value = target[name];
      if (typeof value !== 'function' || typeof name !== 'string' || name.startsWith('_') ||
          name === 'delete') {
        return typeof value === 'function' ? value.bind(target) : value;
      }
      return (...args) => {
        if (clock) module.setClock(clock());
        if (name === 'setRayCallback') {
          const fn = args[0];
          log.push({ call: name, args: [typeof fn === 'function' ? true : null] });
          if (typeof fn !== 'function') return target.setRayCallback(null);
          return target.setRayCallback((origin, direction, maxDistance) => {
            const hit = fn(origin, direction, maxDistance);
            log.push({ call: 'ray', result: hit ?? null });
            return hit;
          });
        }
        const logged = args.map((a) => (typeof a === 'function' ? true : a));
        log.push(args.length ? { call: name, args: logged } : { call: name });
        return target[name](...args);
      };
    },
  });
}

// The log as text: one JSON object a line. NaN and the infinities, which
// JSON cannot hold, are written as the strings "NaN", "Infinity" and
// "-Infinity", and a negative zero (which JSON writes as 0) as "-0"; the
// replayer turns them back into those numbers (as the module's own
// conversion of a string argument would).
export function logText(log) {
  const replacer = (key, value) =>
    typeof value === 'number' && (!Number.isFinite(value) || Object.is(value, -0))
      ? (Object.is(value, -0) ? '-0' : String(value))
      : value;
  return log.map((line) => JSON.stringify(line, replacer)).join('\n') + '\n';
}
