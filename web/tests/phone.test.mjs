// The game on phones and tablets: Chromium emulating their screens (size, pixel ratio,
// touch), turned mid-story as a player turns one. Taps are aimed with the game's own idea of
// where its buttons are, so a tap lands only if the page and the game agree on the canvas.
// The sizes the game draws its buttons and text at are written to
// build/web/results/phone.json.

import assert from 'node:assert/strict';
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
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  fs.mkdirSync(web.resultsDir, { recursive: true });
  fs.writeFileSync(path.join(web.resultsDir, 'phone.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log('phone figures: ' + JSON.stringify(figures));
});

const touch = { isMobile: true, hasTouch: true };
const phoneUpright = { width: 390, height: 844, deviceScaleFactor: 3, ...touch };
const phoneSideways = { width: 844, height: 390, deviceScaleFactor: 3, ...touch, isLandscape: true };
const tablet = { width: 1024, height: 768, deviceScaleFactor: 2, ...touch, isLandscape: true };
const tabletUpright = { width: 768, height: 1024, deviceScaleFactor: 2, ...touch };

async function open(viewport, args = []) {
  return web.openGame(browser, server.url, { args: ['--trace', TRACE, ...args], viewport });
}

const cardShown = (id) => !document.getElementById(id).classList.contains('hidden');

// What the player touches and reads on the main menu, as the game lays it out on this
// screen: each button's rectangle and each text's size, in CSS pixels.
async function menuLayout(page) {
  const out = {};
  for (const name of ['BeginButton', 'OptionsButton', 'CreditsButton', 'SocialButton', 'Cog']) {
    const where = await web.locate(page, name).catch(() => null);
    if (where) out[name] = { w: where.w, h: where.h, font: where.font };
  }
  return out;
}

// Waits until the game shows the object, then reads where it is and how large.
async function shown(page, name, what) {
  let where = null;
  for (let i = 0; i < 300 && !(where && where.active); ++i) {
    if (i) await sleep(100);
    where = await web.locate(page, name).catch(() => null);
  }
  assert.ok(where && where.active, `${what} never came`);
  return where;
}

// What a thumb needs: a target at least 44 CSS pixels each way, text at least 14.
function assertTouchable(layout, screen) {
  for (const [name, where] of Object.entries(layout)) {
    if (where.target) {
      assert.ok(where.w >= 44 && where.h >= 44,
                `${name} is ${where.w}x${where.h} CSS px on ${screen}, too small to touch`);
    }
    if (where.font) {
      assert.ok(where.font >= 14, `${name}'s text is ${where.font} CSS px on ${screen}, too small to read`);
    }
    const [x0, y0] = [where.x - where.w / 2, where.y - where.h / 2];
    assert.ok(x0 >= -1 && y0 >= -1 && x0 + where.w <= where.screenW + 1 && y0 + where.h <= where.screenH + 1,
              `${name} (${x0}, ${y0}, ${where.w}x${where.h}) leaves the ${screen} screen`);
  }
}

async function readLayout(page, names, viewport, target = true) {
  const out = {};
  for (const name of names) {
    const where = await web.locate(page, name).catch(() => null);
    if (!where || !where.active) continue;
    out[name] = { x: where.x, y: where.y, w: where.w, h: where.h, font: where.font, target,
                  screenW: viewport.width, screenH: viewport.height };
  }
  return out;
}

async function shot(page, file) {
  fs.mkdirSync(web.resultsDir, { recursive: true });
  await page.screenshot({ path: path.join(web.resultsDir, file) });
}

