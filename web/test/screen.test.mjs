// The module's console on a terminal (@xterm/headless), typed with the page's key reports.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { altKeypad, ctrl, keypadEnter, typed } from './keys.mjs';
import { startScreenRun } from './screen_harness.mjs';
import { kExampleRows } from './support.mjs';

const showsLine = (text) => (rows) => rows.includes(text);
const lastRowWith = (rows, prefix) => rows.findLastIndex((row) => row.startsWith(prefix));

describe('screen', () => {
  it('runs the example session and ends with exit code 0', async () => {
    const run = await startScreenRun();
    await run.waitForScreen(showsLine('     x  ='), 'the first prompt');
    run.press(typed('1{Enter}1{Enter}0.5{Enter}3{Enter}'));
    const rows = await run.waitForScreen(showsLine(kExampleRows.at(-1)), 'the closing prompt');
    assert.deepEqual(rows.slice(0, kExampleRows.length), kExampleRows);
    run.press(typed('{Enter}'));
    assert.equal((await run.waitForEnd()).exitCode, 0);
  });

  // Each row: keys typed at the x prompt, then what the prompt's row shows.
  const editing = [
    // Typing over the text: the edit position moves, the length grows only past the end.
    { keys: typed('12{ArrowLeft}3'), row: '     x  = 13' },
    { keys: typed('12{Home}9{End}4'), row: '     x  = 924' },
    { keys: typed('123{Backspace}{Backspace}5'), row: '     x  = 15' },
    { keys: typed('12{ArrowLeft}{ArrowLeft}{ArrowRight}7'), row: '     x  = 17' },
    { keys: typed('987{Escape}6'), row: '     x  = 6' },
    { keys: typed('д'), row: '     x  = д' },
    { keys: typed('ЖЁ'), row: '     x  = ЖЁ' },
    { keys: altKeypad('49'), row: '     x  = 1' },
    { keys: [...altKeypad('256'), ...typed('2')], row: '     x  = 2' },
    { keys: altKeypad('300'), row: '     x  = ,' },
    // Every byte shows as its code page 866 glyph, control bytes included.
    { keys: ctrl('a'), row: '     x  = ☺' },
    { keys: [...altKeypad('176'), ...altKeypad('21'), ...altKeypad('252')], row: '     x  = ░§№' },
  ];
  for (const { keys, row } of editing) {
    it(`shows "${row}"`, async () => {
      const run = await startScreenRun();
      await run.waitForScreen(showsLine('     x  ='), 'the first prompt');
      run.press(keys);
      await run.waitForScreen(showsLine(row), row);
      run.press(ctrl('c'));
      assert.equal((await run.waitForEnd()).signal, 2);
    });
  }

  it('ends a line with keypad Enter, not with Ctrl+J', async () => {
    const run = await startScreenRun();
    await run.waitForScreen(showsLine('     x  ='), 'the first prompt');
    // Ctrl+J is a typed byte 10: its echo moves the cursor down a row, the line stays open.
    run.press([...typed('1'), ...ctrl('j')]);
    await run.waitForCursor(3, 12);
    run.press(keypadEnter());
    const rows = await run.waitForScreen(showsLine(' aNach  ='), 'the second prompt');
    assert.deepEqual(rows.slice(1, 4), ['     x  = 1', '', ' aNach  =']);
    run.press(ctrl('c'));
    await run.waitForEnd();
  });

  // Reports: where they begin and what they hold.
  const reports = [
    { keys: typed('abc{Enter}'), number: 106, after: '     x  = abc' },
    { keys: typed('1{Enter}32768{Enter}'), number: 201, after: ' aNach  = 32768' },
    {
      keys: typed('1{Enter}1{Enter}0{Enter}11{Enter}'),
      number: 201,
      after: 'a= 1.00000000000000E+000',
    },
    { keys: typed('1e400{Enter}'), number: 205, after: '     x  = 1e400' },
  ];
  for (const { keys, number, after } of reports) {
    it(`reports ${number} on the row below "${after}"`, async () => {
      const run = await startScreenRun();
      await run.waitForScreen(showsLine('     x  ='), 'the first prompt');
      run.press(keys);
      const result = await run.waitForEnd();
      assert.equal(result.exitCode, number);
      const rows = await run.screen();
      const head = rows.findIndex((row) => row.startsWith('Runtime error'));
      assert.ok(head > 0, rows.join('\n'));
      assert.equal(lastRowWith(rows.slice(0, head), after.slice(0, 10)), head - 1);
      assert.match(rows[head], new RegExp(`^Runtime error ${number} at \\$[0-9A-F]{8}$`));
      assert.equal(rows[head + 1], `  $${rows[head].slice(-8)}`);
      assert.match(rows[head + 2], /^ {2}\$[0-9A-F]{8}$/);
    });
  }

  it('ends at Ctrl+C with the interrupt', async () => {
    const run = await startScreenRun();
    await run.waitForScreen(showsLine('     x  ='), 'the first prompt');
    run.press([...typed('12'), ...ctrl('c')]);
    const result = await run.waitForEnd();
    assert.deepEqual([result.exitCode, result.signal], [130, 2]);
  });
});

describe('fault kinds on the screen', () => {
  const kinds = [
    { kind: 1, number: 202 },
    { kind: 2, number: 202 },
    { kind: 3, number: 216 },
    { kind: 4, number: 216 },
    { kind: 5, number: 200 },
    { kind: 6, number: 200 },
    { kind: 7, number: 205 },
    { kind: 8, number: 207 },
  ];
  for (const { kind, number } of kinds) {
    it(`probe ${kind} ends with ${number}, the report below the prompt`, async () => {
      const run = await startScreenRun('fault-probe');
      await run.waitForScreen(showsLine('fault:'), 'the prompt');
      run.press(typed(`${kind}{Enter}`));
      assert.equal((await run.waitForEnd()).exitCode, number);
      const rows = await run.screen();
      assert.equal(rows[0], `fault: ${kind}`);
      assert.match(rows[1], new RegExp(`^Runtime error ${number} at \\$[0-9A-F]{8}$`));
      // The trace on a character device: at most 9 lines after the location's own.
      const trace = rows.slice(3).filter((row) => /^ {2}\$[0-9A-F]{8}$/.test(row));
      assert.ok(trace.length >= 1 && trace.length <= 9, rows.join('\n'));
    });
  }
});
