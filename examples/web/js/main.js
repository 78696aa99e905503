// Starts the web viewer: loads the module and the scene, makes the
// navigator and the viewer, and publishes them for scripts as
// window.ztnavViewer = { navigator, canvas, ready, ... }.
import createZtNav from '../ztnav.js';
import { Recording, recordingClock, recordingNavigator } from './recorder.js';
import { loadScene } from './scene.js';
import { buildUi } from './ui.js';
import { Viewer } from './viewer.js';

const status = document.getElementById('status');

async function start() {
  const module = await createZtNav();
  const scene = await loadScene('assets/scene.json');
  const canvas = document.getElementById('view');
  let navigator = new module.Navigator();
  let setClock = (seconds) => module.setClock(seconds);
  let recording = null;
  if (new URLSearchParams(location.search).has('record')) {
    recording = new Recording();
    navigator = recordingNavigator(navigator, recording);
    setClock = recordingClock(module, recording);
  }
  const viewer = new Viewer(navigator, setClock, canvas, scene);
  buildUi(viewer, {
    toolbar: document.getElementById('toolbar'),
    help: document.getElementById('help'),
    status,
    viewPanel: document.getElementById('view-panel'),
  });
  window.ztnavViewer = { navigator, canvas, ready: viewer.ready, viewer, module, recording, setClock };
  canvas.focus();
}

start().catch((error) => {
  status.textContent = `the viewer could not start: ${error.message || error}`;
  status.className = 'error';
  window.ztnavViewerError = String(error && error.stack ? error.stack : error);
});
