// The browser version on a phone-sized touch screen in headless Chromium: the first load and
// its size, the consent form, the menu, a level started and played to its end by taps while a
// second tab changes a setting (each keeps the other's values), a drag that turns the shape,
// a screenshot of the play scene, a reload in the middle of a level and Continue, the back
// gesture in a level, a reload that keeps the record and the consent answer, a
// storage that refuses to save (the notice shows, nothing is lost once there is room), the
// installed page started and played with the network off, the page hidden and shown, a lost
// and restored WebGL context, damaged stored files and names, the safe-area insets of a
// notched phone in portrait and landscape, and the drawing resolution's cap.
//   node browser.test.js SITE_DIR [SCREENSHOT.png]
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { withBrowser, driver } = require('./harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
const shotPath = process.argv[3] || path.join(site, '..', 'play-scene.png');
const kMaxFirstLoad = 3 * 1000 * 1000;  // bytes transferred before the first scene shows
const kViewport = { width: 390, height: 844 };

function log(text) { console.log('web test: ' + text); }

// A PNG screenshot (8-bit RGB or RGBA, as Chromium writes them) as rows of bytes.
function decodePng(png) {
  assert.strictEqual(png.readUInt32BE(12), 0x49484452, 'PNG without IHDR');
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const depth = png[24], type = png[25];
  assert.ok(depth === 8 && (type === 2 || type === 6), 'unexpected PNG form ' + depth + '/' + type);
  const channels = type === 6 ? 4 : 3;
  const parts = [];
  for (let at = 8; at < png.length;) {
    const len = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    if (kind === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + len));
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const rows = [];
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    rows.push(line);
    prev = line;
  }
  return { width, height, channels, rows };
}

function pixelAt(png, x, y) {
  const { channels, rows } = decodePng(png);
  const i = Math.round(x) * channels;
  const row = rows[Math.round(y)];
  return [row[i], row[i + 1], row[i + 2]];
}

// The colours of a PNG screenshot, sampled.
function distinctColours(png) {
  const { width, height, channels, rows } = decodePng(png);
  const colours = new Set();
  for (let y = 0; y < height; y += 7)
    for (let x = 0; x < width; x += 7) {
      const i = x * channels;
      colours.add((rows[y][i] >> 3) << 10 | (rows[y][i + 1] >> 3) << 5 | rows[y][i + 2] >> 3);
    }
  return colours.size;
}

