// What the browser tests share: the page's server, Debian's Chromium and Firefox ESR driven by
// puppeteer-core, the game's trace read back from the page's in-memory file system, and
// touches aimed at the game's objects.
//
// WEB_BUILD_DIR names the built page (default build-web/ beside the sources); WEB_WORK_DIR
// the web build's work folder (default build/web/), whose node/ folder web/tests/run
// installs the node packages in and whose results/ the tests write their figures to.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
export const buildDir = process.env.WEB_BUILD_DIR || path.join(root, 'build-web');
export const workDir = process.env.WEB_WORK_DIR ||
    path.join(process.env.BUILD_DIR || path.join(root, 'build'), 'web');
export const resultsDir = path.join(workDir, 'results');
const require = createRequire(path.join(workDir, 'node', 'package.json'));
const puppeteer = require('puppeteer-core');

export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
export const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';
// The desktop build's checker of a played story's trace.
export const traceCheck = process.env.TRACE_CHECK ||
    path.join(process.env.BUILD_DIR || path.join(root, 'build'), 'tests', 'e2e', 'trace_check');

// Serves the page on 127.0.0.1; resolves to { url, close }.
export function servePage(folder = buildDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'web', 'serve.py'), folder, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    let closing = false;
    server.on('error', reject);
    server.on('exit', (code) => {
      if (!closing) reject(new Error(`the page's server stopped (${code})`));
    });
    server.stdout.on('data', (d) => {
      out += d;
      const m = /^(http:\/\/127\.0\.0\.1:\d+\/)/m.exec(out);
      if (m) {
        resolve({
          url: m[1],
          close: () => new Promise((done) => {
            closing = true;
            if (server.exitCode !== null) return done();
            server.once('exit', done);
            server.kill();
          }),
        });
      }
    });
  });
}

// Chromium without a GPU draws WebGL with SwiftShader. Headless Chromium lets sound start
// without a gesture; the policy flag puts back the one a desktop Chrome has (sound waits for
// the page's first tap, click or key). The sound itself goes nowhere.
// The sandbox needs a user other than root; only for root is it switched off.
export async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
                '--autoplay-policy=document-user-activation-required',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, args,
                            protocolTimeout: 600000 });
}

// A virtual display of its own (Xvfb picks a free number); resolves to { display, close }.
function virtualDisplay() {
  return new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
                    { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
    let out = '';
    x.on('error', reject);
    x.on('exit', (code) => reject(new Error(`Xvfb stopped (${code})`)));
    x.stdio[3].on('data', (d) => {
      out += d;
      if (/\n/.test(out)) resolve({ display: ':' + out.trim(), close: () => x.kill() });
    });
  });
}

// Firefox ESR through WebDriver BiDi. Headless, it has no WebGL at all here; on a virtual
// display it draws WebGL with Mesa's llvmpipe, a software rasteriser, as on a machine whose
// graphics the browser does not trust.
export async function launchFirefox() {
  const x = await virtualDisplay();
  try {
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: firefox, headless: false, protocolTimeout: 600000,
      env: { ...process.env, DISPLAY: x.display },
      extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.volume_scale': '0.0' },
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
      try { await close(); } finally { x.close(); }
    };
    return browser;
  } catch (e) {
    x.close();
    throw e;
  }
}

// Opens the page with the game's switches; window.open is recorded, not followed, so that
// the page under test stays where it is.
export async function openGame(browser, url, { args = [], viewport, mobile = false } = {}) {
  const page = await browser.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  page.logs = logs;
  if (viewport) await page.setViewport(viewport);
  await page.evaluateOnNewDocument((a) => {
    window.gameArguments = a;
    window.openedAddresses = [];
    Object.defineProperty(window, 'open', {
      configurable: true, writable: true,
      value: (...how) => { window.openedAddresses.push(how.map(String)); return null; },
    });
  }, args);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// Waits for fn (run in the page) to give a truthy value; fails with what the page said.
export async function until(page, fn, { timeout = 60000, what = 'the page', arg } = {}) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
  } catch (e) {
    throw new Error(`${what} did not happen within ${timeout / 1000} s; the page said:\n` +
                    page.logs.slice(-30).join('\n'));
  }
}

