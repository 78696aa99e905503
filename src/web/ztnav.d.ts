// TypeScript declarations of the ztnav WebAssembly module (ztnav.js +
// ztnav.wasm). docs/web.md describes the API with an example.

/** A point or direction in world coordinates. */
export type Vec3 = [number, number, number];

/** The camera as plain numbers: a fresh object per call. */
export interface Camera {
  /** The eye, world coordinates. */
  position: Vec3;
  /** The camera's rotation as a quaternion x, y, z, w (the identity looks along -Z with +Y up). */
  orientation: [number, number, number, number];
  /** The view direction, world. */
  direction: Vec3;
  /** The up vector, world. */
  up: Vec3;
  projection: 'perspective' | 'orthographic';
  /** Perspective: the full vertical view angle, radians (0 in orthographic). */
  fieldOfView: number;
  /** Orthographic: the full view height, world units (0 in perspective). */
  height: number;
  /** The near clip distance along the view direction. */
  near: number;
  /** The far clip distance along the view direction. */
  far: number;
  /** The distance of the point the view turns about; null when the view holds none. */
  focalDistance: number | null;
  /** The camera's aspect ratio, width / height. */
  aspect: number;
}

/** A help line: a gesture and what it does in the current tool. */
export interface Binding {
  /** "left button", "Shift+left button", "wheel", "W", "Up", ... */
  gesture: string;
  /** The motion: "examine", "dolly world", "zoom to cursor", ... */
  action: string;
}

/** What a ray cast into the scene hit. */
export interface RayHit {
  /** Distance along the (unit) ray direction from its origin. */
  distance: number;
  /** The surface normal facing the ray's origin, when known. */
  normal?: Vec3;
}

/** The result of loadViewPoint. */
export interface LoadResult {
  ok: boolean;
  /** Why the viewpoint was refused (only when ok is false). */
  error?: string;
}

/**
 * One navigator: the camera of one view and the input that moves it.
 *
 * Conventions of the event methods:
 * - x, y are fractions of the view: (0, 0) its lower-left, (1, 1) its upper-right corner, y up
 *   (from a pointer event: x = offsetX / width, y = 1 - offsetY / height);
 * - time is how many seconds before the call the event happened: 0 for an event handled as it
 *   arrives;
 * - modifier: bit 0 (1) Shift, the faster gear; bit 1 (2) Ctrl, the alternative bindings (pan
 *   instead of orbit, roll instead of rotate); other bits are ignored;
 * - button: 1 left, 2 right, 3 middle (which pans in every navigating tool);
 * - key: the host's key code; W, S, A, D and the arrow keys are bound from the start with their
 *   KeyboardEvent.keyCode values (87, 83, 65, 68; 38, 40, 37, 39).
 *
 * A number that is not finite, or a modifier, button or key that is not a whole number in its
 * range (0 to 255, 0 to 65535), drops the event: bad input never throws and never moves the view.
 */
export interface Navigator {
  /**
   * Frees the C++ navigator. Embind objects are not garbage collected: call it when done. Called
   * from one of the navigator's own callbacks, it takes effect once the running call returns.
   */
  delete(): void;

  /**
   * The scene's bounding box: the default speeds and the clip planes follow it, and the view
   * becomes the start view (the default camera, looking along -Z with +Y up, with the aspect of
   * setAspect, framed on the box). Ignored when a corner is not finite or min exceeds max.
   */
  setSceneBox(min: Vec3, max: Vec3): void;
  /** Binds the default motions to four more keys (forward or up, backward or down, left, right). */
  setMovementKeys(forward: number, backward: number, left: number, right: number): void;
  /** The camera's aspect ratio (canvas width / height); not finite or not positive: ignored. */
  setAspect(aspect: number): void;

  /** A button press. */
  mouseDown(modifier: number, button: number, x: number, y: number, time: number): void;
  /** A pointer move (held button or not). */
  mouseMove(modifier: number, x: number, y: number, time: number): void;
  /** A button release. */
  mouseUp(modifier: number, button: number, x: number, y: number, time: number): void;
  /**
   * One wheel step at (x, y): value is the wheel's number (0 for the usual one), delta the signed
   * amount (one notch of a mouse wheel is about 0.125; positive values zoom in with the
   * defaults, so pass -WheelEvent.deltaY scaled).
   */
  wheel(modifier: number, value: number, delta: number, x: number, y: number, time: number): void;
  /** A key press. */
  keyDown(modifier: number, key: number, time: number): void;
  /** An auto-repeat of the held key, or a change of modifiers while it is held. */
  keyRepeat(modifier: number, time: number): void;
  /** A key release. */
  keyUp(modifier: number, key: number, time: number): void;
  /**
   * A finger touches the view, named by its PointerEvent.pointerId (a whole number, 0 to
   * 2^32 - 1). One finger plays the left button's motion (examine in the examine tool), two
   * fingers pinch: pan, zoom about the point between them, roll. At most ten fingers count.
   */
  touchDown(modifier: number, id: number, x: number, y: number, time: number): void;
  /** A touching finger moved. */
  touchMove(modifier: number, id: number, x: number, y: number, time: number): void;
  /** A finger left the view. */
  touchUp(modifier: number, id: number, x: number, y: number, time: number): void;
  /** Every finger is gone without effect (pointercancel). */
  touchCancel(time: number): void;
  /** The answer to a time-event request (onTimeEventRequest): call it once per request. */
  timeEvent(time: number): void;
  /** Ends the active gesture or animation now. */
  endDriver(): void;

