// The game in Firefox ESR, on a virtual display where its WebGL is Mesa's llvmpipe: a
// software rasteriser, which must not keep the game from drawing. Played with the mouse.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import * as web from './lib.mjs';

const TRACE = '/trace.jsonl';
let server;
let browser;

before(async () => {
  server = await web.servePage();
  browser = await web.launchFirefox();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function open(viewport, args = []) {
  return web.openGame(browser, server.url, { args: ['--trace', TRACE, ...args], viewport });
}

function noErrors(page) {
  const errors = page.logs.filter((l) => l.startsWith('page error') || /could not|stopped with an error/.test(l));
  assert.deepEqual(errors, [], 'the page reported errors:\n' + page.logs.join('\n'));
}

describe('Firefox', () => {
  for (const viewport of [{ width: 1024, height: 768 }, { width: 844, height: 390 }, { width: 390, height: 844 }]) {
    test(`${viewport.width}x${viewport.height}: the menu shows, and a click on Begin starts the story`, async () => {
      const page = await open(viewport);
      try {
        await web.startWithTap(page, { click: true });
        const problem = await page.evaluate(() => document.getElementById('problem-text').textContent);
        assert.equal(problem, '', 'the page shows its error card');
        const begin = await web.menuShown(page);
        await web.fitted(page);
        const px = await web.canvasPixels(page);
        assert.ok(web.variety(px, 0, 0, viewport.width, viewport.height) > 0.05,
                  'the page is nearly one colour: nothing is drawn');
        await page.mouse.click(begin.x, begin.y);
        await web.waitForTrace(page, (e) => e.event === 'node-begin' && e.node === 0,
                               { what: 'the story beginning after the click on Begin' });
        noErrors(page);
      } finally {
        await page.close();
      }
    });
  }

  test('an answer by click, and Options, Fullscreen the page\'s', async () => {
    const page = await open({ width: 1024, height: 768 });
    try {
      await web.startWithTap(page, { click: true });
      const options = await web.locate(page, 'OptionsButton');
      await web.menuShown(page);
      await page.mouse.click(options.x, options.y);
      let row = null;
      for (let i = 0; i < 50 && !(row && row.active); ++i) {
        await sleep(100);
        row = await web.locate(page, 'OptionsFullscreen');
      }
      assert.ok(row.active, 'the options never opened');
      await sleep(600);
      await page.mouse.click(row.x, row.y);
      await web.until(page, () => document.fullscreenElement === document.documentElement,
                      { what: 'the page going fullscreen', timeout: 10000 });
      await web.fitted(page);
      row = await web.locate(page, 'OptionsFullscreen');
      await page.mouse.click(row.x, row.y);
      await web.until(page, () => document.fullscreenElement === null,
                      { what: 'the page leaving fullscreen', timeout: 10000 });
      await web.fitted(page);

      const back = await web.locate(page, 'OptionsBack');
      await page.mouse.click(back.x, back.y);
      let begin = null;
      for (let i = 0; i < 50 && !(begin && begin.active); ++i) {
        await sleep(100);
        begin = await web.locate(page, 'BeginButton');
      }
      await sleep(600);
      await page.mouse.click(begin.x, begin.y);
      const question = await web.waitForTrace(page, (e) => e.event === 'question',
                                              { what: 'the first question' });
      await sleep(1500);  // the answers fade in before they take presses
      const answer = await web.locate(page, 'ChoiceC1');
      await page.mouse.click(answer.x, answer.y);
      const answered = await web.waitForTrace(page, (e) => e.event === 'answer',
                                              { what: 'the answer by click' });
      assert.equal(answered.node, question.node);
      noErrors(page);
    } finally {
      await page.close();
    }
  });
});
