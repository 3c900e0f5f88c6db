#!/usr/bin/env node
// The web build's figures: the module's size, the time from navigation to the first
// prompt in headless Chromium against the same terminal widget showing a static line, the
// node runner's example session against `node -e ''`, and the processor time the page
// uses while it waits for a key.   node web/bench/web_bench.mjs [WEB_BUILD]
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serveFolder } from '../serve.mjs';
import { kChromiumLaunch } from '../test/support.mjs';

const webBuild = process.argv[2] ?? 'build-web';
const kRuns = 9;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

// Module sizes.
for (const name of ['newton-calc.wasm', 'newton-calc-asyncify.wasm']) {
  const bytes = readFileSync(join(webBuild, name));
  console.log(
    `${name}: ${kib(bytes.length)}, gzipped ${kib(gzipSync(bytes, { level: 9 }).length)}`,
  );
}

// The node runner's example session against node starting and doing nothing.
function timeRun(args, input) {
  const start = process.hrtime.bigint();
  const run = spawnSync(process.execPath, args, { input });
  if (run.status !== 0) throw new Error(`${args.join(' ')} exited with ${run.status}`);
  return Number(process.hrtime.bigint() - start) / 1e6;
}
const session = Buffer.from('1\n1\n0.5\n3\n\n');
const runner = median(
  Array.from({ length: kRuns }, () => timeRun([join(webBuild, 'newton-calc.mjs')], session)),
);
const bare = median(Array.from({ length: kRuns }, () => timeRun(['-e', ''], session)));
console.log(
  `node runner, example session: ${runner.toFixed(1)} ms; node -e '': ${bare.toFixed(1)} ms; ` +
    `ratio ${(runner / bare).toFixed(2)}`,
);

// Navigation to the first prompt: each page loaded afresh in a new browser context; the
// baseline is the same page with the prompt's text written into the widget at once.
const server = await serveFolder(webBuild, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({ headless: true, ...kChromiumLaunch });
async function firstPromptMs(path) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${origin}/${path}`);
  await page.waitForFunction(() => window.newtonCalc?.screenText().includes('x  ='), {
    polling: 'raf',
    timeout: 15000,
  });
  const ms = await page.evaluate(() => performance.now());
  const idle = await idleProcessorMs(page);
  await context.close();
  return { ms, idle };
}
// Processor time of the page's main thread over one second of waiting for a key.
async function idleProcessorMs(page) {
  const before = await page.metrics();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const after = await page.metrics();
  return (after.TaskDuration - before.TaskDuration) * 1000;
}
const calculator = [];
const staticLine = [];
const idle = [];
const staticIdle = [];
for (let i = 0; i < kRuns; ++i) {
  const run = await firstPromptMs('?no-offline');
  calculator.push(run.ms);
  idle.push(run.idle);
  const baseline = await firstPromptMs('?no-offline&static-line');
  staticLine.push(baseline.ms);
  staticIdle.push(baseline.idle);
}
await browser.close();
server.close();
const [c, s] = [median(calculator), median(staticLine)];
console.log(
  `navigation to first prompt (Chromium): ${c.toFixed(1)} ms; static line in the same ` +
    `widget: ${s.toFixed(1)} ms; ratio ${(c / s).toFixed(2)}`,
);
console.log(
  `main thread while waiting for a key: ${median(idle).toFixed(2)} ms per second; ` +
    `the static page meanwhile: ${median(staticIdle).toFixed(2)} ms per second`,
);
