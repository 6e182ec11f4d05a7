// The game in a real browser: Debian's Chromium, headless, drawing WebGL with SwiftShader,
// touched through the DevTools protocol as a phone's screen would be. Each test opens the
// built page afresh; the game's trace is read back from the page's in-memory file system.
//
// The browser keeps Chrome's real sound policy (no sound before a person's gesture), so the
// "tap to start" card is what every test meets first. Figures (download sizes, time to the
// menu, frame times) are printed and written to build/web/results/figures.json.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import * as web from './lib.mjs';

const TRACE = '/trace.jsonl';
const figures = {};
let server;
let browser;

before(async () => {
  server = await web.servePage();
  browser = await web.launch();
  for (const f of ['longwayhome.wasm', 'longwayhome.data', 'longwayhome.js']) {
    const bytes = fs.statSync(path.join(web.buildDir, f)).size;
    figures[f] = { bytes, packed: fs.statSync(path.join(web.buildDir, f + '.gz')).size };
  }
  const streamed = JSON.parse(fs.readFileSync(path.join(web.buildDir, 'stream.json'), 'utf8')).files;
  figures.stream = { files: streamed.length, bytes: streamed.reduce((n, f) => n + f.bytes, 0) };
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  const dir = web.resultsDir;
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log('figures: ' + JSON.stringify(figures));
});

const desktop = { width: 1280, height: 720 };

async function open(args, viewport = desktop) {
  return web.openGame(browser, server.url, { args: ['--trace', TRACE, ...args], viewport });
}

function brightShare(px, x0, y0, x1, y1) {
  let bright = 0;
  let n = 0;
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) {
      const p = px.at(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 190) ++bright;
      ++n;
    }
  }
  return n ? bright / n : 0;
}

