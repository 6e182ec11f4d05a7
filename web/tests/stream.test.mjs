// The sounds that come while the game already plays: a line whose voice has not come makes
// the story wait, with a note on the page, and go on once it is there; the story plays to
// its first question while the rest is still on its way; once everything has come the game
// is kept for offline play.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import * as web from './lib.mjs';

const TRACE = '/trace.jsonl';
let browser;

before(async () => {
  browser = await web.launch();
});

after(async () => {
  if (browser) await browser.close();
});

// The first line after Begin, and the last file the page fetches.
const order = JSON.parse(fs.readFileSync(path.join(web.buildDir, 'stream.json'), 'utf8')).files;
const FIRST_LINE = 'stream/generated-assets/voices/line_0.ogg';
const LAST = 'stream/' + order.at(-1).path;

const noteShown = (page) => page.evaluate(() => {
  const note = document.getElementById('waiting');
  return getComputedStyle(note).display !== 'none' ? note.textContent : null;
});

// Resolves once the page has drawn frames animation frames (the game runs one a frame).
const frames = (page, frames) => page.evaluate((n) => new Promise((resolve) => {
  const step = () => (--n > 0 ? requestAnimationFrame(step) : resolve());
  requestAnimationFrame(step);
}), frames);

describe('sounds that come while the game plays', () => {
  test('a voice not there yet holds its line with a note; the story reaches its first question with the rest still coming', async () => {
    assert.ok(order.some((f) => 'stream/' + f.path === FIRST_LINE), 'the first line\'s voice does not stream');
    assert.notEqual(FIRST_LINE, LAST);
    const server = await web.serveLikeHost(web.buildDir, { hold: [FIRST_LINE, LAST] });
    const page = await web.openGame(browser, server.url, {
      args: ['--trace', TRACE], viewport: { width: 844, height: 390, isMobile: true, hasTouch: true },
    });
    try {
      await web.startWithTap(page);
      const begin = await web.menuShown(page);
      await web.tap(page, begin.x, begin.y);
      await web.waitForLog(page, /^page: the game waits for generated-assets\/voices\/line_0\.ogg$/,
                           { what: 'the game waiting for the first line\'s voice', timeout: 120000 });
      await web.until(page, () => getComputedStyle(document.getElementById('waiting')).display !== 'none',
                      { what: 'the note that the game waits' });
      assert.match(await noteShown(page), /Waiting for the next line's voice/);
      // Kept to be looked at: the note over the waiting game, the sounds' bar in its corner.
      fs.mkdirSync(web.resultsDir, { recursive: true });
      await page.screenshot({ path: path.join(web.resultsDir, 'voice-awaited.png') });
      await frames(page, 120);
      let trace = await web.readTrace(page);
      assert.ok(trace.some((e) => e.event === 'node-begin' && e.node === 0), 'the story never reached its first line');
      assert.ok(!trace.some((e) => e.event === 'line' && e.node === 0), 'the line began without its voice');
      assert.ok(await noteShown(page), 'the note went while the game still waited');

      server.release(FIRST_LINE);
      await web.waitForTrace(page, (e) => e.event === 'line' && e.node === 0,
                             { what: 'the first line once its voice came', timeout: 120000 });
      await web.until(page, () => getComputedStyle(document.getElementById('waiting')).display === 'none',
                      { what: 'the note going once the voice came' });
      await web.waitForTrace(page, (e) => e.event === 'question', { what: 'the first question', timeout: 120000 });
      const streaming = await page.evaluate(() => ({
        ...window.gameStream,
        indicator: getComputedStyle(document.getElementById('stream')).display !== 'none',
      }));
      assert.equal(streaming.done, false);
      assert.ok(streaming.remaining >= 1, JSON.stringify(streaming));
      assert.ok(streaming.indicator, 'no sign of the sounds still coming');
      assert.ok(!page.logs.some((l) => /offline copy/.test(l)), 'a copy was kept before every file came');

      // The last one comes: the game is whole, and only now kept.
      await web.until(page, () => window.gameStream.remaining === 1, { what: 'all but the held file coming' });
      assert.ok(server.asked(LAST), 'the page never asked for the last file');
      server.release(LAST);
      await web.waitForLog(page, /^page: every sound has come/, { what: 'every sound coming' });
      await web.waitForLog(page, /^page: offline copy kept/, { what: 'the offline copy', timeout: 60000 });
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('stream')).display), 'none');
      assert.ok(!page.logs.some((l) => /^page error|stopped with an error/.test(l)), page.logs.join('\n'));
    } finally {
      await page.close();
      await server.close();
    }
  });
});
