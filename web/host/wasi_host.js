// The WASI calls the module makes (preview 1, the few it uses), over byte streams the
// embedder gives: the page's terminal widget or the node runner's standard streams.
//
// io = {
//   fileType(fd): 2 for a character device, 6 for a pipe, 4 for a file,
//   write(fd, bytes): writes all bytes (a Uint8Array copy),
//   read(fd, max): a Uint8Array, empty at the end of the input, or null when nothing is
//     there yet (only where input is waited for with poll_oneoff),
//   inputAvailable(fd): whether a read would give bytes now,
//   waitForInput(timeoutMs): a Promise that settles when input arrives or the time is up
//     (timeoutMs null: no limit),
// }
// A call that must wait returns a Promise (see run_module.js for how the module waits).

export const Errno = Object.freeze({ success: 0, again: 6, badf: 8, inval: 28, spipe: 70 });

// Thrown by proc_exit and proc_raise: the run is over.
export class RunEnded extends Error {
  constructor(exitCode, signal = 0) {
    super(signal ? `ended by signal ${signal}` : `exit ${exitCode}`);
    this.exitCode = exitCode;
    this.signal = signal;
  }
}

const kSubscriptionSize = 48;
const kEventSize = 32;
const kEventClock = 0;
const kEventFdRead = 1;

// `args`: the command line the module sees, its program name first.
export function createWasiImports(instanceRef, io, args = ['newton-calc']) {
  const encodedArgs = args.map((arg) => new TextEncoder().encode(`${arg}\0`));
  const view = () => new DataView(instanceRef.memory.buffer);
  const bytes = () => new Uint8Array(instanceRef.memory.buffer);

  function vectors(pointer, count) {
    const dv = view();
    const list = [];
    for (let i = 0; i < count; ++i) {
      list.push([dv.getUint32(pointer + 8 * i, true), dv.getUint32(pointer + 8 * i + 4, true)]);
    }
    return list;
  }

  function readSubscriptions(pointer, count) {
    const dv = view();
    const subscriptions = [];
    for (let i = 0; i < count; ++i) {
      const base = pointer + kSubscriptionSize * i;
      const tag = dv.getUint8(base + 8);
      subscriptions.push({
        userData: dv.getBigUint64(base, true),
        tag,
        fd: dv.getUint32(base + 16, true),
        timeoutMs: tag === kEventClock ? Number(dv.getBigUint64(base + 24, true) / 1000000n) : 0,
      });
    }
    return subscriptions;
  }

  function writeEvents(pointer, countPointer, events) {
    const dv = view();
    events.forEach((event, i) => {
      const base = pointer + kEventSize * i;
      for (let b = 0; b < kEventSize; ++b) dv.setUint8(base + b, 0);
      dv.setBigUint64(base, event.userData, true);
      dv.setUint8(base + 10, event.tag);
      dv.setBigUint64(base + 16, BigInt(event.available ?? 0), true);
    });
    dv.setUint32(countPointer, events.length, true);
    return Errno.success;
  }

  // The events that are there now; empty when the poll must wait.
  function readyEvents(subscriptions, timedOut) {
    const events = [];
    for (const s of subscriptions) {
      if (s.tag === kEventFdRead && io.inputAvailable(s.fd)) {
        events.push({ userData: s.userData, tag: kEventFdRead, available: 1 });
      } else if (s.tag === kEventClock && (timedOut || s.timeoutMs === 0)) {
        events.push({ userData: s.userData, tag: kEventClock });
      }
    }
    return events;
  }

  const calls = {
    args_sizes_get(countPointer, sizePointer) {
      const dv = view();
      dv.setUint32(countPointer, encodedArgs.length, true);
      dv.setUint32(
        sizePointer,
        encodedArgs.reduce((n, arg) => n + arg.length, 0),
        true,
      );
      return Errno.success;
    },
    args_get(pointersPointer, bufferPointer) {
      const dv = view();
      let at = bufferPointer;
      encodedArgs.forEach((arg, i) => {
        dv.setUint32(pointersPointer + 4 * i, at, true);
        bytes().set(arg, at);
        at += arg.length;
      });
      return Errno.success;
    },
    fd_write(fd, iovs, count, writtenPointer) {
      let total = 0;
      for (const [base, size] of vectors(iovs, count)) {
        io.write(fd, bytes().slice(base, base + size));
        total += size;
      }
      view().setUint32(writtenPointer, total, true);
      return Errno.success;
    },
    fd_read(fd, iovs, count, readPointer) {
      let total = 0;
      for (const [base, size] of vectors(iovs, count)) {
        const chunk = io.read(fd, size);
        if (chunk === null) {
          if (total === 0) return Errno.again;
          break;
        }
        bytes().set(chunk, base);
        total += chunk.length;
        if (chunk.length < size) break;
      }
      view().setUint32(readPointer, total, true);
      return Errno.success;
    },
    fd_fdstat_get(fd, statPointer) {
      const type = io.fileType(fd);
      if (type === null) return Errno.badf;
      const dv = view();
      for (let b = 0; b < 24; ++b) dv.setUint8(statPointer + b, 0);
      dv.setUint8(statPointer, type);
      return Errno.success;
    },
    poll_oneoff(inPointer, outPointer, count, countPointer) {
      const subscriptions = readSubscriptions(inPointer, count);
      const now = readyEvents(subscriptions, false);
      if (now.length > 0) return writeEvents(outPointer, countPointer, now);
      const clocks = subscriptions.filter((s) => s.tag === kEventClock);
      const timeout = clocks.length > 0 ? Math.min(...clocks.map((s) => s.timeoutMs)) : null;
      // Waits; the module then calls again (Asyncify) or gets this value (JSPI).
      return io.waitForInput(timeout).then(() => {
        const later = readyEvents(subscriptions, true);
        return writeEvents(outPointer, countPointer, later);
      });
    },
    clock_time_get(id, precision, timePointer) {
      const ms = id === 0 ? Date.now() : performance.now();
      view().setBigUint64(timePointer, BigInt(Math.round(ms * 1e6)), true);
      return Errno.success;
    },
    proc_exit(code) {
      throw new RunEnded(code);
    },
    proc_raise(signal) {
      throw new RunEnded(128 + signal, signal);
    },
    fd_close() {
      return Errno.success;
    },
    fd_seek() {
      return Errno.spipe;
    },
  };
  return calls;
}