describe('the page', () => {
  test('loads, waits for a tap before sound, and shows the main menu', async () => {
    const page = await open([]);
    try {
      await web.waitForLog(page, /^page: waiting for a tap/, { what: 'the "tap to start" card' });
      assert.ok(!page.logs.some((l) => l.startsWith('page: the game started')),
                'the game started before the tap, when the browser would keep it silent');
      await web.startWithTap(page);
      const timings = await page.evaluate(() => window.gameTimings);
      figures.seconds_to_tap_card = +(timings.ready / 1000).toFixed(2);
      figures.seconds_from_tap_to_first_frame = +((timings.running - timings.start) / 1000).toFixed(2);

      const begin = await web.menuShown(page);
      const px = await web.canvasPixels(page);
      // The title's light letters above the middle, Begin's on the left, a drawn scene.
      assert.ok(brightShare(px, 340, 60, 940, 200) > 0.02, 'no title is drawn at the top');
      assert.ok(brightShare(px, begin.x - 80, begin.y - 25, begin.x + 80, begin.y + 25) > 0.03,
                'no Begin is drawn where the menu puts it');
      assert.ok(web.variety(px, 0, 0, 1280, 720) > 0.2, 'the picture is nearly one colour');
      const events = await web.readTrace(page);
      assert.deepEqual(events[0], { t: 0, event: 'scene-load', name: '1' });

      // A page is closed by its browser: no Quit. The makers' page opens in a new tab that
      // cannot reach back into this one.
      assert.equal((await web.locate(page, 'QuitButton')).active, false, 'Quit is offered');
      const social = await web.locate(page, 'SocialButton');
      assert.ok(social.active, '"Our page" is not offered');
      await web.tap(page, social.x, social.y);
      await web.until(page, () => window.openedAddresses.length > 0,
                      { what: '"Our page" opening', timeout: 5000 });
      const [address, target, features] = await page.evaluate(() => window.openedAddresses[0]);
      assert.match(address, /^https:\/\//);
      assert.equal(target, '_blank');
      assert.match(features, /noopener/);
    } finally {
      await page.close();
    }
  });

  for (const [kind, how] of [['labels .gz files as encoded', { labelGz: true }],
                             ['compresses every file on the way', { gzipAll: true }]]) {
    test(`loads whole from a host that ${kind}`, async () => {
      const host = await web.serveLikeHost(web.buildDir, how);
      const page = await web.openGame(browser, host.url, { args: ['--trace', TRACE], viewport: desktop });
      try {
        await web.startWithTap(page);
        await web.menuShown(page);
        assert.equal(await page.evaluate(() => document.getElementById('problem-text').textContent), '');
      } finally {
        await page.close();
        await host.close();
      }
    });
  }

  test('starts the sound with the first tap', async () => {
    const page = await open([]);
    try {
      await web.startWithTap(page);
      // Watched in the console: the tap alone starts it, nothing the test runs in the page.
      await web.waitForLog(page, /^page: sound running/, { what: 'the sound running', timeout: 10000 });
      // A hidden page stops the game's sound, and brings it back when shown again.
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await web.until(page, () => Module.SDL2.audioContext.state === 'suspended',
                      { what: 'the sound stopping with the page hidden', timeout: 5000 });
      await page.evaluate(() => {
        delete document.hidden;
        delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await web.until(page, () => Module.SDL2.audioContext.state === 'running',
                      { what: 'the sound coming back with the page', timeout: 5000 });
      // The game waits, paused, for a press.
      await web.waitForTrace(page, (e) => e.event === 'pause' && e.why === 'page hidden',
                             { what: 'the pause while hidden', timeout: 5000 });
      await sleep(500);
      assert.ok(!(await web.readTrace(page)).some((e) => e.event === 'pause-end'),
                'the game went on by itself');
      const { width, height } = page.viewport();
      await web.tap(page, width / 2, height / 2);
      await web.waitForTrace(page, (e) => e.event === 'pause-end',
                             { what: 'the game going on after a tap', timeout: 5000 });
    } finally {
      await page.close();
    }
  });

  test('Alt+Enter asks the browser for fullscreen, and again to leave it', async () => {
    const page = await open([]);
    try {
      await web.startWithTap(page);
      const altEnter = async () => {
        await page.keyboard.down('Alt');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Alt');
      };
      await altEnter();
      await web.until(page, () => document.fullscreenElement === document.documentElement,
                      { what: 'the page going fullscreen', timeout: 5000 });
      await altEnter();
      await web.until(page, () => document.fullscreenElement === null,
                      { what: 'the page leaving fullscreen', timeout: 5000 });
    } finally {
      await page.close();
    }
  });

  test('a touch presses Begin, answers the first question and holds to get up', async () => {
    const page = await open([]);
    try {
      await web.startWithTap(page);
      const begin = await web.menuShown(page);
      await web.tap(page, begin.x, begin.y);
      await web.waitForTrace(page, (e) => e.event === 'sequence-start' && e.name === 'BeginTheScript',
                             { what: 'the story beginning after Begin was touched' });

      const question = await web.waitForTrace(page, (e) => e.event === 'question',
                                              { what: 'the first question' });
      // The answers fade in before they take presses.
      await sleep(1500);
      const answer = await web.locate(page, 'ChoiceC1');
      assert.ok(answer.active, 'the first answer is not shown');
      await web.tap(page, answer.x, answer.y);
      const answered = await web.waitForTrace(page, (e) => e.event === 'answer',
                                              { what: 'the answer to the first question' });
      assert.equal(answered.node, question.node);

      await web.waitForTrace(page, (e) => e.event === 'widget' && e.mouse === 0,
                             { what: 'the hold to get up being asked for', timeout: 30000 });
      await web.hold(page, 640, 360, 2500);
      await web.waitForTrace(page, (e) => e.event === 'gesture' && e.flag === 'mouseCircleFull',
                             { what: 'the hold being taken', timeout: 10000 });
      await web.waitForTrace(page, (e) => e.event === 'widget' && e.shoes === true,
                             { what: 'the steps after getting up', timeout: 10000 });
    } finally {
      await page.close();
    }
  });

  test('the touch player plays the whole story to the credits and the restart', async () => {
    // A small window and sixty frames a shown frame: the whole story in a few minutes of
    // SwiftShader's drawing.
    const page = await open(['--autoplay=touch', '--mute', '--fast-forward', '60'],
                            { width: 480, height: 270 });
    try {
      await web.startWithTap(page);
      await web.until(page, () => window.gameExitCode !== undefined,
                      { what: 'the story ending', timeout: 600000 });
      assert.equal(await page.evaluate(() => window.gameExitCode), 0,
                   'the game ended with a failure:\n' + page.logs.slice(-20).join('\n'));
      const text = await page.evaluate((f) => new TextDecoder().decode(Module.FS.readFile(f)), TRACE);
      const file = path.join(web.resultsDir, 'story.trace');
      fs.mkdirSync(path.dirname(file), { recursive: true });
      fs.writeFileSync(file, text);
      // The same check of the story's order as the desktop's playthroughs.
      execFileSync(web.traceCheck, [file], { stdio: 'inherit' });
      assert.ok(text.includes('"name":"ShowLogo"'), 'the credits never came');
    } finally {
      await page.close();
    }
  });

  test('Vizer walks, pressed by the touch player, to the first script areas', async () => {
    // Frame times are measured by scripts/bench; here only that the walk happens, waited for
    // as long as the game needs on this machine.
    const page = await open(['--autoplay=touch', '--mute']);
    try {
      await web.startWithTap(page);
      await web.waitForTraceInGameTime(page, (e) => e.event === 'widget' && e.shoes === true,
                                       { gameSeconds: 20, what: 'the walk' });
      await web.waitForTraceInGameTime(page, (e) => e.event === 'node-begin' && e.node === 3,
                                       { gameSeconds: 20, what: 'the first script area' });
      await web.waitForTraceInGameTime(page,
                                       (e) => e.event === 'sequence-start' && e.name === 'ThrowASnowball',
                                       { gameSeconds: 25, what: 'the next script area' });
    } finally {
      await page.close();
    }
  });
});
