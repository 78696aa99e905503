// The tool bar, the help panel, the viewpoint panel and the status line.
// The tools and the help come from the navigator's own tables (tools(),
// bindings()), so that they say what the navigator does.

import { kInertiaSeconds } from './viewer.js';

function element(tag, attributes = {}, text = '') {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (text) e.textContent = text;
  return e;
}

function label(name) {
  return name.replace(/[_-]/g, ' ').replace(/^./, (c) => c.toUpperCase());
}

export function buildUi(viewer, parts) {
  const nav = viewer.navigator;
  const { toolbar, help, status, viewPanel } = parts;

  // Tools.
  const toolButtons = new Map();
  const tools = element('div', { class: 'group', role: 'radiogroup', 'aria-label': 'Tools' });
  for (const name of nav.tools()) {
    const button = element('button', { type: 'button', 'data-tool': name }, label(name));
    button.addEventListener('click', () => {
      viewer.pin(performance.now());
      nav.setTool(name);
      refresh();
      viewer.canvas.focus();
    });
    toolButtons.set(name, button);
    tools.append(button);
  }
  toolbar.append(tools);

  // Switches and views.
  const switches = element('div', { class: 'group' });
  const toggle = (text, id, initial, apply) => {
    const box = element('input', { type: 'checkbox', id });
    box.checked = initial;
    box.addEventListener('change', () => {
      viewer.pin(performance.now());
      apply(box.checked);
      viewer.canvas.focus();
    });
    const l = element('label', { for: id });
    l.append(box, document.createTextNode(' ' + text));
    switches.append(l);
    return box;
  };
  toggle('Zoom to cursor', 'cursor-zoom', true, (on) => nav.setCursorCentredZoom(on));
  toggle('Orbit picked point', 'pick-centre', true, (on) => nav.setPickedOrbitCentre(on));
  toggle('Inertia', 'inertia', true, (on) => viewer.setInertia(on ? kInertiaSeconds : 0));
  toolbar.append(switches);

  const views = element('div', { class: 'group' });
  const action = (text, id, fn) => {
    const button = element('button', { type: 'button', id }, text);
    button.addEventListener('click', () => {
      fn();
      viewer.canvas.focus();
    });
    views.append(button);
  };
  action('View all', 'view-all', () => viewer.viewAll());
  action('Home', 'home', () => viewer.home());
  const style = element('select', { id: 'style', 'aria-label': 'Style' });
  for (const s of ['shaded', 'preview', 'wireframe']) style.append(element('option', { value: s }, label(s)));
  style.addEventListener('change', () => {
    viewer.renderer.style = style.value;
    viewer.viewChanged();
  });
  views.append(style);
  action('Viewpoint…', 'viewpoint', () => {
    viewPanel.hidden = !viewPanel.hidden;
  });
  toolbar.append(views);

  // The viewpoint panel: the current view as XML, and loading one.
  const text = viewPanel.querySelector('textarea');
  const message = viewPanel.querySelector('.message');
  viewPanel.querySelector('#view-save').addEventListener('click', () => {
    viewer.pin(performance.now());
    text.value = nav.saveViewPoint();
    message.textContent = 'the current view';
    message.className = 'message';
  });
  viewPanel.querySelector('#view-load').addEventListener('click', () => {
    const result = viewer.loadViewPoint(text.value);
    message.textContent = result.ok ? 'loaded' : `not loaded: ${result.error}`;
    message.className = result.ok ? 'message' : 'message error';
    refresh();
  });

  function showStatus(textLine) {
    status.textContent = textLine;
  }

  // The help: one row per gesture, what it does plain and with each
  // modifier ("Shift+Ctrl+left button" is the left button's last column).
  // The table lets pointers through to the view (only its summary line
  // takes clicks); on a narrow view it starts folded.
  const kModifiers = ['', 'Shift', 'Ctrl', 'Shift+Ctrl'];
  let helpOpen = viewer.canvas.clientWidth >= 1000;
  function refresh() {
    const current = nav.getTool();
    for (const [name, button] of toolButtons) button.setAttribute('aria-pressed', String(name === current));
    const rows = new Map();
    for (const { gesture, action: what } of nav.bindings()) {
      const parts = gesture.split('+');
      const mods = parts.filter((p) => p === 'Shift' || p === 'Ctrl');
      const base = parts.slice(mods.length).join('+');
      if (!rows.has(base)) rows.set(base, ['', '', '', '']);
      rows.get(base)[kModifiers.indexOf(mods.join('+'))] = what;
    }
    const details = element('details');
    details.open = helpOpen;
    details.addEventListener('toggle', () => (helpOpen = details.open));
    details.append(element('summary', {}, `${label(current)}: help`));
    const table = element('table');
    const head = element('tr');
    for (const h of ['', 'plain', 'Shift', 'Ctrl', 'Shift+Ctrl']) head.append(element('th', {}, h));
    table.append(head);
    for (const [gesture, actions] of rows) {
      const row = element('tr');
      row.append(element('td', {}, gesture), ...actions.map((a) => element('td', {}, a)));
      table.append(row);
    }
    details.append(table);
    // The touch bindings the module registers for every tool that
    // navigates.
    details.append(element('p', {}, 'Touch: one finger as the left button; two fingers pan, zoom and turn.'));
    help.replaceChildren(details);
  }

  let shownTool = '';
  viewer.on('frame', (camera) => {
    const p = camera.position.map((v) => v.toFixed(2)).join(', ');
    showStatus(`${label(nav.getTool())} · eye ${p} · ${camera.projection}`);
    if (nav.getTool() !== shownTool) {
      shownTool = nav.getTool();
      refresh();
    }
  });
  refresh();
  return { refresh, showStatus };
}
