// The node runner against the Linux build: every whole-program pipe test's transcript and
// exit code byte for byte (the report's addresses aside), and the runner's own contract.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
  linuxProgram,
  nodeRunner,
  runThroughPipes,
  transcriptInputs,
  withoutAddresses,
} from './support.mjs';

describe('node runner transcripts match the Linux build', () => {
  for (const { escaped, bytes } of transcriptInputs()) {
    it(`input ${escaped}`, async () => {
      const [linux, web] = await Promise.all([
        runThroughPipes(linuxProgram, [], bytes),
        runThroughPipes(process.execPath, [nodeRunner], bytes),
      ]);
      assert.equal(web.exitCode, linux.exitCode);
      assert.equal(withoutAddresses(web.output), withoutAddresses(linux.output));
    });
  }
});

describe('node runner command lines match the Linux build', () => {
  for (const args of [['--version'], ['--help'], ['--bogus'], ['1', '2']]) {
    it(args.join(' '), async () => {
      const input = Buffer.from('1\n');
      const [linux, web] = await Promise.all([
        runThroughPipes(linuxProgram, args, input),
        runThroughPipes(process.execPath, [nodeRunner, ...args], input),
      ]);
      assert.equal(web.exitCode, linux.exitCode);
      assert.equal(withoutAddresses(web.output), withoutAddresses(linux.output));
    });
  }
});

describe('node runner reports', () => {
  // Report lines: "Runtime error N at $L", "  $L", the trace, then an empty line.
  const cases = [
    { input: 'abc\n', number: 106, traceLines: 1 },
    { input: '1\n1\n0\n11\n\n', number: 201, traceLines: 1 },
    { input: '1e400\n', number: 205, traceLines: 1 },
  ];
  for (const { input, number, traceLines } of cases) {
    it(`${JSON.stringify(input)} ends with ${number} and its trace`, async () => {
      const run = await runThroughPipes(process.execPath, [nodeRunner], Buffer.from(input));
      assert.equal(run.exitCode, number);
      const text = run.output.toString('latin1');
      const report = text.slice(text.indexOf('Runtime error'));
      const lines = report.split('\r\n');
      const [, location] = /^Runtime error \d+ at \$([0-9A-F]{8})$/.exec(lines[0]);
      assert.equal(lines[1], `  $${location}`);
      for (let i = 0; i < traceLines; ++i) assert.match(lines[2 + i], /^ {2}\$[0-9A-F]{8}$/);
      assert.deepEqual(lines.slice(2 + traceLines), ['', '']);
    });
  }
});