  /** Called after every change of the view: schedule a redraw. null removes it. */
  onViewChanged(fn: (() => void) | null): void;
  /**
   * Called when the navigator wants one timeEvent call after delaySeconds (0: on the next
   * animation frame): held keys, held buttons and released spins move the view through these.
   * Answer each request once, e.g. with requestAnimationFrame. null removes it.
   */
  onTimeEventRequest(fn: ((delaySeconds: number) => void) | null): void;
  /**
   * The host's ray cast into its scene, for the zoom to the cursor and the picked orbit centre:
   * return the first surface the ray meets within maxDistance, or null for none. Without one the
   * scene box stands in for the scene. null removes it.
   */
  setRayCallback(fn: ((origin: Vec3, direction: Vec3, maxDistance: number) => RayHit | null) | null): void;

  /** The names of the tools, in tool-bar order: "examine", "turntable", "orbit-world", ... */
  tools(): string[];
  /** Chooses a tool by name; false (nothing changes) for an unknown one. */
  setTool(name: string): boolean;
  /** The current tool's name ("none" when there is none). */
  getTool(): string;
  /** The help lines of the current tool, read from the navigator's binding tables. */
  bindings(): Binding[];
  /** The wheel and the dolly zoom towards the scene point under the cursor (default off). */
  setCursorCentredZoom(on: boolean): void;
  /** The orbits turn about the scene point picked at the press (default off). */
  setPickedOrbitCentre(on: boolean): void;
  /**
   * The half-life (seconds) of the motion after a gesture: a flicked orbit's spin and a quick
   * pan's glide slow to half every halfLifeSeconds, and a wheel step eases onto its view. 0, the
   * default, keeps a flick spinning and stops pans and wheel steps at once. false (nothing
   * changes) for a value that is not finite or is negative.
   */
  setInertia(halfLifeSeconds: number): boolean;
  /**
   * An animated move from the current view to the view in viewPointXml (as saveViewPoint writes
   * it) over duration seconds, driven by time events; a press, key press, wheel step or touch
   * ends it where it is. false (nothing changes) for a viewpoint loadViewPoint would refuse or a
   * duration that is not finite or is negative; 0 jumps at once.
   */
  transitionTo(viewPointXml: string, duration: number): boolean;
  /** An animated View all over duration seconds; false (nothing changes) when refused. */
  transitionViewAll(duration: number): boolean;
  /** true while a transition runs. */
  isTransitioning(): boolean;
  /** Frames the scene box along the current view direction. */
  viewAll(): void;

  /** The current view as XML text (the library's viewpoint record). */
  saveViewPoint(): string;
  /** Replaces the view by the one in the XML text; a failure changes nothing and says why. */
  loadViewPoint(xml: string): LoadResult;

  /** The camera now. */
  camera(): Camera;
  /**
   * The view matrix (16 numbers, column-major, for WebGL) of the eye relative to origin: draw
   * the scene with its coordinates minus origin. Computed in double before it is rounded to
   * float32, so a float32 renderer keeps its precision far from the world origin.
   */
  viewMatrix(origin: Vec3): Float32Array;
  /**
   * The projection matrix (16 numbers, column-major) in WebGL's clip space (z from -1 at the near
   * to +1 at the far plane); aspect not finite or not positive: the camera's own.
   */
  projectionMatrix(aspect: number): Float32Array;
}

/** The module the factory resolves to. */
export interface ZtNavModule {
  /** Creates a navigator. */
  Navigator: { new (): Navigator };
  /**
   * The clock the library reads: a number fixes it at that time (seconds) until set again
   * (replays, tests); null goes back to the system clock. Shared by every navigator.
   */
  setClock(seconds: number | null): void;
  /** The library's version, "major.minor.patch". */
  version: string;
}

/** Options passed through to the Emscripten module (e.g. wasmBinary, locateFile). */
export interface ZtNavOptions {
  /** The bytes of ztnav.wasm, instead of fetching it beside ztnav.js. */
  wasmBinary?: ArrayBuffer | Uint8Array;
  /** Where a file of the module is: (name, scriptDirectory) => URL. */
  locateFile?: (path: string, scriptDirectory: string) => string;
  [option: string]: unknown;
}

/** Loads the module. */
export default function createZtNav(options?: ZtNavOptions): Promise<ZtNavModule>;
