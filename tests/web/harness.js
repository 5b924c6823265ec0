// What every browser test shares: the development server on a free port, Chromium started as
// this machine runs it headless (WebGL 2 through SwiftShader, none of the background
// connections a closed network refuses, no sandbox only for root, who cannot have one), and the
// game in a tab driven through the test page's probe and real touch events.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');

const chromiumPath = process.env.TRITILE_CHROMIUM || '/usr/lib/chromium/chromium';

// Serves `site` on 127.0.0.1 at a port the system picks; resolves with the server and its address.
function startServer(site) {
  const server = spawn(process.execPath, [path.join(__dirname, '..', '..', 'platform', 'web', 'serve.js'), site, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
    server.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
      if (m) resolve({ server, url: m[0] });
    });
  });
}

function chromiumFlags(headless = '--headless') {
  const flags = [headless, '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

// A fresh browser profile, so no run sees what another stored.
function newProfile(prefix) { return fs.mkdtempSync(path.join(os.tmpdir(), prefix)); }

// Serves `site` and starts Chromium in a fresh profile (named from `prefix`) with Playwright's
// `options`; runs `use(context, url)` and then closes the browser, the server and the profile,
// whatever happened. With `failureShot`, a failure first saves what the page showed there.
async function withBrowser(site, prefix, { failureShot, ...options }, use) {
  const { chromium } = require('playwright-core');
  const { server, url } = await startServer(site);
  const profile = newProfile(prefix);
  try {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath, args: chromiumFlags(), ...options,
    });
    try {
      return await use(context, url);
    } catch (e) {
      const page = failureShot && context.pages()[0];
      if (page) await page.screenshot({ path: failureShot }).catch(() => {});
      throw e;
    } finally {
      await context.close();
    }
  } finally {
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The game in one tab: its probe, its frames, and taps and drags through real touch events.
function driver(page, cdp) {
  const probe = (what) => page.evaluate((w) => JSON.parse(Module.ccall('tritile_probe', 'string', ['string'], [w])), what);
  const state = () => probe('state');
  const frames = (n) => page.evaluate((count) => new Promise((done) => {
    const step = () => (--count <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
  async function waitFor(what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const s = await state();
      if (test(s)) return s;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what + ' (scene ' + s.scene + ')');
      await page.waitForTimeout(100);
    }
  }
  const canvasRect = () => page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
             pixels: document.getElementById('canvas').width };
  });
  // Game pixels (from the canvas's bottom-left) to the page's CSS pixels.
  async function css(p) {
    const s = await state();
    const r = await canvasRect();
    return { x: r.left + p.x * r.width / s.width, y: r.top + (s.height - p.y) * r.height / s.height };
  }
  async function tapPoint(p) {
    const at = await css(p);
    await page.touchscreen.tap(at.x, at.y);
    await frames(3);
  }
  // Where a button or an object shows, once it does.
  async function where(name, seconds = 10) {
    let p;
    for (const end = Date.now() + seconds * 1000; (p = await probe('where ' + name)).error;) {
      if (Date.now() > end) throw new Error(p.error);
      await page.waitForTimeout(100);
    }
    return p;
  }
  const tap = async (name, seconds = 10) => tapPoint(await where(name, seconds));
  async function drag(from, dx, dy) {
    const at = await css(from);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y }] });
    // A finger rests a moment before the game takes it for a drag, as a player's does.
    await page.waitForTimeout(250);
    for (let i = 1; i <= 10; ++i) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: at.x + dx * i / 10, y: at.y + dy * i / 10 }] });
      await frames(1);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await frames(2);
    // A finger lifted while it moves flicks the shape on for a moment: wait until it rests.
    for (const end = Date.now() + 3000; Date.now() < end; await frames(2)) {
      const f = (await state()).fields;
      if (f['FreeLookCam.RotXVal'] === 0 && f['FreeLookCam.RotYVal'] === 0) break;
    }
  }
  // Challenge A's first level, from the menu's main page, until the player may act.
  async function startFirstLevel() {
    await page.waitForTimeout(1500);  // the menu comes in
    await tap('Pb_ChallengeA');
    await waitFor('the Challenge A grid', (s) => s.fields['MenuScript.SelChallenge'] === 1, 10);
    await frames(30);
    await tap('Cell0');
    await waitFor('the play scene', (s) => s.scene === 'MainGame', 10);
    // Starting a level may show an interstitial advertisement; the player closes it.
    await tap('AdsCloseButton', 3).catch(() => {});
    await waitFor('the tiles in place', (s) => s.fields['MakeCube.RunPathFlag'] === true, 30);
    await page.waitForTimeout(1500);  // the hand-over to the player after the fly-in
  }
  return { probe, state, frames, waitFor, canvasRect, css, tapPoint, where, tap, drag, startFirstLevel };
}

module.exports = { chromiumPath, startServer, chromiumFlags, newProfile, withBrowser, driver };