// Waits for a line of the page's console; resolves to the line.
export async function waitForLog(page, pattern, { timeout = 60000, what = 'a console line' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const line = page.logs.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > end) {
      throw new Error(`${what} did not happen within ${timeout / 1000} s; the page said:\n` +
                      page.logs.slice(-30).join('\n'));
    }
    await sleep(50);
  }
}

// The card that waits for the first tap (which covers the page), then the game's first
// frames. Until the tap the page is only watched through its console: anything the test runs
// in the page counts as a gesture of its user and would let the sound start by itself.
// A browser without touch (Firefox here) is started with a click.
export async function startWithTap(page, { click = false } = {}) {
  await waitForLog(page, /^page: (waiting for a tap|the game started)/, { what: 'the start card' });
  if (!page.logs.some((l) => l.startsWith('page: the game started'))) {
    const { width, height } = page.viewport();
    if (click) await page.mouse.click(width / 2, height / 2);
    else await tap(page, width / 2, height / 2);
  }
  await waitForLog(page, /^page: the game started/, { what: 'the game starting' });
  await until(page, () => window.gameTimings.running, { what: 'the first frame' });
}

export async function tap(page, x, y) {
  await page.touchscreen.touchStart(x, y);
  await sleep(60);
  await page.touchscreen.touchEnd();
}

export async function hold(page, x, y, ms) {
  await page.touchscreen.touchStart(x, y);
  await sleep(ms);
  await page.touchscreen.touchEnd();
}

// The game's trace file, parsed: one object per line.
export async function readTrace(page, file = '/trace.jsonl') {
  const text = await page.evaluate((f) => {
    try {
      return new TextDecoder().decode(Module.FS.readFile(f));
    } catch (e) {
      return '';
    }
  }, file);
  return text.split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

export async function waitForTrace(page, test, { timeout = 60000, what = 'a trace event' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const events = await readTrace(page);
    const hit = events.find(test);
    if (hit) return hit;
    if (Date.now() > end) {
      throw new Error(`${what} never came in the trace; its last events:\n` +
                      events.slice(-8).map((e) => JSON.stringify(e)).join('\n') + '\n' +
                      page.logs.slice(-10).join('\n'));
    }
    await sleep(200);
  }
}

// Where a scene object is, in page pixels, and how large a graphic on the canvas is drawn
// (w, h, font; the game's own answer, see app/web_host.cpp).
export async function locate(page, name) {
  const json = await page.evaluate((n) => Module.ccall('gameLocate', 'string', ['string'], [n]),
                                   name);
  const where = JSON.parse(json);
  if (!where) throw new Error(`the scene has no object "${name}"`);
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  return { ...where, x: rect.x + where.x, y: rect.y + where.y };
}

// The canvas's pixels, as the page shows them: { width, height, at(x, y) -> [r, g, b] }.
export async function canvasPixels(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  const size = page.viewport();
  // The screenshot is decoded in the page, which has a PNG decoder at hand.
  const data = await page.evaluate(async (b64, w, h) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = w; c.height = h;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, w, h);
    return Array.from(g.getImageData(0, 0, w, h).data);
  }, png, size.width, size.height);
  return {
    width: size.width,
    height: size.height,
    at(x, y) {
      const i = (Math.floor(y) * size.width + Math.floor(x)) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    },
  };
}

// The main menu is up once the opening's shade has gone and Begin takes presses; resolves to
// Begin's place.
export async function menuShown(page, { timeout = 90000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const shade = await locate(page, 'OverlayShade').catch(() => null);
    const begin = await locate(page, 'BeginButton');
    if (begin.active && (!shade || !shade.active)) return begin;
    if (Date.now() > end) {
      throw new Error('the main menu never came up\n' + page.logs.slice(-20).join('\n'));
    }
    await sleep(100);
  }
}

// The game's window has followed the page's size: the canvas is drawn at the page's
// drawing ratio for the size it has now.
export async function fitted(page, what = 'the canvas following the page') {
  await until(page, () => {
    const c = document.getElementById('canvas');
    const ratio = Module.drawingRatio();
    return c.clientWidth === window.innerWidth && c.clientHeight === window.innerHeight &&
        Math.abs(c.width - Math.floor(c.clientWidth * ratio)) <= 1 &&
        Math.abs(c.height - Math.floor(c.clientHeight * ratio)) <= 1;
  }, { what, timeout: 20000 });
}

