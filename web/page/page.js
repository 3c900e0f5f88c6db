// The page: the terminal widget, the key handler, one run of the module after another, and
// the embedding API window.newtonCalc.
import { Terminal } from './xterm/xterm.mjs';
import { jspiAvailable, runModule } from './host/run_module.js';
import { TerminalIo } from './host/terminal_io.js';
import { encodeKey } from './key_encoding.js';

const kRows = 25;
const kColumns = 80;

const params = new URLSearchParams(location.search);
// ?wait=asyncify forces the fallback where JSPI is there too; ?module=NAME runs another
// module of this folder (the tests' fault probe).
const mode = params.get('wait') === 'asyncify' || !jspiAvailable() ? 'asyncify' : 'jspi';
const moduleName = /^[a-z][a-z-]*$/.test(params.get('module') ?? '')
  ? params.get('module')
  : 'newton-calc';
const moduleFile = mode === 'asyncify' ? `${moduleName}-asyncify.wasm` : `${moduleName}.wasm`;
// ?static-line shows the first prompt's text without the module: the baseline of the
// start-up figure (make bench).
const staticLine = params.has('static-line');
const compiled = staticLine ? null : WebAssembly.compileStreaming(fetch(moduleFile));

const terminal = new Terminal({
  rows: kRows,
  cols: kColumns,
  scrollback: 0,
  cursorBlink: false,
  fontFamily: 'DejaVu Sans Mono, Liberation Mono, monospace',
  fontSize: 16,
});
terminal.open(document.getElementById('terminal'));

const status = document.getElementById('status');
const runAgain = document.getElementById('run-again');
const screenReader = document.getElementById('screen-reader');

let running = false;
let lastExitCode = null;
// Each run has streams of its own: a run left behind by restart() neither draws nor gets keys.
let io = null;
const pushInput = (text) => io?.push(new TextEncoder().encode(text));

function describeEnd(result) {
  if (result.signal === 2) return `Прервано (Ctrl+C) / Interrupted: exit code ${result.exitCode}`;
  return `Программа завершилась / The program ended: exit code ${result.exitCode}`;
}

async function run() {
  running = true;
  lastExitCode = null;
  const current = new TerminalIo((bytes) => {
    if (io === current) terminal.write(bytes);
  });
  io = current;
  delete document.body.dataset.exitCode;
  terminal.reset();
  status.textContent = '';
  runAgain.hidden = true;
  terminal.focus();
  let result;
  try {
    result = await runModule({ module: await compiled, io: current, mode });
  } catch (error) {
    result = { exitCode: 255, signal: 0 };
    status.textContent = `${error}`;
  }
  if (io !== current) return; // restarted meanwhile
  running = false;
  // The terminal's output is drawn asynchronously: the end is told once it is on screen.
  terminal.write('', () => {
    if (io !== current) return;
    lastExitCode = result.exitCode;
    status.textContent = describeEnd(result);
    runAgain.hidden = false;
    document.body.dataset.exitCode = String(result.exitCode);
  });
}

terminal.attachCustomKeyEventHandler((ev) => {
  if (ev.type === 'keypress') return false;
  if (!running) {
    if (ev.type === 'keydown' && ev.key === 'Enter') {
      ev.preventDefault();
      run();
    }
    return false;
  }
  const report = encodeKey(ev);
  if (report === null) return true; // an input method's keys: xterm hands on their text
  ev.preventDefault();
  pushInput(report);
  return false;
});
// Pasted text and what input methods compose arrive as plain text.
terminal.onData((text) => {
  if (running) pushInput(text);
});

runAgain.addEventListener('click', () => run());
screenReader.addEventListener('change', () => {
  terminal.options.screenReaderMode = screenReader.checked;
});

window.newtonCalc = {
  screenText() {
    const buffer = terminal.buffer.active;
    const rows = [];
    for (let i = 0; i < kRows; ++i) {
      rows.push((buffer.getLine(buffer.viewportY + i)?.translateToString(true) ?? '').trimEnd());
    }
    return rows.join('\n');
  },
  exitCode: () => lastExitCode,
  restart() {
    run();
  },
  waitMode: mode,
};

if ('serviceWorker' in navigator && !params.has('no-offline')) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
if (staticLine) {
  terminal.write('     x  = ');
  terminal.focus();
} else {
  run();
}
