// The web viewer: one navigator driving one WebGL2 view of the scene.
//
//  - The page keeps the library's clock: before every call that may read
//    it, the clock is set to the time of the DOM event (or of the animation
//    frame) that caused the call, and the call is told "now" (0 s ago).
//    Event times and frame times are on the page's one clock, so gestures
//    and animations see the time that passed between the user's events, and
//    a session can be replayed exactly from a log of the calls.
//  - A time-event request is answered on a later animation frame (after a
//    timer when the navigator asks for a later one); a changed view is
//    redrawn on the next animation frame.
//  - The ray callback answers from the scene's own triangles.
import { attachInput } from './input.js';
import { SceneRays } from './rays.js';
import { Renderer } from './renderer.js';

// As in the desktop viewer: glides of half a second, and a released spin,
// pan or wheel zoom that slows down with a quarter-second half-life.
export const kTransitionSeconds = 0.5;
export const kInertiaSeconds = 0.25;

export class Viewer {
  /**
   * @param navigator a navigator of the ztnav module (or one of the same
   *   shape, such as the recording one)
   * @param setClock the module's setClock (or one of the same shape)
   * @param canvas the canvas to draw on and to take the input of
   * @param scene what loadScene gave
   */
  constructor(navigator, setClock, canvas, scene) {
    this.navigator = navigator;
    this.setClock = setClock;
    this.canvas = canvas;
    this.scene = scene;
    this.renderer = new Renderer(canvas, scene);
    this.rays = new SceneRays(scene);
    this.clockMs = 0;
    this.frameRequested = false;
    this.drawRequested = true;
    this.timeEventRequested = false;
    this.timer = 0;
    this.gliding = false;
    this.frames = 0;
    this.listeners = { frame: [] };
    let firstFrame;
    this.ready = new Promise((resolve) => (firstFrame = resolve));
    this.firstFrame = firstFrame;

    const nav = navigator;
    this.pin(performance.now());
    nav.setSceneBox(scene.boxMin, scene.boxMax);
    // W/S/A/D and the arrow keys are bound from the start, under their
    // KeyboardEvent.keyCode values, which the input sends (input.js).
    nav.onViewChanged(() => this.viewChanged());
    nav.onTimeEventRequest((delay) => this.timeEventRequest(delay));
    nav.setRayCallback((origin, direction, maxDistance) => this.rays.cast(origin, direction, maxDistance));
    nav.setCursorCentredZoom(true);
    nav.setPickedOrbitCentre(true);
    this.setInertia(kInertiaSeconds);
    this.resize();
    this.home(0);
    nav.setTool(scene.startTool);

    attachInput(canvas, {
      call: (name, ...args) => {
        const time = args.pop();
        this.pin(time);
        nav[name](...args, 0);
      },
    });
    new ResizeObserver(() => this.resize()).observe(canvas);
    this.requestFrame();
  }

  /** Sets the library's clock to `ms` on the page's clock (never back). */
  pin(ms) {
    if (ms > this.clockMs) this.clockMs = ms;
    this.setClock(this.clockMs / 1000);
  }

  /** Matches the drawing buffer to the canvas's size on the screen. */
  resize() {
    const dpr = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(this.canvas.clientWidth * dpr));
    const height = Math.max(1, Math.round(this.canvas.clientHeight * dpr));
    if (width === this.canvas.width && height === this.canvas.height && this.aspect) return;
    this.canvas.width = width;
    this.canvas.height = height;
    this.aspect = width / height;
    this.pin(performance.now());
    this.navigator.setAspect(this.aspect);
    this.drawRequested = true;
    this.requestFrame();
  }

  /**
   * The home view (the scene's home viewpoint: a camera and the world's up,
   * so that the tool stays), over `duration` seconds.
   */
  home(duration = kTransitionSeconds) {
    this.pin(performance.now());
    const nav = this.navigator;
    if (this.scene.homeView) {
      if (duration > 0 && nav.transitionTo(this.scene.homeView, duration)) {
        this.gliding = true;
        return;
      }
      const result = nav.loadViewPoint(this.scene.homeView);
      if (result.ok) {
        nav.setAspect(this.aspect);
        return;
      }
    }
    nav.viewAll();
  }

  /** The half-life of a released motion's speed (0: spins go on). */
  setInertia(halfLifeSeconds) {
    this.pin(performance.now());
    return this.navigator.setInertia(halfLifeSeconds);
  }

  /** The whole scene in view, over `duration` seconds. */
  viewAll(duration = kTransitionSeconds) {
    this.pin(performance.now());
    if (duration > 0 && this.navigator.transitionViewAll(duration)) {
      this.gliding = true;
      return;
    }
    this.navigator.viewAll();
  }

  /** Loads a viewpoint's XML text; a failure leaves the view as it is. */
  loadViewPoint(xml) {
    this.pin(performance.now());
    const result = this.navigator.loadViewPoint(xml);
    if (result.ok) this.navigator.setAspect(this.aspect);
    return result;
  }

  /** Calls fn(camera) after every frame drawn. */
  on(event, fn) {
    this.listeners[event].push(fn);
  }

  viewChanged() {
    this.drawRequested = true;
    this.requestFrame();
  }

  timeEventRequest(delay) {
    this.timeEventRequested = true;
    // A frame comes every 1/60 s or so: a request for later waits for a
    // timer first.
    if (delay > 0.02) {
      if (!this.timer) {
        this.timer = setTimeout(() => {
          this.timer = 0;
          this.requestFrame();
        }, delay * 1000 - 10);
      }
    } else {
      this.requestFrame();
    }
  }

  requestFrame() {
    if (this.frameRequested) return;
    this.frameRequested = true;
    requestAnimationFrame((t) => this.frame(t));
  }

  frame(t) {
    this.frameRequested = false;
    if (this.timeEventRequested && !this.timer) {
      this.timeEventRequested = false;
      this.pin(t);
      this.navigator.timeEvent(0);
      // A glide ends on a copy of its target view, whose aspect ratio is
      // the one it was saved with: the view's own comes back.
      if (this.gliding && !this.navigator.isTransitioning()) {
        this.gliding = false;
        this.navigator.setAspect(this.aspect);
      }
    }
    if (this.drawRequested) {
      this.drawRequested = false;
      const camera = this.navigator.camera();
      this.renderer.draw(this.navigator, camera);
      ++this.frames;
      for (const fn of this.listeners.frame) fn(camera);
      if (this.frames === 1) this.firstFrame();
    }
  }
}