describe('a phone or tablet', () => {
  for (const [name, viewport, small] of [['phone sideways', phoneSideways, true], ['tablet', tablet, false]]) {
    test(`${name}: the menus, the cog, the escape menu and its question as the thumb finds them`, async () => {
      const page = await open(viewport, ['--fast-forward', '4']);
      const screen = `${viewport.width}x${viewport.height}`;
      try {
        await web.startWithTap(page);
        const begin = await web.menuShown(page);
        await sleep(1000);  // the menu fades in
        const layout = await readLayout(page, ['BeginButton', 'SocialButton', 'CreditsButton', 'OptionsButton'], viewport);
        Object.assign(layout, await readLayout(page, ['MenuTitle'], viewport, false));
        await shot(page, `phone-${screen}-menu.png`);

        await web.tap(page, begin.x, begin.y);
        await web.waitForTrace(page, (e) => e.event === 'node-begin' && e.node === 0,
                               { what: 'the story beginning', timeout: 30000 });
        const cog = await shown(page, 'Cog', 'the cog');
        Object.assign(layout, await readLayout(page, ['Cog'], viewport));
        await web.tap(page, cog.x, cog.y);
        const mainMenu = await shown(page, 'EscMainMenu', 'the escape menu');
        await sleep(600);
        Object.assign(layout, await readLayout(page, ['EscBack', 'EscMainMenu', 'EscOptions', 'EscHistory', 'EscQuit'], viewport));
        await shot(page, `phone-${screen}-escape.png`);
        await web.tap(page, mainMenu.x, mainMenu.y);
        await shown(page, 'LeaveStay', 'the question before leaving');
        await sleep(600);
        Object.assign(layout, await readLayout(page, ['LeaveStay', 'LeaveGo'], viewport));
        Object.assign(layout, await readLayout(page, ['LeaveQuestionText'], viewport, false));
        await shot(page, `phone-${screen}-leave.png`);
        figures[`${screen} touch`] = layout;
        for (const n of ['BeginButton', 'Cog', 'EscMainMenu', 'LeaveStay']) {
          assert.ok(layout[n], `${n} was not read on ${screen}`);
        }
        if (small) assertTouchable(layout, screen);
      } finally {
        await page.close();
      }
    });
  }


  for (const [name, viewport] of [['phone sideways', phoneSideways], ['tablet', tablet]]) {
    test(`${name}: the whole scene letterboxed, drawn at a capped ratio, begun by a touch`, async () => {
      const page = await open(viewport, ['--fast-forward', '4']);
      try {
        await web.startWithTap(page);
        const begin = await web.menuShown(page);
        await web.fitted(page);
        const { width: w, height: h } = viewport;
        const canvas = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          return { cssW: c.clientWidth, cssH: c.clientHeight, w: c.width, h: c.height };
        });
        assert.deepEqual([canvas.cssW, canvas.cssH], [w, h], 'the canvas does not fill the page');
        // Never past twice the page's pixels, nor finer than the picture's design height.
        const picture = Math.min(h, (w * 9) / 16);
        const ratio = Math.min(viewport.deviceScaleFactor, 2, Math.max(1, 1080 / picture));
        assert.deepEqual([canvas.w, canvas.h], [Math.floor(w * ratio), Math.floor(h * ratio)],
                         'the canvas is not drawn at the capped ratio');

        // The 16:9 picture, as large as fits, centred; the rest are flat bars.
        const scale = Math.min(w / 1920, h / 1080);
        const pw = 1920 * scale;
        const ph = 1080 * scale;
        const x0 = (w - pw) / 2;
        const y0 = (h - ph) / 2;
        const px = await web.canvasPixels(page);
        const bars = w / h > 16 / 9
          ? [[0, 0, Math.floor(x0) - 2, h], [Math.ceil(x0 + pw) + 2, 0, w, h]]
          : [[0, 0, w, Math.floor(y0) - 2], [0, Math.ceil(y0 + ph) + 2, w, h]];
        for (const [a, b, c, d] of bars) {
          assert.ok(c - a > 10 && d - b > 10, 'the bars are too thin to see');
          assert.equal(web.variety(px, a, b, c, d), 0, `a bar at ${a},${b} has drawing in it`);
        }
        assert.ok(web.variety(px, Math.ceil(x0), Math.ceil(y0), Math.floor(x0 + pw), Math.floor(y0 + ph)) > 0.1,
                  'the picture between the bars is nearly one colour');
        assert.ok(begin.x > x0 && begin.x < x0 + pw && begin.y > y0 && begin.y < y0 + ph,
                  'Begin is outside the picture');
        figures[`${w}x${h}`] = { canvas: [canvas.w, canvas.h], menu: await menuLayout(page) };

        await web.tap(page, begin.x, begin.y);
        await web.waitForTrace(page, (e) => e.event === 'node-begin' && e.node === 0,
                               { what: 'the story beginning', timeout: 30000 });
      } finally {
        await page.close();
      }
    });
  }

  test('a phone held upright asks to be turned, and the game waits under the card', async () => {
    const page = await open(phoneUpright);
    try {
      await web.waitForLog(page, /^page: waiting for a tap/, { what: 'the start card' });
      assert.ok(await page.evaluate(cardShown, 'turn'), 'no card asks for the phone to be turned');
      figures['390x844'] = { asksToTurn: true };
      await web.rotate(page, phoneSideways);
      await web.until(page, () => document.getElementById('turn').classList.contains('hidden'),
                      { what: 'the card going once the phone is turned', timeout: 5000 });
      await web.startWithTap(page);
      const begin = await web.menuShown(page);
      await web.tap(page, begin.x, begin.y);
      await web.waitForTrace(page, (e) => e.event === 'node-begin' && e.node === 0,
                             { what: 'the story beginning' });

      // Turned upright mid-story: the card again, and the game stands still under it.
      await web.rotate(page, phoneUpright);
      await web.until(page, cardShown, { what: 'the card when turned upright mid-story',
                                         timeout: 5000, arg: 'turn' });
      await web.waitForTrace(page, (e) => e.event === 'pause' && e.why === 'page covered',
                             { what: 'the game waiting under the card', timeout: 10000 });
      await sleep(1000);
      assert.ok(!(await web.readTrace(page)).some((e) => e.event === 'pause-end'),
                'the game went on under the card');

      // Turned back, it goes on by itself, and a tap lands on the answer it is aimed at.
      await web.rotate(page, phoneSideways);
      await web.waitForTrace(page, (e) => e.event === 'pause-end',
                             { what: 'the game going on once turned back', timeout: 10000 });
      const question = await web.waitForTrace(page, (e) => e.event === 'question',
                                              { what: 'the first question' });
      await sleep(1500);  // the answers fade in before they take presses
      const answer = await web.locate(page, 'ChoiceC1');
      assert.ok(answer.active, 'the first answer is not shown');
      await web.tap(page, answer.x, answer.y);
      const answered = await web.waitForTrace(page, (e) => e.event === 'answer',
                                              { what: 'the answer to the first question' });
      assert.equal(answered.node, question.node);
      assert.equal(answered.answer, 1, 'the tap answered another answer than the one aimed at');
    } finally {
      await page.close();
    }
  });

  test('a tablet turned mid-question: the tap lands on the answer at its new place', async () => {
    const page = await open(tablet);
    try {
      await web.startWithTap(page);
      const begin = await web.menuShown(page);
      await web.tap(page, begin.x, begin.y);
      await web.waitForTrace(page, (e) => e.event === 'question', { what: 'the first question' });
      const before = await web.locate(page, 'ChoiceC2');
      await web.rotate(page, tabletUpright);
      assert.ok(!(await page.evaluate(cardShown, 'turn')), 'a tablet held upright is asked to turn');
      await sleep(1500);
      const answer = await web.locate(page, 'ChoiceC2');
      assert.ok(answer.active, 'the second answer is not shown');
      assert.ok(Math.abs(answer.x - before.x) + Math.abs(answer.y - before.y) > 20,
                'the answer did not move with the turn');
      await web.tap(page, answer.x, answer.y);
      const answered = await web.waitForTrace(page, (e) => e.event === 'answer',
                                              { what: 'the answer after the turn' });
      assert.equal(answered.answer, 2, 'the tap answered another answer than the one aimed at');
    } finally {
      await page.close();
    }
  });

  test('Options, Fullscreen: the page goes fullscreen, and after turns the row still takes the tap', async () => {
    const page = await open(phoneSideways);
    try {
      await web.startWithTap(page);
      await web.menuShown(page);
      const options = await web.locate(page, 'OptionsButton');
      await web.tap(page, options.x, options.y);
      let row = null;
      for (let i = 0; i < 50 && !(row && row.active); ++i) {
        await sleep(100);
        row = await web.locate(page, 'OptionsFullscreen');
      }
      assert.ok(row.active, 'the options never opened');
      await sleep(600);
      await web.tap(page, row.x, row.y);
      await web.until(page, () => document.fullscreenElement === document.documentElement,
                      { what: 'the page going fullscreen', timeout: 10000 });
      await web.fitted(page);

      await web.rotate(page, phoneUpright);
      await web.rotate(page, phoneSideways);
      row = await web.locate(page, 'OptionsFullscreen');
      const { width, height } = phoneSideways;
      assert.ok(row.active && row.x > 0 && row.x < width && row.y > 0 && row.y < height,
                `the Fullscreen row is off the screen (${row.x}, ${row.y})`);
      await web.tap(page, row.x, row.y);
      await web.until(page, () => document.fullscreenElement === null,
                      { what: 'the page leaving fullscreen with the row', timeout: 10000 });
      assert.ok(!page.logs.some((l) => l.startsWith('page error')), page.logs.join('\n'));
    } finally {
      await page.close();
    }
  });
});
