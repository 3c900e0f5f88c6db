#!/usr/bin/env node
// The calculator under node: the same module as the page's, with standard input and
// output as plain streams (pipes, files, or a terminal read line by line) and the run's
// exit code as this process's own; its arguments are the program's (--help, --version).
// `node newton-calc.mjs < in.txt > out.txt`.
import { readFileSync, readSync, writeSync } from 'node:fs';
import { runModule } from './host/run_module.js';

const kFileTypeRegular = 4;
const kWaitWhenBusyMs = 5;
const pause = new Int32Array(new SharedArrayBuffer(4));

// Node's descriptors may be non-blocking (a terminal shared with a parent): such a call is
// tried again after a short pause instead of failing.
function retryBusy(call) {
  for (;;) {
    try {
      return call();
    } catch (error) {
      if (error.code !== 'EAGAIN') throw error;
      Atomics.wait(pause, 0, 0, kWaitWhenBusyMs);
    }
  }
}

const io = {
  // Plain streams, whatever they are: this runner has no terminal screen of its own.
  fileType: (fd) => (fd <= 2 ? kFileTypeRegular : null),
  inputAvailable: () => true,
  waitForInput: () => Promise.resolve(),
  write(fd, bytes) {
    let done = 0;
    while (done < bytes.length) {
      done += retryBusy(() => writeSync(fd, bytes, done, bytes.length - done));
    }
  },
  read(fd, max) {
    const buffer = new Uint8Array(max);
    try {
      const n = retryBusy(() => readSync(fd, buffer, 0, max, null));
      return buffer.subarray(0, n);
    } catch (error) {
      if (error.code === 'EOF') return new Uint8Array(0);
      throw error;
    }
  },
};

const moduleBytes = readFileSync(new URL('./newton-calc.wasm', import.meta.url));
const module = await WebAssembly.compile(moduleBytes);
const args = ['newton-calc', ...process.argv.slice(2)];
const result = await runModule({ module, io, mode: 'sync', args });
process.exitCode = result.exitCode;
