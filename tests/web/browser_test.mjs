// browser_test.mjs — the web build in headless chromium (SwiftShader WebGL2) on a phone's
// touch screen, driven through the DevTools protocol (puppeteer-core):
//   a new player loads the page (loading bar, canvas at the screen's size and pixel ratio, no
//   scrolling), answers the consent dialog by touch, opens the privacy page (a recorded link,
//   no browser tab), goes Play → One and finds level 2 locked; the portrait note shows when the
//   phone turns; the autopilot (?autoplay=1) wins level 1 in the page; after the reload the
//   consent and the unlocked level 2 are still there; level 2 is played with two fingers holding
//   two buttons at once, and the frame changes under both; hiding the page pauses the level and
//   silences the sound; then a mode Two level. Screenshots of the menu, the mode One level and
//   the mode Two level are written to SHOT_DIR.
//
// Usage: node browser_test.mjs SITE_DIR SHOT_DIR   (puppeteer-core from NODE_PATH)
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const [siteDir, shotDir] = process.argv.slice(2);
if (!siteDir || !shotDir) {
  console.error('usage: node browser_test.mjs SITE_DIR SHOT_DIR');
  process.exit(2);
}
const CHROMIUM = process.env.TRACKWORKS_CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_PORTRAIT = { ...PHONE, width: 360, height: 800, isLandscape: false };
const SMALL = { ...PHONE, width: 320, height: 180, deviceScaleFactor: 1 };  // quick frames for the autopilot
const UI_DUMP = '/tmp/ui.txt';

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) {
    passes++;
    console.log('ok   ' + what);
  } else {
    failures++;
    console.log('FAIL ' + what);
  }
  return ok;
}
class Fatal extends Error {}  // already counted as a failure; the rest of the run cannot go on
function fatal(what) {
  check(false, what);
  throw new Fatal(what);
}
function must(ok, what) {
  if (!ok) fatal(what);
  check(true, what);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- A static server for the site, on the loopback only ---------------------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json' };
function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': fs.statSync(file).size, 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- The game's controls, from the front end's list of active widgets (TRACKWORKS_UI_DUMP) ----
async function controls(page) {
  const text = await page.evaluate((file) => {
    try { return FS.readFile(file, { encoding: 'utf8' }); } catch (e) { return ''; }
  }, UI_DUMP).catch(() => '');
  const lines = text.split('\n').filter(Boolean);
  if (!lines.length) return { scene: '', modal: false, found: {} };
  const head = lines[0].split(' ');
  const found = {};
  for (const line of lines.slice(1)) {
    const [kind, p, x, y, w, h, on] = line.split('\t');
    const name = p.split('/').pop();
    if (!(name in found)) found[name] = { kind, path: p, x: +x, y: +y, w: +w, h: +h, on: on === '1' };
  }
  return { scene: head[1], modal: head[5] === '1', found };
}

// The progress store as the game keeps it in the page's storage.
async function progress(page) {
  const text = await page.evaluate(() => {
    try { return FS.readFile('/data/progress.json', { encoding: 'utf8' }); } catch (e) { return '{}'; }
  });
  return JSON.parse(text);
}

async function waitFor(page, name, { scene, timeout = 60000, interactable = true } = {}) {
  const deadline = Date.now() + timeout;
  let last = { scene: '' };
  while (Date.now() < deadline) {
    last = await controls(page);
    const card = last.found['Close'];  // a house-ad interstitial covers the screen: close it first
    if (card && card.path === 'Ad/Close' && name !== 'Close') {
      if (card.on) await page.touchscreen.tap(card.x, card.y);
      await sleep(200);
      continue;
    }
    const c = last.found[name];
    if (c && (!interactable || c.on) && (!scene || last.scene === scene)) return c;
    await sleep(200);
  }
  const seen = Object.entries(last.found || {}).map(([n, c]) => (c.on ? n : `(${n})`)).join(' ');
  fatal(`no ${interactable ? 'interactable ' : ''}${name} within ${timeout / 1000} s (scene ${last.scene}: ${seen})`);
}

async function tap(page, name, options) {
  const c = await waitFor(page, name, options);
  await page.touchscreen.tap(c.x, c.y);
  await sleep(150);
  return c;
}

// Two fingers down on two controls at once, held, then both lifted.
async function holdTwo(page, client, a, b, ms) {
  const points = [{ x: a.x, y: a.y, id: 1 }, { x: b.x, y: b.y, id: 2 }];
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  await sleep(ms);
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function canvasPixels(page, rect) {
  // The screenshot is in device pixels; a control's rect is in CSS pixels.
  const shot = await page.screenshot({ encoding: 'base64', clip: rect });
  return Buffer.from(shot, 'base64');
}

function differs(a, b) {
  return a.length !== b.length || !a.equals(b);
}

async function openPage(browser, viewport, query = '', recordLinks = true) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  await page.evaluateOnNewDocument((dump, opener) => {
    // Links are recorded, never opened: by the game (as on the desktop), and should one reach
    // the page, by the page.
    window.trackworksEnv = { TRACKWORKS_UI_DUMP: dump, TRACKWORKS_URL_OPENER: opener };
    window.openedLinks = [];
    window.open = (url) => { window.openedLinks.push(String(url)); return null; };
  }, UI_DUMP, recordLinks ? 'record' : '');
  await page.setViewport(viewport);
  await page.goto(`${origin}/index.html${query}`);
  return { page, log };
}

async function started(page, timeout = 60000) {
  const ok = await page.waitForFunction(() => document.getElementById('loading').style.display === 'none', { timeout, polling: 200 })
    .then(() => true, () => false);
  if (!ok) fatal(`the game did not start within ${timeout / 1000} s`);
}

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// ------------------------------------------------------------------------------------------------
const server = await serve(path.resolve(siteDir));
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trackworks-browser-'));
fs.mkdirSync(shotDir, { recursive: true });
const browser = await puppeteer.launch({
  executablePath: CHROMIUM,
  headless: true,
  userDataDir: profile,
  protocolTimeout: 600000,  // the autopilot's run holds the page for a while on a slow machine
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', '--autoplay-policy=user-gesture-required'],
});

try {
  // --- First visit: a new player --------------------------------------------------------------
  {
    // This visit lets the game hand links to the page, whose window.open only records them.
    const { page, log } = await openPage(browser, PHONE, '', false);
    const barSeen = await page.waitForFunction(
      () => parseFloat(document.getElementById('bar-fill').style.width) >= 100 ||
            document.getElementById('loading').style.display === 'none', { timeout: 60000, polling: 200 }).then(() => true, () => false);
    check(barSeen, 'the loading bar fills while the files arrive');
    await started(page);

    const layout = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { cw: c.clientWidth, ch: c.clientHeight, w: c.width, h: c.height, iw: innerWidth, ih: innerHeight,
               dpr: devicePixelRatio, scrollH: document.scrollingElement.scrollHeight,
               scrollW: document.scrollingElement.scrollWidth, touchAction: getComputedStyle(c).touchAction,
               viewport: document.querySelector('meta[name=viewport]').content };
    });
    check(layout.cw === layout.iw && layout.ch === layout.ih, `the canvas fills the screen (${layout.cw}×${layout.ch})`);
    const ratio = layout.w / layout.cw;
    check(ratio >= 1 && ratio <= layout.dpr + 0.01 && Math.abs(layout.h / layout.ch - ratio) < 0.02,
          `the canvas draws at a pixel ratio up to the device's (${ratio.toFixed(2)} of ${layout.dpr})`);
    check(layout.scrollH <= layout.ih && layout.scrollW <= layout.iw, 'the page does not scroll');
    check(layout.touchAction === 'none' && /user-scalable=no/.test(layout.viewport), 'touch does not zoom or pan');

    const audioBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await tap(page, 'Allow', { timeout: 30000 });
    await sleep(300);
    const audioAfter = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(audioAfter === 'running', `sound runs after the first touch (before it: ${audioBefore})`);
    // This browser draws on the CPU (SwiftShader): GL_RENDERER says only "WebKit WebGL", the
    // renderer the page unmasks says SwiftShader, so the edges get the edge pass, not MSAA.
    const glLine = log.find((l) => /^gl: /.test(l)) || '(no "gl:" line)';
    check(/swiftshader/i.test(glLine) && /anti-aliasing: edge pass/.test(glLine),
          `a browser that draws in software gets the edge pass (${glLine})`);

    await tap(page, 'Privacy', { scene: 'MainMenu' });
    await sleep(300);
    const links = await page.evaluate(() => window.openedLinks);
    check(links.length === 1 && /privacy/.test(links[0]), `Privacy opens its page through the browser (${links.join(', ')})`);
    await page.screenshot({ path: path.join(shotDir, 'menu.png') });

    await tap(page, 'Play', { scene: 'MainMenu' });
    await tap(page, 'One', { timeout: 15000 });
    await waitFor(page, '1', { timeout: 10000 });
    await setHidden(page, true);  // the menu's first-start defaults are written out when the page is hidden
    await setHidden(page, false);
    const fresh = await progress(page);
    check(fresh.LevelUnlocked1 === 1 && fresh.LevelUnlocked2 === 0, 'a new player has level 1 open and level 2 not');

    await page.setViewport(PHONE_PORTRAIT);
    await sleep(300);
    const turnShown = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    await page.setViewport(PHONE);
    await sleep(300);
    const turnGone = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none');
    check(turnShown && turnGone, 'held upright the page asks to turn the phone, and the note goes when it is turned');
    await page.close();
    if (log.some((l) => /pageerror|Aborted/.test(l))) check(false, 'no page errors: ' + log.filter((l) => /pageerror|Aborted/.test(l)).join(' | '));
  }

  // --- The autopilot wins levels in the page (a scripted run in the browser) ----------------
  {
    // Level 15 comes second: the autopilot opens it for its run, so the mode Two visit finds it open.
    const { page, log } = await openPage(browser, SMALL, '?autoplay=1,15');
    const done = await page.waitForFunction(() => document.getElementById('loading').style.display === 'none',
                                            { timeout: 240000, polling: 500 }).then(() => true, () => false);
    const won = done && log.some((l) => /^level 1: won/.test(l)) && log.some((l) => /^level 15: won/.test(l));
    if (!won) console.log('  the page said: ' + log.filter((l) => /level|rror|Abort|scripted/.test(l)).join(' / '));
    must(won, 'the autopilot wins levels 1 and 15 in the page');
    // The win is written to the page's storage; wait until it has been written back. The first
    // write of a new browser profile can take seconds on a loaded machine (8 s seen on 2 cores).
    const written = await page.waitForFunction(() => window.storageWrites > 0, { timeout: 90000, polling: 200 })
      .then(() => true, () => false);
    if (!written) {
      console.log('  the page said: ' + log.filter((l) => /storage|level|syncfs/.test(l)).join(' / '));
      console.log('  storage: ' + JSON.stringify(await page.evaluate(() => Module.storageState())));
    }
    check(written, 'the progress is written back to the browser\'s storage');
    await page.close();
  }

  // --- Back again: progress and the consent answer were kept -----------------------------------
  {
    const { page, log } = await openPage(browser, PHONE);
    const client = await page.target().createCDPSession();
    await started(page);
    await waitFor(page, 'Play', { scene: 'MainMenu', timeout: 30000 });
    const { modal } = await controls(page);
    check(!modal, 'the consent answer is remembered after a reload');
    await tap(page, 'More', { scene: 'MainMenu' });
    await sleep(300);
    const opened = await page.evaluate(() => window.openedLinks.length);
    check(opened === 0 && log.some((l) => /^url: recorded https:/.test(l)),
          'with the recording opener a link is only recorded, as on the desktop');
    await tap(page, 'Play', { scene: 'MainMenu' });
    await tap(page, 'One', { timeout: 15000 });
    await waitFor(page, '2', { timeout: 10000 });
    must((await progress(page)).LevelUnlocked2 === 1, 'after the reload level 2 is open: the win of level 1 was kept');
    await tap(page, '2');
    await tap(page, 'Got_It', { scene: 'GamePlay', timeout: 30000 });

    // Two fingers at once: feed the drill and swing the boom; both sliders move.
    const down = await waitFor(page, 'Drill_Down', { timeout: 15000 });
    const swing = await waitFor(page, 'Swing_Right', { timeout: 15000 });
    const { found } = await controls(page);
    const area = (c) => ({ x: c.x - c.w / 2, y: c.y - c.h / 2, width: c.w, height: c.h });
    const watched = ['Feed_Slider', 'Swing_Slider'].filter((n) => found[n]).map((n) => area(found[n]));
    const whole = { x: 0, y: 0, width: PHONE.width, height: PHONE.height };
    const before = [await canvasPixels(page, whole), ...(await Promise.all(watched.map((r) => canvasPixels(page, r))))];
    await holdTwo(page, client, down, swing, 1500);
    await sleep(200);
    const after = [await canvasPixels(page, whole), ...(await Promise.all(watched.map((r) => canvasPixels(page, r))))];
    check(differs(before[0], after[0]), 'the frame on screen changes while two fingers hold two buttons');
    check(watched.length === 2 && differs(before[1], after[1]) && differs(before[2], after[2]),
          'both held buttons took effect at once (the feed and the swing slider both moved)');
    await page.screenshot({ path: path.join(shotDir, 'mode_one_level.png') });

    await setHidden(page, true);
    await sleep(300);
    const paused = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none');
    await setHidden(page, false);
    const resumeButton = await waitFor(page, 'Resume', { timeout: 5000 }).then(() => true, () => false);
    check(resumeButton, 'hiding the page pauses the level');
    check(paused === 'suspended', `hiding the page silences the sound (${paused})`);
    await page.close();
    if (log.some((l) => /pageerror|Aborted/.test(l))) check(false, 'no page errors: ' + log.filter((l) => /pageerror|Aborted/.test(l)).join(' | '));
  }

  // --- A mode Two level -------------------------------------------------------------------------
  {
    const { page } = await openPage(browser, PHONE);
    await started(page);
    await tap(page, 'Play', { scene: 'MainMenu', timeout: 30000 });
    await tap(page, 'Two', { timeout: 15000 });
    await tap(page, '15', { timeout: 10000 });
    await waitFor(page, 'Pause_btn', { scene: 'GamePlay', timeout: 30000 });
    await sleep(1500);
    await page.screenshot({ path: path.join(shotDir, 'mode_two_level.png') });
    check(true, 'a mode Two level runs in the page');
    await page.close();
  }

  // --- Storage the browser refuses: the page says so and the game plays on ------------------
  const refusals = {
    'no IndexedDB at all': () => Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined }),
    'IndexedDB refuses to open': () => {
      IDBFactory.prototype.open = function () { throw new DOMException('refused for the test', 'InvalidStateError'); };
    },
  };
  for (const [name, refuse] of Object.entries(refusals)) {
    const page = await browser.newPage();
    const log = [];
    page.on('console', (m) => log.push(m.text()));
    page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
    await page.evaluateOnNewDocument(refuse);
    await page.evaluateOnNewDocument((dump) => { window.trackworksEnv = { TRACKWORKS_UI_DUMP: dump }; }, UI_DUMP);
    await page.setViewport(PHONE);
    await page.goto(`${origin}/index.html`);
    await started(page);
    const note = await page.evaluate(() => {
      const n = document.getElementById('note');
      return getComputedStyle(n).display !== 'none' ? n.textContent : '';
    });
    check(/Progress cannot be kept in this browser/.test(note), `${name}: the page says progress cannot be kept`);
    await tap(page, 'Allow', { timeout: 30000 });
    const play = await waitFor(page, 'Play', { scene: 'MainMenu', timeout: 20000 }).then(() => true, () => false);
    check(play && !log.some((l) => /pageerror|Aborted/.test(l)), `${name}: the game plays on`);
    await page.close();
  }
} catch (e) {
  if (!(e instanceof Fatal)) {  // a Fatal was counted when it was checked
    console.log('FAIL ' + (e.stack || e));
    failures++;
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
