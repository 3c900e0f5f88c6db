// The page's key reports and the host's reading of engine errors, case by case.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { encodeKey } from '../page/key_encoding.js';
import { moduleOffsets, TrapKind, trapKindOf } from '../host/traps.js';

const kNumpad = 3;
const key = (type, k, code, extra = {}) => ({ type, key: k, code, location: 0, ...extra });

describe('key reports', () => {
  const cases = [
    [key('keydown', 'a', 'KeyA'), '\x1b[97u'],
    [key('keydown', 'A', 'KeyA', { shiftKey: true }), '\x1b[97;2;65u'],
    [key('keyup', 'a', 'KeyA'), '\x1b[97;1:3u'],
    [key('keydown', 'a', 'KeyA', { repeat: true }), '\x1b[97;1:2u'],
    [key('keydown', 'д', 'KeyL'), '\x1b[1076u'],
    [key('keydown', 'Д', 'KeyL', { shiftKey: true }), '\x1b[1076;2;1044u'],
    [key('keydown', 'c', 'KeyC', { ctrlKey: true }), '\x1b[99;5u'],
    [key('keydown', 'Enter', 'Enter'), '\x1b[13u'],
    [key('keydown', 'Enter', 'NumpadEnter', { location: kNumpad }), '\x1b[57414u'],
    [key('keydown', 'Escape', 'Escape'), '\x1b[27u'],
    [key('keydown', 'Backspace', 'Backspace'), '\x1b[127u'],
    [key('keydown', 'ArrowLeft', 'ArrowLeft'), '\x1b[D'],
    [key('keyup', 'ArrowLeft', 'ArrowLeft'), '\x1b[1;1:3D'],
    [key('keydown', 'Home', 'Home', { ctrlKey: true }), '\x1b[1;5H'],
    [key('keydown', 'End', 'End'), '\x1b[F'],
    [key('keydown', 'Delete', 'Delete'), '\x1b[3~'],
    [key('keyup', 'PageDown', 'PageDown'), '\x1b[6;1:3~'],
    [key('keydown', 'F1', 'F1'), '\x1b[P'],
    [key('keydown', 'F5', 'F5', { shiftKey: true }), '\x1b[15;2~'],
    // The keypad by position: digits with Num Lock on, editing keys with it off.
    [key('keydown', '4', 'Numpad4', { location: kNumpad, altKey: true }), '\x1b[57403;3u'],
    [key('keydown', '7', 'Numpad7', { location: kNumpad }), '\x1b[57406;1;55u'],
    [key('keydown', 'ArrowLeft', 'Numpad4', { location: kNumpad }), '\x1b[57417u'],
    [key('keydown', '/', 'NumpadDivide', { location: kNumpad }), '\x1b[57410;1;47u'],
    // Modifier keys on their own, left and right apart.
    [key('keydown', 'Alt', 'AltLeft', { location: 1, altKey: true }), '\x1b[57443;3u'],
    [key('keyup', 'Alt', 'AltLeft', { location: 1 }), '\x1b[57443;1:3u'],
    [key('keydown', 'Control', 'ControlRight', { location: 2, ctrlKey: true }), '\x1b[57448;5u'],
    // What an input method composes arrives as text instead.
    [key('keydown', 'Process', 'KeyA'), null],
    [key('keydown', 'a', 'KeyA', { isComposing: true }), null],
    [key('keydown', 'Dead', 'Quote'), null],
  ];
  for (const [event, report] of cases) {
    it(`${event.type} ${event.key} (${event.code}) → ${JSON.stringify(report)}`, () => {
      assert.equal(encodeKey(event), report);
    });
  }
});

describe('engine errors', () => {
  const runtime = (message) => new WebAssembly.RuntimeError(message);
  const internal = (message) => Object.assign(new Error(message), { name: 'InternalError' });
  const cases = [
    // V8 (Chromium, node), then SpiderMonkey (Firefox).
    [new RangeError('Maximum call stack size exceeded'), false, TrapKind.callStackExhausted],
    [runtime('memory access out of bounds'), false, TrapKind.outOfBounds],
    [runtime('memory access out of bounds'), true, TrapKind.callStackExhausted],
    [runtime('unreachable'), false, TrapKind.unreachable],
    [runtime('divide by zero'), false, TrapKind.integerDivideByZero],
    [runtime('divide result unrepresentable'), false, TrapKind.integerOverflow],
    [runtime('float unrepresentable in integer range'), false, TrapKind.integerOverflow],
    [runtime('null function or function signature mismatch'), false, TrapKind.other],
    [internal('too much recursion'), false, TrapKind.callStackExhausted],
    [runtime('index out of bounds'), false, TrapKind.outOfBounds],
    [runtime('unreachable executed'), false, TrapKind.unreachable],
    [runtime('integer divide by zero'), false, TrapKind.integerDivideByZero],
    [runtime('integer overflow'), false, TrapKind.integerOverflow],
    // Errors of the host's own are no traps.
    [new TypeError('x is undefined'), false, null],
    [new RangeError('Invalid array length'), false, null],
  ];
  for (const [error, stackOut, kind] of cases) {
    it(`${error.name}: ${error.message}${stackOut ? ', stack pointer out' : ''} → ${kind}`, () => {
      assert.equal(trapKindOf(error, stackOut), kind);
    });
  }

  it('takes the module offsets of both engines’ traces, innermost first', () => {
    const v8 = [
      'RuntimeError: unreachable',
      '    at Fault (wasm://wasm/00065d7e:wasm-function[13]:0x4ee)',
      '    at Dialogue (wasm://wasm/00065d7e:wasm-function[14]:0x47e)',
      '    at start (file:///build-web/host/run_module.js:105:13)',
    ].join('\n');
    const firefox = [
      'Fault@http://127.0.0.1/fault-probe.wasm:wasm-function[13]:0x4ee',
      'Dialogue@http://127.0.0.1/fault-probe.wasm:wasm-function[14]:0x47e',
      'start@http://127.0.0.1/host/run_module.js:105:13',
    ].join('\n');
    assert.deepEqual(moduleOffsets(v8), [0x4ee, 0x47e]);
    assert.deepEqual(moduleOffsets(firefox), [0x4ee, 0x47e]);
  });
});
