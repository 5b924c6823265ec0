// The browser's frame rate where it costs most: the largest level (Challenge B's, the most
// tiles) turning steadily (D held) on a 390x844 phone at a device pixel ratio of 3, in headless
// Chromium drawing WebGL 2 in software (SwiftShader), beside its floor, the same page at a ratio
// of 1. It counts the pictures the page's frame loop drew over a few seconds and says whether
// the ratio of 3 meets its target.
//   node fps.bench.js [TEST_SITE] [--strict] [--seconds N]
// TEST_SITE is the test page's site (default build-web/test-site, which ./test builds);
// --strict exits 1 when the target is missed. `./test --bench-web` builds and runs it.
'use strict';
const path = require('path');
const { chromium } = require('playwright-core');
const { chromiumPath, startServer, chromiumFlags, newProfile, driver } = require('./harness');
const fs = require('fs');

const kViewport = { width: 390, height: 844 };
const kTargetFps = 45;
const kChallengeB = 2;

const argv = process.argv.slice(2);
const strict = argv.includes('--strict');
const secondsAt = argv.indexOf('--seconds');
const seconds = secondsAt >= 0 ? Number(argv[secondsAt + 1]) : 5;
const site = path.resolve(argv.find((a, i) => !a.startsWith('--') && argv[i - 1] !== '--seconds') || 'build-web/test-site');

function say(text) { console.log('web bench: ' + text); }

// The page at one device pixel ratio, in a browser of its own: the pictures a second while the
// largest level turns, and the canvas it drew them on.
async function measure(url, ratio) {
  const profile = newProfile('tritile-bench-');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args: chromiumFlags(), viewport: kViewport, deviceScaleFactor: ratio,
    hasTouch: true, isMobile: true,
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    const { probe, waitFor, canvasRect, tap } = driver(page, await context.newCDPSession(page));
    // No advertisement fills: nothing covers the board.
    await page.goto(url + '?seed=1&ads=fill=false');
    await page.waitForSelector('#cover.gone', { state: 'attached', timeout: 60000 });
    await tap('ConsentButton', 20);
    await waitFor('the menu', (s) => s.scene === 'Menu', 15);
    const level = await page.evaluate((mode) => Module.ccall('tritile_play_level', 'number', ['number', 'number'], [mode, -1]),
                                      kChallengeB);
    const playing = await waitFor('the tiles in place', (s) => s.scene === 'MainGame' && s.fields['MakeCube.RunPathFlag'] === true, 60);
    await page.waitForTimeout(1500);  // the hand-over to the player after the fly-in
    await page.keyboard.down('KeyD');
    await page.waitForTimeout(2000);  // turning at its steady rate, the first pictures' uploads done
    const read = () => page.evaluate(() => ({ at: performance.now(),
      c: JSON.parse(Module.ccall('tritile_probe', 'string', ['string'], ['page'])) }));
    const from = await read();
    const rectFrom = await canvasRect();
    await page.waitForTimeout(seconds * 1000);
    const to = await read();
    const rect = await canvasRect();
    await page.keyboard.up('KeyD');
    const elapsed = (to.at - from.at) / 1000;
    return {
      ratio, level, tiles: playing.fields['MakeCube.CardAmount'],
      fps: (to.c.pictures - from.c.pictures) / elapsed,
      steps: (to.c.steps - from.c.steps) / elapsed,
      canvas: rect.pixels + 'x' + Math.round(rect.pixels * rect.height / rect.width),
      drawnRatio: rect.pixels / rect.width, drawnRatioFrom: rectFrom.pixels / rectFrom.width,
    };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error('no test page at ' + site + ' (./test builds it)');
  const { server, url } = await startServer(site);
  try {
    const rows = [];
    for (const ratio of [3, 1]) rows.push(await measure(url, ratio));
    const [high, floor] = rows;
    say('Challenge B level ' + (high.level + 1) + ' (' + high.tiles + ' tiles) turning, ' + kViewport.width + 'x' +
        kViewport.height + ' CSS pixels, headless Chromium, WebGL 2 in software, ' + seconds + ' s each');
    for (const r of rows) {
      const lowered = Math.abs(r.drawnRatio - r.drawnRatioFrom) > 1e-3 ? ' (lowered from ' + r.drawnRatioFrom.toFixed(2) + ')' : '';
      say('device pixel ratio ' + r.ratio + (r === floor ? ' (the floor)' : '') + ': ' + r.fps.toFixed(1) +
          ' fps, ' + r.steps.toFixed(1) + ' steps a second, canvas ' + r.canvas + ' (' + r.drawnRatio.toFixed(2) +
          ' pixels per CSS pixel' + lowered + ')');
    }
    const met = high.fps >= kTargetFps;
    say('ratio 3: ' + high.fps.toFixed(1) + ' fps, ' + (100 * high.fps / floor.fps).toFixed(0) + ' % of the floor, target >= ' +
        kTargetFps + ' fps: ' + (met ? 'met' : 'MISSED'));
    if (strict && !met) process.exitCode = 1;
  } finally {
    server.kill();
  }
}

main().catch((e) => {
  console.error('web bench: FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
