// The page asks for no animation frame while nothing moves, and everything that can change the
// game brings the frames back: in headless Chromium on a phone-sized touch screen, an idle menu
// and an idle play scene (after a full-screen advertisement closed) run no step and no
// animation-frame callback for 3 s, and after a tap, a key, a resize, the page hidden and shown
// and the end of a hint's moment (a timer the game asked for), the game answers and falls
// asleep again.
//   node idle.test.js SITE_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { withBrowser, driver } = require('./harness');

const site = path.resolve(process.argv[2] || 'build-web/test-site');
const kViewport = { width: 390, height: 844 };
const kQuiet = 3;  // seconds a sleeping page is watched for

function log(text) { console.log('idle test: ' + text); }

async function main() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), 'no page at ' + site + ' (scripts/web.sh builds it)');
  await withBrowser(site, 'tritile-chromium-', {
    viewport: kViewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  }, async (context, url) => {
    const page = context.pages()[0] || await context.newPage();
    const problems = [];
    const lines = [];
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('console', (m) => {
      lines.push(m.text());
      if (process.env.TRITILE_WEB_VERBOSE) log('console: ' + m.text());
      // Back from the background the app-open advertisement is asked for, and may not be loaded.
      if (m.type() === 'error' && m.text() !== 'App open ad is not ready yet.') problems.push('console error: ' + m.text());
    });
    const { probe, state, waitFor, tap, tapPoint, startFirstLevel } = driver(page, await context.newCDPSession(page));
    const counters = () => probe('page');

    // Waits until the page sleeps with no timer due soon (the game asks to be woken for its
    // countdowns, the advertising platform's answers...), then watches it for a few seconds: no
    // animation frame, no step.
    async function staysAsleep(what, seconds = 20) {
      const end = Date.now() + seconds * 1000;
      for (let c; !((c = await counters()).asleep && (c.wakeIn === null || c.wakeIn > kQuiet + 0.5));) {
        if (Date.now() > end) throw new Error(what + ': the page never slept for ' + kQuiet + ' s: ' + JSON.stringify(c));
        await page.waitForTimeout(50);
      }
      const from = await counters();
      await page.waitForTimeout(kQuiet * 1000);
      const to = await counters();
      const frames = to.animationFrames - from.animationFrames, steps = to.steps - from.steps;
      assert.ok(to.asleep && frames === 0 && steps === 0,
                what + ': ' + frames + ' animation frames and ' + steps + ' steps in ' + kQuiet + ' s asleep');
      log(what + ': asleep, 0 animation frames and 0 steps in ' + kQuiet + ' s');
      return to;
    }
    // Something woke the page: it stepped and drew since `before`.
    async function woke(what, before) {
      const now = await counters();
      assert.ok(now.steps > before.steps && now.pictures > before.pictures,
                what + ' did not wake the page: ' + JSON.stringify(before) + ' -> ' + JSON.stringify(now));
    }
    // An unselected tile in sight is tapped while the page sleeps: it is selected (or its set of
    // three goes). A tile partly behind another may not be the one a tap finds, so up to three
    // are tried, each after the page fell asleep again.
    async function pickTile(what) {
      for (let tries = 0; tries < 3; ++tries) {
        await waitFor('the board ready', (s) => s.fields['MakeCube.BusyTime'] <= 0 && s.fields['MakeCube.RepTime'] <= 0, 10);
        for (const end = Date.now() + 10000; !(await counters()).asleep; await page.waitForTimeout(50))
          assert.ok(Date.now() < end, 'the page did not fall asleep before a tap ' + what);
        const before = (await state()).fields;
        const tile = (await probe('tiles')).filter((t) => !t.selected)[tries];
        assert.ok(tile, 'no tile in sight');
        await tapPoint(tile);
        for (const end = Date.now() + 2000; Date.now() < end; await page.waitForTimeout(100)) {
          if ((await state()).fields['MakeCube.CardAmount'] < before['MakeCube.CardAmount']) return;
          if ((await probe('tiles')).some((t) => t.name === tile.name && t.selected)) return;
        }
      }
      assert.fail('three taps on tiles ' + what + ' were lost');
    }

    await page.goto(url + '?seed=3');
    await page.waitForSelector('#cover.gone', { state: 'attached', timeout: 60000 });
    await tap('ConsentButton', 20);
    await waitFor('the menu', (s) => s.scene === 'Menu', 15);

    // 1. The menu, come in and left alone; a timer the game asked for (here the advertising
    // platform's) wakes it by itself.
    let timed;
    for (const end = Date.now() + 15000; !((timed = await counters()).asleep && timed.wakeIn > 0.2);) {
      assert.ok(Date.now() < end, 'the menu never slept with a timer set');
      await page.waitForTimeout(20);
    }
    await page.waitForTimeout(timed.wakeIn * 1000 + 300);
    assert.ok((await counters()).steps > timed.steps, 'the timer of a sleep did not wake the page: ' + JSON.stringify(timed));
    log('a timer the game asked for woke the sleeping page after ' + timed.wakeIn.toFixed(2) + ' s');
    await staysAsleep('the idle menu');

    // 2. A level started by taps; the interstitial advertisement it brings is closed by a tap.
    const adsBefore = lines.filter((l) => /Interstitial ad full screen content opened/i.test(l)).length;
    await startFirstLevel();
    const adShown = lines.filter((l) => /Interstitial ad full screen content opened/i.test(l)).length > adsBefore;
    assert.ok(adShown, 'no interstitial showed as the level started');
    // A tap after a sleep is a tap: the press comes after the slept time, not before it.
    let c = await staysAsleep('the idle play scene after the interstitial closed');
    await pickTile('after the interstitial closed and a sleep');
    await woke('a tap', c);

    // 3. A key: H asks for a hint, whose bulb shows a set for a moment and goes by itself.
    c = await staysAsleep('after a tap');
    const hints = (await state()).fields['PlayScript.HintCount'];
    await page.keyboard.press('KeyH');
    await waitFor('the hint spent by H', (s) => s.fields['PlayScript.HintCount'] === hints - 1, 3);
    await woke('a key', c);
    c = await staysAsleep('after the hint\'s moment');

    // 4. A resize: the canvas follows the viewport at once.
    const height = (await state()).height;
    await page.setViewportSize({ width: kViewport.width, height: kViewport.height - 100 });
    await waitFor('the canvas resized', (s) => s.height < height, 3);
    await woke('a resize', c);
    c = await staysAsleep('after a resize');
    await pickTile('after a resize');

    // 5. The page hidden (another tab, the phone's home button) and shown again.
    c = await staysAsleep('before the page is hidden');
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(500);
    await setHidden(false);
    await waitFor('the foreground', () => lines.includes('App State is Foreground'), 5);
    await woke('the page shown again', c);
    await staysAsleep('back from the background');
    await pickTile('back from the background');

    assert.deepStrictEqual(problems, [], 'the page reported problems');
    log('passed');
  });
}

main().catch((e) => {
  console.error('idle test: FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
