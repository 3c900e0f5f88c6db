// The streams of a module run on a terminal widget: standard input, output and error are
// the terminal (character devices), typed bytes wait in a queue until the module reads
// them, and the module's wait for input ends when bytes arrive or its time is up.
const kCharacterDevice = 2;

export class TerminalIo {
  // `write(bytes)` draws the module's output on the terminal.
  constructor(write) {
    this.write = (fd, bytes) => write(bytes);
    this.queue = [];
    this.wake = null;
  }

  push(bytes) {
    this.queue.push(...bytes);
    if (this.wake) this.wake();
  }

  clear() {
    this.queue = [];
  }

  fileType(fd) {
    return fd <= 2 ? kCharacterDevice : null;
  }

  inputAvailable(fd) {
    return fd === 0 && this.queue.length > 0;
  }

  read(fd, max) {
    if (fd !== 0 || this.queue.length === 0) return null;
    const chunk = Uint8Array.from(this.queue.slice(0, max));
    this.queue = this.queue.slice(chunk.length);
    return chunk;
  }

  waitForInput(timeoutMs) {
    return new Promise((resolve) => {
      const done = () => {
        if (timer !== null) clearTimeout(timer);
        this.wake = null;
        resolve();
      };
      const timer = timeoutMs === null ? null : setTimeout(done, timeoutMs);
      this.wake = done;
    });
  }
}
