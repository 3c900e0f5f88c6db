// The page in headless Chromium and headless Firefox (Debian's chromium and firefox-esr,
// driven by puppeteer-core over CDP and WebDriver BiDi), served by a plain static server:
// real key events typed, the screen read back through window.newtonCalc. Screenshots go to
// build-web-artifacts/. A browser that is not installed is skipped, not failed.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serveFolder } from '../serve.mjs';
import { kChromiumLaunch, kExampleAnswers, kExampleRows, webBuild } from './support.mjs';

const kWaitMs = 15000;
const artifacts = process.env.WEB_ARTIFACTS ?? `${webBuild}-artifacts`;
mkdirSync(artifacts, { recursive: true });

const kBrowsers = [
  { name: 'chromium', launch: kChromiumLaunch },
  {
    name: 'firefox',
    launch: {
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    },
  },
];

let server;
let origin;
before(async () => {
  server = await serveFolder(webBuild, 0);
  origin = `http://127.0.0.1:${server.address().port}`;
});
after(() => server?.close());

for (const { name, launch } of kBrowsers) {
  const skip = !existsSync(launch.executablePath) && 'not installed';
  describe(name, { skip, timeout: 240000 }, () => {
    let browser;
    before(async () => {
      browser = await puppeteer.launch({
        headless: true,
        timeout: 60000,
        protocolTimeout: 30000,
        ...launch,
      });
    });
    after(() => browser?.close());

    // Opens the page and waits for the first prompt (or `prompt`).
    async function open(query = '', prompt = 'x  =') {
      const page = await browser.newPage();
      await page.setViewport({ width: 900, height: 1000 }); // the whole page in a screenshot
      await page.goto(`${origin}/${query}`, { timeout: kWaitMs });
      await waitForScreen(page, (text, p) => text.includes(p), prompt);
      return page;
    }
    const rows = (page) => page.evaluate(() => window.newtonCalc.screenText().split('\n'));
    // Waits until test(screen text, arg) holds in the page (the test is sent as its source).
    function waitForScreen(page, test, arg) {
      return page.waitForFunction(
        (source, value) =>
          new Function('text', 'p', `return (${source})(text, p)`)(
            window.newtonCalc?.screenText() ?? '',
            value,
          ),
        { timeout: kWaitMs, polling: 20 },
        test.toString(),
        arg,
      );
    }
    const waitForText = (page, text) => waitForScreen(page, (t, p) => t.includes(p), text);
    const waitForExit = (page) =>
      page
        .waitForFunction(
          () =>
            window.newtonCalc.exitCode() !== null && document.body.dataset.exitCode !== undefined,
          { timeout: kWaitMs, polling: 20 },
        )
        .then(() => page.evaluate(() => window.newtonCalc.exitCode()));
    // The terminal widget draws at the next animation frame, and Firefox's capture does not
    // wait for it: two frames pass first, so that the picture shows what the test has read.
    const shot = async (page, label) => {
      await page.evaluate(
        () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
      );
      await page.screenshot({ path: join(artifacts, `${name}-${label}.png`) });
    };
    // WebDriver's key values for the two Enter keys; puppeteer's BiDi keyboard sends the
    // keypad's for 'Enter'.
    const mainEnter = name === 'firefox' ? '\uE006' : 'Enter';
    const keypadEnter = name === 'firefox' ? '\uE007' : 'NumpadEnter';
    async function typeLine(page, text) {
      await page.keyboard.type(text);
      await page.keyboard.press(mainEnter);
    }
    async function typeExampleSession(page) {
      for (const answer of kExampleAnswers) await typeLine(page, answer);
      await waitForText(page, kExampleRows.at(-1));
    }
    async function withKey(page, modifier, key) {
      await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      await page.keyboard.up(modifier);
    }
    async function altKeypad(page, digits) {
      await page.keyboard.down('Alt');
      for (const d of digits) await page.keyboard.press(`Numpad${d}`);
      await page.keyboard.up('Alt');
    }

    it('runs the example session and shows the exit code', async () => {
      const page = await open();
      await typeExampleSession(page);
      assert.deepEqual((await rows(page)).slice(0, kExampleRows.length), kExampleRows);
      await shot(page, 'example');
      await page.keyboard.press(mainEnter);
      assert.equal(await waitForExit(page), 0);
      assert.match(await page.$eval('#status', (e) => e.textContent), /exit code 0/);
      await page.close();
    });

    it('edits with Backspace, Esc, Home, End, Left and Right', async () => {
      const page = await open();
      await page.keyboard.type('987');
      await page.keyboard.press('Escape');
      await page.keyboard.type('125');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Home');
      await page.keyboard.type('3');
      await page.keyboard.press('End');
      await page.keyboard.type('4');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.type('5');
      await waitForText(page, '     x  = 325');
      await shot(page, 'editing');
      await page.keyboard.press(mainEnter);
      await waitForText(page, ' aNach  =');
      await page.close();
    });

    it('ends a line with keypad Enter; Ctrl+J stays a typed byte', async () => {
      const page = await open();
      await page.keyboard.type('1');
      await withKey(page, 'Control', 'KeyJ');
      await page.keyboard.press(keypadEnter);
      await waitForText(page, ' aNach  =');
      assert.deepEqual((await rows(page)).slice(1, 4), ['     x  = 1', '', ' aNach  =']);
      await page.close();
    });

    it('composes Alt + keypad codes: 4 9, 2 5 6, 3 0 0', async () => {
      const page = await open();
      await altKeypad(page, '49');
      await altKeypad(page, '256');
      await altKeypad(page, '300');
      await waitForText(page, '     x  = 1,');
      await shot(page, 'alt-keypad');
      await page.close();
    });

    it('echoes Cyrillic and reports 106 on the row below it', async () => {
      const page = await open();
      await typeLine(page, 'дЖ');
      assert.equal(await waitForExit(page), 106);
      const screen = await rows(page);
      assert.equal(screen[1], '     x  = дЖ');
      assert.match(screen[2], /^Runtime error 106 at \$[0-9A-F]{8}$/);
      assert.equal(screen[3], `  $${screen[2].slice(-8)}`);
      assert.match(screen[4], /^ {2}\$[0-9A-F]{8}$/);
      await shot(page, 'error-106');
      await page.close();
    });

    it('reports 201 directly below the tenth row', async () => {
      const page = await open();
      for (const answer of ['1', '1', '0', '11']) await typeLine(page, answer);
      assert.equal(await waitForExit(page), 201);
      const screen = await rows(page);
      const head = screen.findIndex((row) => row.startsWith('Runtime error 201 at $'));
      assert.equal(head, 16); // the prompts, the root line, ten rows
      assert.equal(screen.slice(6, head).filter((row) => row.startsWith('a= ')).length, 10);
      await shot(page, 'error-201');
      await page.close();
    });

    it('ends at Ctrl+C and runs again without a reload', async () => {
      const page = await open();
      await page.keyboard.type('12');
      await withKey(page, 'Control', 'KeyC');
      assert.equal(await waitForExit(page), 130);
      assert.match(await page.$eval('#status', (e) => e.textContent), /Ctrl\+C/);
      await page.click('#run-again');
      await waitForText(page, 'x  =');
      assert.equal(await page.evaluate(() => window.newtonCalc.exitCode()), null);
      await typeLine(page, 'x');
      assert.equal(await waitForExit(page), 106);
      await page.keyboard.press(mainEnter); // Enter after the end runs again too
      await waitForScreen(page, (t) => t.startsWith('Введите') && !t.includes('Runtime'));
      // restart() in the middle of a run: the new run alone draws and takes keys.
      await page.keyboard.type('77');
      await page.evaluate(() => window.newtonCalc.restart());
      await waitForScreen(page, (t) => t.includes('x  =') && !t.includes('77'));
      await typeLine(page, '1e400');
      assert.equal(await waitForExit(page), 205);
      await page.close();
    });

    // Offline: the service worker's cache serves every file (CDP can take the network away;
    // WebDriver BiDi here cannot, so Firefox checks what the cache holds instead).
    it('works offline once loaded and is installable', async () => {
      const page = await open();
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        return (await fetch(link.href)).json();
      });
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.start_url, './');
      if (name === 'chromium') {
        await page.setOfflineMode(true);
        await page.reload({ timeout: kWaitMs });
        await waitForText(page, 'x  =');
        await typeLine(page, 'x');
        assert.equal(await waitForExit(page), 106);
      } else {
        const cached = await page.evaluate(async () => {
          const cache = await caches.open((await caches.keys())[0]);
          return Boolean(await cache.match('newton-calc.wasm'));
        });
        assert.ok(cached);
      }
      await page.close();
    });

    it('switches the screen reader mode on', async () => {
      const page = await open();
      await page.click('#screen-reader');
      await page.waitForSelector('.xterm-accessibility', { timeout: kWaitMs });
      await page.close();
    });

    const kFaults = [
      [1, 202, 'call stack exhausted'],
      [2, 202, 'stack below its region'],
      [3, 216, 'out of bounds'],
      [4, 216, 'unreachable'],
      [5, 200, 'integer divide by zero'],
      [6, 200, 'soft division by zero'],
      [7, 205, 'soft overflow'],
      [8, 207, 'soft invalid operation'],
    ];
    for (const [kind, number, what] of kFaults) {
      it(`reports ${what} as ${number} at the cursor`, async () => {
        const page = await open('?module=fault-probe', 'fault:');
        await typeLine(page, String(kind));
        assert.equal(await waitForExit(page), number);
        const screen = await rows(page);
        assert.equal(screen[0], `fault: ${kind}`);
        assert.match(screen[1], new RegExp(`^Runtime error ${number} at \\$[0-9A-F]{8}$`));
        const trace = screen.slice(3).filter((row) => /^ {2}\$[0-9A-F]{8}$/.test(row));
        assert.ok(trace.length >= 1 && trace.length <= 9, screen.join('\n'));
        if (kind <= 2) await shot(page, `fault-${kind}`);
        await page.close();
      });
    }

    it('waits for keys through the Asyncify module when forced to', async () => {
      const page = await open('?wait=asyncify');
      assert.equal(await page.evaluate(() => window.newtonCalc.waitMode), 'asyncify');
      await typeExampleSession(page);
      await altKeypad(page, '49');
      await page.keyboard.press(keypadEnter);
      assert.equal(await waitForExit(page), 0);
      await page.close();
      const probe = await open('?wait=asyncify&module=fault-probe', 'fault:');
      await typeLine(probe, '1');
      assert.equal(await waitForExit(probe), 202);
      await shot(probe, 'asyncify-fault');
      await probe.close();
    });
  });
}
