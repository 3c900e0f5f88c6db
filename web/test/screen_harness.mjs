// The module on a terminal without a browser: its output drawn by @xterm/headless at the
// page's size, its keys the page's key reports of scripted key events, its waits for keys
// through the Asyncify module (node has no JSPI).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import xtermHeadless from '@xterm/headless';
import { runModule } from '../host/run_module.js';
import { TerminalIo } from '../host/terminal_io.js';
import { encodeKey } from '../page/key_encoding.js';
import { webBuild } from './support.mjs';

const { Terminal } = xtermHeadless;
const kRows = 25;
const kColumns = 80;
const kWaitLimitMs = 5000;

export async function startScreenRun(moduleName = 'newton-calc') {
  const bytes = readFileSync(join(webBuild, `${moduleName}-asyncify.wasm`));
  const module = await WebAssembly.compile(bytes);
  const terminal = new Terminal({
    rows: kRows,
    cols: kColumns,
    scrollback: 0,
    allowProposedApi: true,
  });
  const io = new TerminalIo((data) => terminal.write(data));
  let ended = null;
  const result = runModule({ module, io, mode: 'asyncify' }).then((r) => (ended = r));

  const flushed = () => new Promise((resolve) => terminal.write('', resolve));
  const run = {
    result,
    ended: () => ended,
    // The window's rows as text, blanks at their ends removed.
    async screen() {
      await flushed();
      const buffer = terminal.buffer.active;
      const rows = [];
      for (let i = 0; i < kRows; ++i)
        rows.push(buffer.getLine(i).translateToString(true).trimEnd());
      return rows;
    },
    async cursor() {
      await flushed();
      return {
        row: terminal.buffer.active.cursorY + 1,
        column: terminal.buffer.active.cursorX + 1,
      };
    },
    press(events) {
      for (const ev of events) {
        const report = encodeKey(ev);
        if (report !== null) io.push(new TextEncoder().encode(report));
      }
    },
    // Waits (bounded) until `test` holds for the screen's rows.
    async waitForScreen(test, what) {
      const deadline = Date.now() + kWaitLimitMs;
      for (;;) {
        const rows = await run.screen();
        if (test(rows)) return rows;
        if (Date.now() > deadline)
          throw new Error(`screen never showed ${what}:\n${rows.join('\n')}`);
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
    },
    async waitForCursor(row, column) {
      const deadline = Date.now() + kWaitLimitMs;
      for (;;) {
        const at = await run.cursor();
        if (at.row === row && at.column === column) return;
        if (Date.now() > deadline) throw new Error(`the cursor stayed at ${JSON.stringify(at)}`);
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
    },
    async waitForEnd() {
      let timer;
      const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error('the run did not end')), kWaitLimitMs);
      });
      try {
        return await Promise.race([result, timeout]);
      } finally {
        clearTimeout(timer);
      }
    },
  };
  return run;
}
