// One run of the calculator's module: instantiates it over the embedder's streams, runs it
// to its end and tells how it ended. The module blocks in poll_oneoff while it waits for
// keys; that wait suspends the module without using the processor:
//   'jspi'     JavaScript Promise Integration: the engine suspends the module's stack;
//   'asyncify' for engines without it: the module built with binaryen's Asyncify pass
//              unwinds its stack into memory and is rewound when the keys are there;
//   'sync'     the module never waits in poll_oneoff (the node runner's pipes and files).
// Engine traps are run-time errors as on the other platforms: the trap's stack trace goes
// to the module, which writes the report (src/platform/web/fault_handler.cpp).
import { createWasiImports, RunEnded } from './wasi_host.js';
import { keepDeepStackTraces, moduleOffsets, trapKindOf } from './traps.js';

// The module's captured stack (platform::web::CapturedStack): offsets, then their count.
const kCapturedFrames = 320;
// Memory for Asyncify's saved stack, placed at the module's heap (the program allocates
// nothing): the two-word header, then the saved frames.
const kAsyncifyDataSize = 65536;
const kAsyncifyUnwinding = 1;
const kAsyncifyRewinding = 2;

export function jspiAvailable() {
  return (
    typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function'
  );
}

function writeCapture(exports, memory, offsets) {
  const base = exports.newton_captured_stack();
  const count = Math.min(offsets.length, kCapturedFrames);
  const words = new Uint32Array(memory.buffer, base, kCapturedFrames + 1);
  for (let i = 0; i < count; ++i) words[i] = offsets[i];
  words[kCapturedFrames] = count;
  return count;
}

// `args` is the command line (the program name alone by default). Resolves to
// { exitCode, signal, trap } once the run has ended: trap is the trap kind the
// run ended with (null for an exit of the program's own).
export async function runModule({ module, io, mode, args }) {
  keepDeepStackTraces();
  const ref = { memory: null };
  const wasi = createWasiImports(ref, io, args);
  let catchTraps = false;
  let exports = null;
  let pending = null;
  let resumeValue = 0;
  let asyncifyData = 0;

  const host = {
    capture_stack(pointer, capacity) {
      const offsets = moduleOffsets(new Error().stack);
      const count = Math.min(offsets.length, capacity);
      new Uint32Array(ref.memory.buffer, pointer, count).set(offsets.slice(0, count));
      return count;
    },
    catch_traps(on) {
      catchTraps = on !== 0;
    },
  };
  const wasiImports = { ...wasi };
  if (mode === 'jspi') {
    wasiImports.poll_oneoff = new WebAssembly.Suspending(wasi.poll_oneoff);
  } else if (mode === 'asyncify') {
    wasiImports.poll_oneoff = (...args) => {
      if (exports.asyncify_get_state() === kAsyncifyRewinding) {
        exports.asyncify_stop_rewind();
        return resumeValue;
      }
      const result = wasi.poll_oneoff(...args);
      if (!(result instanceof Promise)) return result;
      pending = result;
      const header = new Uint32Array(ref.memory.buffer, asyncifyData, 2);
      header[0] = asyncifyData + 8;
      header[1] = asyncifyData + kAsyncifyDataSize;
      exports.asyncify_start_unwind(asyncifyData);
      return 0;
    };
  } else {
    wasiImports.poll_oneoff = (...args) => {
      const result = wasi.poll_oneoff(...args);
      if (result instanceof Promise) throw new Error('this host cannot wait for input');
      return result;
    };
  }

  const instance = await WebAssembly.instantiate(module, {
    wasi_snapshot_preview1: wasiImports,
    newton_host: host,
  });
  exports = instance.exports;
  ref.memory = exports.memory;
  const stackTop = exports.__stack_pointer.value;

  if (mode === 'asyncify') {
    const heap = (exports.__heap_base.value + 15) & ~15;
    const needed = heap + kAsyncifyDataSize - ref.memory.buffer.byteLength;
    if (needed > 0) ref.memory.grow(Math.ceil(needed / 65536));
    asyncifyData = heap;
  }

  async function start() {
    if (mode === 'jspi') {
      await WebAssembly.promising(exports._start)();
      return;
    }
    exports._start();
    while (mode === 'asyncify' && exports.asyncify_get_state() === kAsyncifyUnwinding) {
      exports.asyncify_stop_unwind();
      resumeValue = await pending;
      exports.asyncify_start_rewind(asyncifyData);
      exports._start();
    }
  }

  const ended = (end, trap = null) => ({ exitCode: end.exitCode, signal: end.signal, trap });
  try {
    await start();
    return { exitCode: 0, signal: 0, trap: null };
  } catch (error) {
    if (error instanceof RunEnded) return ended(error);
    const stackPointer = exports.__stack_pointer.value;
    const kind = catchTraps ? trapKindOf(error, stackPointer < 0 || stackPointer > stackTop) : null;
    if (kind === null) throw error;
    writeCapture(exports, ref.memory, moduleOffsets(error.stack));
    exports.__stack_pointer.value = stackTop;
    if (mode === 'asyncify' && exports.asyncify_get_state() !== 0) exports.asyncify_stop_unwind();
    try {
      exports.newton_processor_fault(kind);
    } catch (end) {
      if (end instanceof RunEnded) return ended(end, kind);
      throw end;
    }
    return { exitCode: 0, signal: 0, trap: kind };
  }
}
