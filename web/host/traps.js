// The engine's traps as the module's trap kinds (src/platform/web/trap_kinds.h), and the
// module offsets of a stack trace, innermost wasm frame first.

export const TrapKind = Object.freeze({
  callStackExhausted: 1,
  outOfBounds: 2,
  unreachable: 3,
  integerDivideByZero: 4,
  integerOverflow: 5,
  other: 6,
});

// V8 (Chromium, node) and SpiderMonkey (Firefox) word their traps differently.
const kTrapMessages = [
  [/call stack|too much recursion/i, TrapKind.callStackExhausted],
  [/out of bounds/i, TrapKind.outOfBounds],
  [/unreachable/i, TrapKind.unreachable],
  [/divide by zero|division by zero/i, TrapKind.integerDivideByZero],
  [/unrepresentable|integer overflow/i, TrapKind.integerOverflow],
];

// The kind of a trap, or null for an error that is no trap of the module. A stack
// pointer run below its region counts as the stack exhausted, whatever access then failed.
export function trapKindOf(error, stackPointerOutOfRegion) {
  const isEngineError =
    error instanceof WebAssembly.RuntimeError ||
    error instanceof RangeError ||
    error?.name === 'InternalError';
  if (!isEngineError) return null;
  if (stackPointerOutOfRegion) return TrapKind.callStackExhausted;
  for (const [pattern, kind] of kTrapMessages) {
    if (pattern.test(error.message)) return kind;
  }
  return error instanceof WebAssembly.RuntimeError ? TrapKind.other : null;
}

const kWasmFrame = /wasm-function\[\d+\]:0x([0-9a-fA-F]+)/;

// Module offsets of the wasm frames of a stack trace's text, innermost first.
export function moduleOffsets(stackText) {
  const offsets = [];
  for (const line of String(stackText ?? '').split('\n')) {
    const match = kWasmFrame.exec(line);
    if (match) offsets.push(Number.parseInt(match[1], 16));
  }
  return offsets;
}

// Deep traces: the report needs the frames out to the start-up code (V8 keeps 10 by
// default; SpiderMonkey has no such setting).
export function keepDeepStackTraces() {
  if ('stackTraceLimit' in Error) Error.stackTraceLimit = 400;
}
