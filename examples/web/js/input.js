// Browser input to navigator events. Positions are fractions of the canvas,
// (0, 0) at the lower left, y up; the modifier has bit 0 for Shift (the
// faster gear) and bit 1 for Ctrl (the alternative bindings).
//
//  - mouse and pen: pointer events; the buttons' state is compared with the
//    last one on every pointer event, so that chorded presses (which come as
//    moves) are seen; buttons 1 left, 2 right, 3 middle; the pointer is
//    captured while a button is held, so a drag that leaves the canvas goes
//    on;
//  - touch: every finger a pointer id of its own (touchDown/Move/Up), a
//    cancelled pointer cancels the touch gesture;
//  - wheel: one step of 1/8 per notch (100 pixels, or 3 lines), up zooms in.
//    A trackpad's pinch arrives as a wheel with the Ctrl flag set, which is
//    therefore not passed on: a pinch zooms as the wheel does;
//  - keys: W/S/A/D and the arrows move, Esc ends the gesture or the spin, a
//    held key's repeats are key repeats; Shift or Ctrl pressed or released
//    during a gesture is passed on at once, so that the navigator can switch
//    drivers.
//
// `sink` receives the events: sink.call(name, ...args) with the time of the
// DOM event (ms on the page's clock) as the last argument.

export const kKeyCodes = {
  KeyW: 87, KeyS: 83, KeyA: 65, KeyD: 68,
  ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39,
};
export const kWheelStep = 0.125;

function modifierOf(e) {
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0);
}

export function attachInput(canvas, sink) {
  let buttons = 0;        // the DOM bitmask of the mouse or pen buttons held
  let lastPosition = [0.5, 0.5];
  let heldKey = 0;        // the host code of the movement key held, or 0
  const fingers = new Set();

  const position = (e) => {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / r.width, 1 - (e.clientY - r.top) / r.height];
  };

  const mouse = (e, kind) => {
    const [x, y] = position(e);
    lastPosition = [x, y];
    const mod = modifierOf(e);
    const now = kind === 'up' && e.type === 'pointercancel' ? 0 : e.buttons;
    const changed = now ^ buttons;
    // Releases first, then presses: a chord change is one of each at most.
    for (let bit = 0; bit < 3; ++bit) {
      const mask = 1 << bit;
      if ((changed & mask) && (buttons & mask)) sink.call('mouseUp', mod, bit + 1, x, y, e.timeStamp);
    }
    for (let bit = 0; bit < 3; ++bit) {
      const mask = 1 << bit;
      if ((changed & mask) && (now & mask)) sink.call('mouseDown', mod, bit + 1, x, y, e.timeStamp);
    }
    if (!changed && now && kind === 'move') sink.call('mouseMove', mod, x, y, e.timeStamp);
    buttons = now;
  };

  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus({ preventScroll: true });
    canvas.setPointerCapture(e.pointerId);
    if (e.pointerType === 'touch') {
      fingers.add(e.pointerId);
      const [x, y] = position(e);
      sink.call('touchDown', modifierOf(e), e.pointerId, x, y, e.timeStamp);
    } else {
      mouse(e, 'down');
    }
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerType === 'touch') {
      if (!fingers.has(e.pointerId)) return;
      // Coalesced moves keep the whole path of a fast finger.
      const events = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      for (const c of events.length ? events : [e]) {
        const [x, y] = position(c);
        sink.call('touchMove', modifierOf(e), e.pointerId, x, y, c.timeStamp);
      }
    } else {
      mouse(e, 'move');
    }
  });
  const release = (e) => {
    if (e.pointerType === 'touch') {
      if (!fingers.delete(e.pointerId)) return;
      if (e.type === 'pointercancel') {
        // The browser took the touch over (or lost it): the whole gesture
        // ends without animation.
        for (const id of fingers) fingers.delete(id);
        sink.call('touchCancel', e.timeStamp);
      } else {
        const [x, y] = position(e);
        sink.call('touchUp', modifierOf(e), e.pointerId, x, y, e.timeStamp);
      }
    } else {
      mouse(e, 'up');
    }
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    const scale = e.deltaMode === 1 ? 1 / 3 : e.deltaMode === 2 ? 1 : 1 / 100;
    const notches = -e.deltaY * scale;
    if (!notches) return;
    const [x, y] = position(e);
    sink.call('wheel', e.shiftKey ? 1 : 0, 0, notches * kWheelStep, x, y, e.timeStamp);
  }, { passive: false });

  canvas.addEventListener('keydown', (e) => {
    const mod = modifierOf(e);
    if (e.key === 'Shift' || e.key === 'Control') {
      if (e.repeat) return;
      if (buttons) sink.call('mouseMove', mod, lastPosition[0], lastPosition[1], e.timeStamp);
      else if (heldKey) sink.call('keyRepeat', mod, e.timeStamp);
      return;
    }
    if (e.key === 'Escape') {
      sink.call('endDriver', e.timeStamp);
      return;
    }
    const code = kKeyCodes[e.code];
    if (!code) return;
    e.preventDefault();
    if (e.repeat && code === heldKey) {
      sink.call('keyRepeat', mod, e.timeStamp);
    } else {
      heldKey = code;
      sink.call('keyDown', mod, code, e.timeStamp);
    }
  });
  canvas.addEventListener('keyup', (e) => {
    const mod = modifierOf(e);
    if (e.key === 'Shift' || e.key === 'Control') {
      if (buttons) sink.call('mouseMove', mod, lastPosition[0], lastPosition[1], e.timeStamp);
      else if (heldKey) sink.call('keyRepeat', mod, e.timeStamp);
      return;
    }
    const code = kKeyCodes[e.code];
    if (!code) return;
    e.preventDefault();
    if (code === heldKey) heldKey = 0;
    sink.call('keyUp', mod, code, e.timeStamp);
  });
  // A key or button whose release the page will not see (the window lost
  // the focus) ends its gesture now.
  canvas.addEventListener('blur', (e) => {
    if (heldKey) sink.call('keyUp', 0, heldKey, e.timeStamp);
    heldKey = 0;
  });
}