// Turns the emulated device: a new viewport, with the events a phone's browser sends.
export async function rotate(page, viewport) {
  await page.setViewport(viewport);
  await page.evaluate(() => window.dispatchEvent(new Event('orientationchange')));
  // Before the game runs, the canvas has nothing to follow.
  if (await page.evaluate(() => !!window.gameTimings.running)) {
    await fitted(page, `the canvas following the turn to ${viewport.width}x${viewport.height}`);
  }
}

// Waits for a trace event for about as long as gameSeconds of the game take on this machine
// now: the bound grows with how slowly the game is running (the game time of the trace's
// last event against the time waited), so a loaded machine is waited for, and a game that
// stands still fails in the end.
export async function waitForTraceInGameTime(page, test, { gameSeconds, what = 'a trace event' }) {
  const start = Date.now();
  const t0 = ((await readTrace(page)).at(-1) || { t: 0 }).t;
  for (;;) {
    const events = await readTrace(page);
    const hit = events.find(test);
    if (hit) return hit;
    const waited = (Date.now() - start) / 1000;
    const played = Math.max(0, ((events.at(-1) || { t: 0 }).t || 0) - t0);
    const speed = Math.max(played / Math.max(waited, 1), 0.05);
    if (waited > 60 + (3 * gameSeconds) / speed) {
      throw new Error(`${what} never came in about ${gameSeconds} s of game time (${played.toFixed(1)} ` +
                      `s of it played in ${waited.toFixed(0)} s); the trace's last events:\n` +
                      events.slice(-8).map((e) => JSON.stringify(e)).join('\n') + '\n' +
                      page.logs.slice(-10).join('\n'));
    }
    await sleep(250);
  }
}

// The share of sampled pixels in a box that differ from the box's first one by more than a
// little: 0 for a flat bar, well above 0 for a drawn picture.
export function variety(px, x0, y0, x1, y1) {
  const ref = px.at(x0, y0);
  let differ = 0;
  let n = 0;
  for (let y = y0; y < y1; y += 4) {
    for (let x = x0; x < x1; x += 4) {
      const p = px.at(x, y);
      if (Math.abs(p[0] - ref[0]) + Math.abs(p[1] - ref[1]) + Math.abs(p[2] - ref[2]) > 24) ++differ;
      ++n;
    }
  }
  return n ? differ / n : 0;
}


// Serves folder on 127.0.0.1 as another kind of host would: labelGz sends the .gz files
// with "Content-Encoding: gzip" (as a server configured to call them encoded does), gzipAll
// compresses every file on the way; the files named in hold (paths in folder) are answered
// only once release(name) is called, as a slow link would bring them, and asked(name) says
// whether the page has asked for one yet. Resolves to { url, close, release, asked }.
export function serveLikeHost(folder, { labelGz = false, gzipAll = false, hold = [] } = {}) {
  const held = new Map(hold.map((name) => [name, []]));
  const askedFor = new Set();
  return new Promise((resolve, reject) => {
    const server = http.createServer((req, res) => {
      const name = decodeURIComponent(new URL(req.url, 'http://host').pathname).replace(/^\/+/, '') || 'index.html';
      askedFor.add(name);
      if (held.has(name)) {
        held.get(name).push([req, res]);
        return;
      }
      answer(name, res);
    });
    const answer = (name, res) => {
      const file = path.join(folder, name);
      if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404).end();
        return;
      }
      const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.png': 'image/png', '.gz': 'application/gzip' };
      const headers = { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache' };
      let body = fs.readFileSync(file);
      if (labelGz && name.endsWith('.gz')) {
        headers['Content-Encoding'] = 'gzip';
        headers['Content-Type'] = 'application/octet-stream';
      } else if (gzipAll) {
        headers['Content-Encoding'] = 'gzip';
        body = zlib.gzipSync(body, { level: 1 });
      }
      res.writeHead(200, headers);
      res.end(body);
    };
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        release(name) {
          const waiting = held.get(name) || [];
          held.delete(name);
          for (const [, res] of waiting) answer(name, res);
        },
        asked: (name) => askedFor.has(name),
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}
