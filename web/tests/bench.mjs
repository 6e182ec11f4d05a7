// The page's figures for scripts/bench, printed one a line as "name value":
//
//   walk_frame_ms_median, walk_frame_ms_p90, walk_fps   the page's animation frames while
//       Vizer walks, on a phone of three device pixels to a CSS pixel held sideways (844x390)
//   slow_seconds_to_menu, slow_seconds_to_question, slow_mib_before_menu   the page from a
//       plain static host on a link of 1.6 Mbit/s and 150 ms, with nothing in the browser's
//       cache: from the address to a main menu that takes a tap, to the first question after
//       Begin, and the bytes that came before the menu
//   slow_seconds_to_first_frame   the same link: to the game's first frame (its opening),
//       which is what the bytes before it cost; the opening itself lasts 18.5 s
//   slow_seconds_to_all_sounds, slow_mib_all   the same link: until the last of the sounds
//       that stream in while the game plays has come, and every byte of the game by then
//   slow_skip_seconds_to_menu, slow_skip_seconds_to_question, slow_skip_mib_before_menu
//       the same, for a player who taps through the opening as soon as it shows
//
// WEB_BENCH=slow measures only the link, WEB_BENCH=walk only the frames.
// Run through web/tests/run --bench, which installs the node packages first.

import { setTimeout as sleep } from 'node:timers/promises';

import * as web from './lib.mjs';

const TRACE = '/trace.jsonl';
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function walkFrames(browser, server) {
  const page = await web.openGame(browser, server.url,
                                  { args: ['--trace', TRACE, '--autoplay=touch', '--mute'], viewport: phone });
  try {
    await web.startWithTap(page);
    await web.waitForTraceInGameTime(page, (e) => e.event === 'widget' && e.shoes === true,
                                     { gameSeconds: 20, what: 'the walk' });
    await sleep(2000);
    const intervals = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const step = (t) => {
        times.push(t);
        if (times.length < 601) requestAnimationFrame(step);
        else resolve(times.slice(1).map((v, i) => v - times[i]));
      };
      requestAnimationFrame(step);
    }));
    intervals.sort((a, b) => a - b);
    const total = intervals.reduce((a, b) => a + b, 0);
    return {
      walk_frame_ms_median: quantile(intervals, 0.5),
      walk_frame_ms_p90: quantile(intervals, 0.9),
      walk_fps: (1000 * intervals.length) / total,
    };
  } finally {
    await page.close();
  }
}

async function slowLink(browser, server, { skipOpening = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    page.logs = logs;
    await page.setViewport(phone);
    await page.evaluateOnNewDocument((a) => { window.gameArguments = a; }, ['--trace', TRACE]);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
    });
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    const start = Date.now();
    await page.goto(server.url, { waitUntil: 'load' });
    await web.startWithTap(page);
    const toFirstFrame = (Date.now() - start) / 1000;
    if (skipOpening) {
      await web.waitForTrace(page, (e) => e.event === 'sequence-start' && e.name === 'IntroLogo',
                             { what: 'the opening' });
      const { width, height } = page.viewport();
      for (let i = 0; !(await web.readTrace(page)).some((e) => e.event === 'opening-skipped'); ++i) {
        if (i > 50) throw new Error('the opening would not be skipped');
        await web.tap(page, width / 2, height / 2);
        await sleep(200);
      }
    }
    const begin = await web.menuShown(page, { timeout: 300000 });
    const toMenu = (Date.now() - start) / 1000;
    const before = bytes;
    await web.tap(page, begin.x, begin.y);
    await web.waitForTrace(page, (e) => e.event === 'question', { what: 'the first question', timeout: 120000 });
    const toQuestion = (Date.now() - start) / 1000;
    if (skipOpening) {
      return {
        slow_skip_seconds_to_menu: toMenu,
        slow_skip_seconds_to_question: toQuestion,
        slow_skip_mib_before_menu: before / 1048576,
      };
    }
    // A page that streams nothing has every sound by its first frame.
    await web.until(page, () => !window.gameStream || window.gameStream.done,
                    { what: 'every sound coming', timeout: 300000 });
    const toAll = (Date.now() - start) / 1000;
    // The offline copy's fetches come from the browser's cache, not over the link.
    return {
      slow_seconds_to_first_frame: toFirstFrame,
      slow_seconds_to_menu: toMenu,
      slow_seconds_to_question: toQuestion,
      slow_mib_before_menu: before / 1048576,
      slow_seconds_to_all_sounds: toAll,
      slow_mib_all: bytes / 1048576,
    };
  } finally {
    await context.close();
  }
}

const server = await web.servePage();
const browser = await web.launch();
try {
  const only = process.env.WEB_BENCH || '';
  const figures = {
    ...(only !== 'slow' ? await walkFrames(browser, server) : {}),
    ...(only !== 'walk' ? await slowLink(browser, server) : {}),
    ...(only !== 'walk' ? await slowLink(browser, server, { skipOpening: true }) : {}),
  };
  for (const [k, v] of Object.entries(figures)) console.log(`${k} ${v.toFixed(2)}`);
} finally {
  await browser.close();
  await server.close();
}