async function main() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), 'no page at ' + site + ' (scripts/web.sh builds it)');
  // One profile for the whole test: the reload must find what the first visit stored.
  await withBrowser(site, 'tritile-chromium-', {
    viewport: kViewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true, failureShot: shotPath + '.failed.png',
  }, async (context, url) => {
    const started = Date.now();
    const page = context.pages()[0] || await context.newPage();
    const problems = [];
    // Error lines a step provokes on purpose, while it runs.
    const expected = [];
    const seen = [];
    const watch = (p, tab) => {
      p.on('pageerror', (e) => problems.push(tab + ' page error: ' + e.message));
      p.on('console', (m) => {
        if (process.env.TRITILE_WEB_VERBOSE) log(tab + ' console: ' + m.text());
        // Coming back from the background asks for the app-open advertisement, which may not
        // have loaded yet: the advertising platform logs that as an error and the game goes on.
        if (m.type() !== 'error' || m.text() === 'App open ad is not ready yet.') return;
        if (expected.some((e) => e.test(m.text()))) seen.push(m.text());
        else problems.push(tab + ' console error: ' + m.text());
      });
    };
    watch(page, 'tab A');
    let transferred = 0;
    page.on('requestfinished', async (request) => {
      const sizes = await request.sizes().catch(() => null);
      if (sizes) transferred += sizes.responseBodySize + sizes.responseHeadersSize;
    });
    const cdp = await context.newCDPSession(page);
    const { probe, state, frames, waitFor, canvasRect, css, tapPoint, where, tap, drag, startFirstLevel } = driver(page, cdp);
    const consoleLines = [];
    page.on('console', (m) => consoleLines.push(m.text()));
    async function waitForConsole(pattern, seconds) {
      for (const end = Date.now() + seconds * 1000; Date.now() < end; await page.waitForTimeout(100))
        if (consoleLines.some((l) => pattern.test(l))) return true;
      return false;
    }
    const waitForPaint = () => page.waitForSelector('#cover.gone', { state: 'attached', timeout: 60000 });
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);

    // One matched set, taken where three tiles of a face are in sight (the shape turned until
    // they are).
    async function matchOne() {
      for (let tries = 0; tries < 60; ++tries) {
        const s = await state();
        if (s.fields['MakeCube.BusyTime'] > 0 || s.fields['MakeCube.RepTime'] > 0) {
          await frames(2);
          continue;
        }
        const left = s.fields['MakeCube.CardAmount'];
        const byFace = new Map();
        for (const t of (await probe('tiles')).filter((x) => !x.selected))
          byFace.set(t.face, (byFace.get(t.face) || []).concat([t]));
        const set = [...byFace.values()].find((list) => list.length >= 3);
        if (!set) {
          await drag({ x: s.width / 2, y: s.height * 0.5 }, 140, 0);
          continue;
        }
        for (const t of set.slice(0, 3)) {
          await tapPoint(t);
          await frames(4);
        }
        if ((await state()).fields['MakeCube.CardAmount'] < left) return;
      }
      throw new Error('no set could be matched');
    }
    // The lines of the kept level that must come back (score, hints, tiles and their faces).
    const keptLevel = () => page.evaluate(() => {
      const v = localStorage.getItem('tritile/file/level-in-play.txt');
      return v && atob(v.substring(4)).split('\n').filter((l) => /^(score|hints|tiles) /.test(l)).join('\n');
    });
    async function resumeAfterReload() {
      await matchOne();
      await matchOne();
      await tap('PbHint');
      await frames(10);
      const before = await state();
      const kept = await keptLevel();
      assert.strictEqual(before.fields['PlayScript.HintCount'], 2, 'the hint was not spent');
      assert.ok(kept && kept.includes('score ' + before.fields['PlayScript.CurrentScore']), 'the level was not kept: ' + kept);
      await page.reload();
      await waitForPaint();
      await waitFor('the menu after a reload in a level', (x) => x.scene === 'Menu', 15);
      await page.waitForTimeout(1500);
      if (process.env.TRITILE_WEB_VERBOSE) await page.screenshot({ path: shotPath + '.continue.png' });
      await tap('Pb_Continue');
      await waitFor('the level continued', (x) => x.scene === 'MainGame', 10);
      await tap('AdsCloseButton', 3).catch(() => {});
      const back = await waitFor('its tiles in place', (x) => x.fields['MakeCube.RunPathFlag'] === true, 30);
      await page.waitForTimeout(1500);
      for (const f of ['PlayScript.CurrentScore', 'PlayScript.HintCount', 'MakeCube.CardAmount'])
        assert.strictEqual(back.fields[f], before.fields[f], f + ' after Continue');
      assert.strictEqual(await keptLevel(), kept, 'Continue did not bring back the same tiles and faces');
      log('a reload at ' + before.fields['MakeCube.CardAmount'] + ' tiles, score ' +
          before.fields['PlayScript.CurrentScore'] + ', 2 hints left came back through Continue');

      const address = page.url();
      for (let i = 0; i < 2; ++i) {
        await page.evaluate(() => history.back());
        await tap('PbNo');  // Stay: only there while the question is shown
        await frames(5);
        assert.strictEqual(page.url(), address, 'the back gesture left the page');
        assert.strictEqual((await state()).scene, 'MainGame', 'the back gesture left the level');
      }
      log('the back gesture in a level asks "Leave this level?"; Stay goes on, twice');
    }

    // 1. First visit: the page loads, the consent form is answered by a tap, the menu shows.
    await page.goto(url + '?seed=1');
    await waitForPaint();
    const firstLoad = transferred;
    log('first load transferred ' + firstLoad + ' bytes (' + (firstLoad / 1e6).toFixed(2) + ' MB) in ' +
        ((Date.now() - started) / 1000).toFixed(1) + ' s');
    await tap('ConsentButton', 20);
    await waitFor('the menu', (s) => s.scene === 'Menu', 15);
    log('consent answered by a tap; the menu shows');

    // The page is an app Chromium would install, and its service worker keeps it.
    const controlled = await page.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((done) => {
      if (navigator.serviceWorker.controller) return done(true);
      navigator.serviceWorker.addEventListener('controllerchange', () => done(true));
      setTimeout(() => done(false), 10000);
    })));
    assert.ok(controlled, 'no service worker took the page');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(installabilityErrors, [], 'Chromium would not install the page');
    log('installable (no installability errors), a service worker keeps the page');

    // A second tab, open from now on: what it stores and what tab A stores must both stay.
    const pageB = await context.newPage();
    watch(pageB, 'tab B');
    const B = driver(pageB, await context.newCDPSession(pageB));
    await pageB.goto(url + '?seed=2');
    await pageB.waitForSelector('#cover.gone', { state: 'attached', timeout: 60000 });
    await B.waitFor('the menu in tab B', (s) => s.scene === 'Menu', 15);
    await page.bringToFront();

    // 2. A level started by taps: Challenge A, its first level.
    if (process.env.TRITILE_WEB_VERBOSE) await page.screenshot({ path: shotPath + '.menu.png' });
    await startFirstLevel();
    log('level 1 of Challenge A started by taps');

    // 3. A one-finger drag turns the shape.
    const before = await probe('tiles');
    assert.ok(before.length > 0, 'no tile in sight');
    await drag({ x: (await state()).width / 2, y: (await state()).height * 0.55 }, 120, 0);
    await frames(10);
    const after = await probe('tiles');
    if (process.env.TRITILE_WEB_VERBOSE) {
      log(JSON.stringify(before.slice(0, 2)) + ' -> ' + JSON.stringify(after.slice(0, 2)));
      await page.screenshot({ path: shotPath + '.drag.png' });
    }
    const moved = before.filter((t) => {
      const a = after.find((u) => u.name === t.name);
      return !a || Math.hypot(a.x - t.x, a.y - t.y) > 5;
    }).length;
    assert.ok(moved > before.length / 2, 'a drag moved only ' + moved + ' of ' + before.length + ' tiles');
    log('a one-finger drag turned the shape');

    // 4. The play scene on a phone screen is a picture, not a blank.
    const shot = await page.screenshot({ path: shotPath });
    const colours = distinctColours(shot);
    assert.ok(colours > 40, 'the play scene shows only ' + colours + ' colours');
    log('screenshot ' + shotPath + ': ' + colours + ' colours');

    // 4b. A reload in the middle of a level: two matches and a hint, then the page reloaded;
    // Continue on the menu brings back the same tiles, score and hints. In the level, the
    // back gesture asks before leaving the page, and asks again after Stay.
    await resumeAfterReload();

    // 5. Played to its end by taps, as a player does: a whole set of one face in sight is taken;
    // a started set is finished when its face shows; when nothing shows the shape is turned, and
    // after some turns a set is collected across views. A set whose last tile stays hidden is
    // left for later. The taps and drags go through the page's touch events.
    const kCollectAfter = 10, kGiveUpAfter = 16;
    let turns = 0, taps = 0, views = 0, stalled = 0, tilt = 0;
    let missed = new Set();  // tiles whose tap took no effect from this view
    const givenUp = new Set();
    async function turn(s) {
      ++turns;
      ++views;
      ++stalled;
      missed = new Set();
      const from = { x: s.width / 2, y: s.height * 0.5 };
      // Now and then from higher or lower: tops and undersides hide tiles too.
      if (views % 6 === 0) await drag(from, 0, [-1, 1, 1, -1][tilt++ % 4] * 90);
      else await drag(from, 140, 0);
    }
    async function tapTiles(list, s) {
      for (const t of list) {
        const before = await state();
        if (before.fields['MakeCube.BusyTime'] > 0 || before.fields['MakeCube.RepTime'] > 0) return;
        await tapPoint(t);
        ++taps;
        await frames(4);
        const after = await state();
        const left = before.fields['MakeCube.CardAmount'], now = after.fields['MakeCube.CardAmount'];
        if (now < left) {
          views = 0;
          givenUp.clear();
        }
        if (now < left || after.fields['MakeCube.SeledCount'] > before.fields['MakeCube.SeledCount']) {
          stalled = 0;
        } else {
          missed.add(t.name);
          return;
        }
        if (now < left) return;
      }
    }
    for (const end = Date.now() + 300000;;) {
      const s = await state();
      const left = s.fields['MakeCube.CardAmount'];
      if (s.fields['MakeCube.FinalFlag'] === true || left === 0) break;
      if (Date.now() > end) {
        await page.screenshot({ path: shotPath + '.stuck.png' });
        throw new Error(left + ' tiles left after ' + taps + ' taps and ' + turns + ' turns (' + shotPath + '.stuck.png)');
      }
      if (s.fields['MakeCube.BusyTime'] > 0 || s.fields['MakeCube.RepTime'] > 0) {
        await frames(2);
        continue;
      }
      const all = await probe('tiles');
      const tiles = all.filter((t) => !missed.has(t.name) && !t.selected);
      const byFace = new Map();
      for (const t of tiles) byFace.set(t.face, (byFace.get(t.face) || []).concat([t]));
      let selectedFace = (all.find((t) => t.selected) || {}).face || null;
      const selectedCount = s.fields['MakeCube.SeledCount'];
      if (selectedCount > 0 && selectedFace && stalled >= kGiveUpAfter) {
        givenUp.add(selectedFace);
        stalled = 0;
      }
      if (selectedFace && givenUp.has(selectedFace)) selectedFace = null;
      if (selectedCount > 0 && !givenUp.size && !selectedFace) {
        await turn(s);  // the selection is out of sight
        continue;
      }
      if (selectedFace) {
        const next = (byFace.get(selectedFace) || []).slice(0, 3 - selectedCount);
        if (next.length) await tapTiles(next, s);
        else await turn(s);
        continue;
      }
      let set = [...byFace.values()].find((list) => list.length >= 3);
      if (!set && views >= kCollectAfter) {
        set = [...byFace.entries()].filter(([face]) => !givenUp.has(face))
          .map(([, list]) => list).sort((a, b) => b.length - a.length)[0];
      }
      if (set) await tapTiles(set.slice(0, 3), s);
      else await turn(s);
    }
    // The records are written as the final panel comes up.
    const finished = await waitFor('the record of the finished level', (s) => s.fields['MenuScript.RecordRunMax'] >= 1, 20);
    await tap('PbHome', 20);
    await waitFor('the menu', (s) => s.scene === 'Menu', 10);
    log('level played to its end: ' + taps + ' taps, ' + turns + ' turns, score ' + finished.fields['PlayScript.CurrentScore']);

    // Tab B heard of the win (its menu's frontier moved) and changes the style; tab A hears that.
    await pageB.bringToFront();
    await B.waitFor('tab A\'s win in tab B', (x) => x.fields['MenuScript.RecordRunMax'] === 1, 10);
    const styleBefore = (await B.state()).fields['MenuScript.SelStyle'];
    await B.tap('Pb_Style');
    const styleB = (await B.waitFor('the style changed in tab B', (x) => x.fields['MenuScript.SelStyle'] !== styleBefore, 5))
      .fields['MenuScript.SelStyle'];
    await pageB.close();
    await page.bringToFront();
    await waitFor('tab B\'s style in tab A', (x) => x.fields['MenuScript.SelStyle'] === styleB, 10);
    log('two tabs: tab B saw tab A\'s win at once, tab A saw tab B\'s style');

    // 6. A reload keeps the record, the other tab's style and the consent answer: no form, the
    // menu after the short wait. The service worker answers it from its copy.
    transferred = 0;
    await page.reload();
    await waitForPaint();
    const s = await waitFor('the menu after the reload', (x) => x.scene === 'Menu', 15);
    const reloaded = transferred;
    const form = await probe('where ConsentButton');
    assert.ok(form.error, 'the consent form came back after a reload');
    await waitFor('tab B\'s style after the reload', (x) => x.fields['MenuScript.SelStyle'] === styleB, 5);
    await page.waitForTimeout(1500);
    await tap('Pb_ChallengeA');
    const grid = await waitFor('the grid', (x) => x.fields['MenuScript.SelChallenge'] === 1, 10);
    assert.strictEqual(grid.fields['MenuScript.RecordRunMax'], 1, 'the next level is not open after a reload');
    assert.strictEqual(grid.fields['MenuScript.RecordCount'][0], 1, 'the win was not kept');
    log('after a reload (' + reloaded + ' bytes over the network): consent kept, level 1 won once, level 2 open, ' +
        'tab B\'s style kept');
    await frames(30);  // the grid has come in
    await tap('Pb_Home');
    await page.waitForTimeout(1500);  // back on the main page

    // 7. Storage that will not keep anything (full): the notice strip shows over the game, the
    // values stay in memory, and once there is room the next hiding of the page saves them.
    expected.push(/Preference store tritile\/prefs: cannot save \(storage full\)/, /^Cannot keep .* for the next visit/);
    await page.evaluate(() => {
      window.realSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    });
    const styleFull = (await state()).fields['MenuScript.SelStyle'];
    await tap('Pb_Style');
    const styleKept = (await waitFor('the style changed', (x) => x.fields['MenuScript.SelStyle'] !== styleFull, 5))
      .fields['MenuScript.SelStyle'];
    await frames(10);
    const strip = await canvasRect();
    // Beside the strip's text, in the screenshot's device pixels.
    const stripAt = [(strip.left + 8) * 2, (strip.top + 4) * 2];
    const shade = pixelAt(await page.screenshot(), ...stripAt);
    assert.ok(shade[0] > 100 && shade[1] < 70 && shade[2] < 70, 'no notice strip at the top: ' + shade);
    assert.ok(seen.some((l) => /cannot save \(storage full\)/.test(l)), 'no line on the failed save');
    await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
    await setHidden(true);
    assert.ok(await waitForConsole(/saving works again/, 5), 'the pending values were not saved once there was room');
    await setHidden(false);
    await frames(10);
    const clear = pixelAt(await page.screenshot(), ...stripAt);
    assert.ok(!(clear[0] > 100 && clear[1] < 70), 'the notice stayed after saving worked again: ' + clear);
    expected.length = 0;
    log('full storage: the notice showed (' + shade + '), the value waited in memory and was saved once there was room');

    // 8. Offline: the game starts from the service worker's copy and a level is played.
    await context.setOffline(true);
    await page.reload();
    await waitForPaint();
    await waitFor('the menu offline', (x) => x.scene === 'Menu', 15);
    // Read as the menu starts.
    await waitFor('the style saved after the full storage', (x) => x.fields['MenuScript.SelStyle'] === styleKept, 5);
    await startFirstLevel();
    let matched = false;
    for (let views = 0; !matched && views < 12; ++views) {
      const before = await state();
      const byFace = new Map();
      for (const t of await probe('tiles')) byFace.set(t.face, (byFace.get(t.face) || []).concat([t]));
      const set = [...byFace.values()].find((list) => list.length >= 3);
      if (!set) {
        await drag({ x: before.width / 2, y: before.height * 0.5 }, 140, 0);
        continue;
      }
      for (const t of set.slice(0, 3)) {
        await tapPoint(t);
        await frames(4);
      }
      const after = await waitFor('a match', (x) => x.fields['MakeCube.CardAmount'] <= before.fields['MakeCube.CardAmount'] - 3, 3)
        .catch(() => null);
      matched = after !== null;
    }
    assert.ok(matched, 'no set could be matched offline');
    await context.setOffline(false);
    log('offline: the page started from the service worker, a level started and a set was matched');

    // 9. The page hidden (another tab, the phone's home button) and shown again: the game goes
    // to the background and comes back, as the advertising platform is told.
    await setHidden(true);
    assert.ok(await waitForConsole(/App State is Background/, 5), 'a hidden page did not go to the background');
    await setHidden(false);
    assert.ok(await waitForConsole(/App State is Foreground/, 5), 'a shown page did not come back to the foreground');
    log('a hidden page went to the background and came back');

    // 10. A lost WebGL context pauses the game; once the browser restores it, the game draws again.
    const lost = await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      const ext = gl && gl.getExtension('WEBGL_lose_context');
      if (!ext) return false;
      ext.loseContext();
      return new Promise((done) => setTimeout(() => { ext.restoreContext(); done(true); }, 300));
    });
    assert.ok(lost, 'no WEBGL_lose_context to try a lost context with');
    const restored = await waitForConsole(/WebGL context restored/, 10);
    assert.ok(restored, 'no restored context after a loss');
    await frames(30);
    const again = distinctColours(await page.screenshot());
    assert.ok(again > 40, 'after a restored context the page shows only ' + again + ' colours');
    log('a lost WebGL context came back and the game draws again (' + again + ' colours)');

    // 11. Damaged stored files are set aside with one console line each, and the game starts
    // without them: here the consent answer (so the form asks again), and names that can be no
    // file (a folder's name, ".", a file inside a file).
    await page.evaluate(() => {
      localStorage.setItem('tritile/file/ads-consent.json', 'b64:%%% not base64');
      for (const name of ['x/', '.', 'a', 'a/b']) localStorage.setItem('tritile/file/' + name, 'b64:e30=');
    });
    seen.length = 0;
    expected.push(/^Stored file (ads-consent\.json|x\/|\.|a\/b) is damaged/);
    await page.reload();
    await waitForPaint();
    await tap('ConsentButton', 20);
    assert.strictEqual(seen.length, 4, 'expected one line for each damaged file, got ' + JSON.stringify(seen));
    const aside = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('tritile/damaged/')));
    assert.strictEqual(aside.length, 4, 'the damaged files were not kept aside: ' + JSON.stringify(aside));
    expected.length = 0;
    log('damaged stored files and names were set aside (' + aside.join(', ') + ') and the consent form asked again');
    await waitFor('the menu', (x) => x.scene === 'Menu', 15);
    await page.waitForTimeout(1500);  // the menu comes in

    // 12. A notched phone: with the safe-area insets of one, the canvas (and so every button and
    // text of the game) keeps inside them, in portrait and in landscape, here in the play scene.
    const inside = async (names, insets, viewport) => {
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
      await frames(10);
      const r = await canvasRect();
      assert.ok(r.left >= insets.left && r.top >= insets.top && r.right <= viewport.width - insets.right &&
                r.bottom <= viewport.height - insets.bottom, 'the canvas lies inside the insets: ' + JSON.stringify(r));
      for (const name of names) {
        const at = await css(await where(name));
        assert.ok(at.x >= insets.left && at.x <= viewport.width - insets.right && at.y >= insets.top &&
                  at.y <= viewport.height - insets.bottom, name + ' lies inside the insets: ' + JSON.stringify(at));
      }
      if (process.env.TRITILE_WEB_VERBOSE) await page.screenshot({ path: shotPath + '.insets-' + viewport.width + '.png' });
      return r;
    };
    const portrait = await inside(['Pb_Easy', 'Pb_Style', 'Pb_Help'], { top: 47, bottom: 34, left: 0, right: 0 }, kViewport);
    const kLandscape = { width: kViewport.height, height: kViewport.width };
    await page.setViewportSize(kLandscape);
    await startFirstLevel();
    const landscape = await inside(['PbHome'], { top: 0, bottom: 21, left: 47, right: 47 }, kLandscape);
    log('safe-area insets kept: portrait canvas ' + JSON.stringify(portrait) + ', landscape play scene ' + JSON.stringify(landscape));
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });
    await page.setViewportSize(kViewport);

    // 13. A device pixel ratio of 3 is drawn at 2 canvas pixels per CSS pixel at most.
    await cdp.send('Emulation.setDeviceMetricsOverride', { ...kViewport, deviceScaleFactor: 3, mobile: true });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await frames(10);
    const sharp = await canvasRect();
    assert.ok(sharp.pixels <= Math.ceil(sharp.width * 2) && sharp.pixels >= Math.floor(sharp.width),
              'at a ratio of 3 the canvas is ' + sharp.pixels + ' pixels across for ' + sharp.width + ' CSS pixels');
    await cdp.send('Emulation.clearDeviceMetricsOverride');
    log('at a device pixel ratio of 3 the canvas draws ' + (sharp.pixels / sharp.width).toFixed(2) + ' pixels per CSS pixel');

    assert.deepStrictEqual(problems, [], 'the page reported problems');
    log('first load: ' + firstLoad + ' bytes transferred (target at most ' + kMaxFirstLoad + ')');
    assert.ok(firstLoad <= kMaxFirstLoad, 'the first load transferred ' + firstLoad + ' bytes, more than ' + kMaxFirstLoad);
    log('passed in ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
  });
}

main().catch((e) => {
  console.error('web test: FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
