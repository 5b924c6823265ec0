// What a screen reader is told in the browser, on a phone that asks for reduced motion: the
// canvas's role and name, the live region's texts for the scene, the control a key moves the
// focus to, a picked tile's face and a match, and the short fly-in the system's
// prefers-reduced-motion gives.
//   node announce.test.js TEST_SITE_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { withBrowser } = require('./harness');

const site = path.resolve(process.argv[2] || 'build-web/test-site');
const root = path.join(__dirname, '..', '..');

function log(text) { console.log('announce test: ' + text); }

// The faces' English names by picture name, from the game's own tables: the style table lists
// the pictures and the name table has one row per picture, in the same order.
function faceNames() {
  const pictures = fs.readFileSync(path.join(root, 'state', 'FaceStyles.h'), 'utf8')
    .match(/"(mjpng|frpng|plmat)_\w+"/g).map((q) => q.slice(1, -1));
  const rows = [...fs.readFileSync(path.join(root, 'state', 'FaceNames.h'), 'utf8')
    .matchAll(/\{"([^"]+)", "([^"]+)", "[^"]+", "[^"]+"\}/g)];
  assert.strictEqual(rows.length, pictures.length, 'a name for every face picture');
  const names = new Map();
  pictures.forEach((p, i) => names.set(p, { one: rows[i][1], several: rows[i][2] }));
  return names;
}

async function main() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), 'no page at ' + site + ' (scripts/web.sh --tests builds it)');
  const names = faceNames();
  await withBrowser(site, 'tritile-announce-', {
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true, reducedMotion: 'reduce',
  }, async (context, url) => {
    const page = context.pages()[0] || await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    const probe = (what) => page.evaluate((w) => JSON.parse(Module.ccall('tritile_probe', 'string', ['string'], [w])), what);
    const state = () => probe('state');
    const said = () => page.evaluate(() => {
      const live = document.getElementById('announce');
      return live ? live.textContent.replace(/\u00a0$/, '') : null;
    });
    async function waitFor(what, test, seconds) {
      for (const end = Date.now() + seconds * 1000;; await page.waitForTimeout(50)) {
        const s = await state();
        if (test(s)) return s;
        if (Date.now() > end) throw new Error('timed out waiting for ' + what + ' (scene ' + s.scene + ')');
      }
    }
    async function waitForSaid(want, seconds) {
      let last;
      for (const end = Date.now() + seconds * 1000; Date.now() < end; await page.waitForTimeout(50))
        if ((last = await said()) === want) return;
      assert.fail('the live region says ' + JSON.stringify(last) + ', not ' + JSON.stringify(want));
    }
    async function tapAt(p) {
      const s = await state();
      const r = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
      });
      await page.touchscreen.tap(r.left + p.x * r.width / s.width, r.top + (s.height - p.y) * r.height / s.height);
      await page.waitForTimeout(150);
    }
    async function tap(name, seconds) {
      let p;
      for (const end = Date.now() + seconds * 1000; (p = await probe('where ' + name)).error;) {
        if (Date.now() > end) throw new Error(p.error);
        await page.waitForTimeout(100);
      }
      await tapAt(p);
    }

    // No advertisement fills, so none covers the board when the test taps it.
    await page.goto(url + '?seed=1&ads=fill=false');
    await page.waitForSelector('#cover.gone', { state: 'attached', timeout: 60000 });

    // The canvas is named, and the live region is one a screen reader reads out politely.
    const marks = await page.evaluate(() => {
      const c = document.getElementById('canvas'), live = document.getElementById('announce');
      return { role: c.getAttribute('role'), label: c.getAttribute('aria-label'),
               live: live && live.getAttribute('aria-live'), liveRole: live && live.getAttribute('role') };
    });
    assert.strictEqual(marks.role, 'application');
    assert.ok(/Tritile/.test(marks.label || ''), 'the canvas is named: ' + marks.label);
    assert.deepStrictEqual([marks.live, marks.liveRole], ['polite', 'status']);
    await waitForSaid('Tritile, starting', 10);
    log('the canvas is "' + marks.label + '"; the live region says the start');

    await tap('ConsentButton', 20);
    await waitFor('the menu', (s) => s.scene === 'Menu', 15);
    await waitForSaid('Menu', 5);
    log('the menu is said');

    // A key that moves the focus has the control it lands on said, by the game's name for it.
    await page.waitForTimeout(1500);  // the menu comes in
    await page.keyboard.press('ArrowDown');
    const controls = [...fs.readFileSync(path.join(root, 'state', 'ControlSpoken.cpp'), 'utf8')
      .matchAll(/ControlName\{"\w+", "([^"]+)"/g)].map((m) => m[1]);
    let focusSaid;
    for (const end = Date.now() + 3000; Date.now() < end && !controls.includes(focusSaid); await page.waitForTimeout(50))
      focusSaid = await said();
    assert.ok(controls.includes(focusSaid), 'the focus moved by a key is said: ' + JSON.stringify(focusSaid));
    log('the focus moved by a key is said: "' + focusSaid + '"');

    // Challenge A's first level. The system asks for reduced motion: the tiles are in place
    // within about a second of the scene (almost five without).
    await tap('Pb_ChallengeA', 10);
    await waitFor('the Challenge A grid', (s) => s.fields['MenuScript.SelChallenge'] === 1, 10);
    await page.waitForTimeout(1000);
    await tap('Cell0', 10);
    await waitFor('the play scene', (s) => s.scene === 'MainGame', 10);
    const built = Date.now();
    await waitForSaid('Playing, level 1', 5);
    await waitFor('the tiles in place', (s) => s.fields['MakeCube.RunPathFlag'] === true, 30);
    const flyIn = (Date.now() - built) / 1000;
    log('"Playing, level 1" said; the fly-in took ' + flyIn.toFixed(1) + ' s with reduced motion');
    assert.ok(flyIn < 3.5, 'the fly-in took ' + flyIn.toFixed(1) + ' s with reduced motion');
    // The opening keeps its pace, so play begins a moment after the tiles are in place: the
    // first tap that is taken shows it.
    for (const end = Date.now() + 15000; (await state()).fields['MakeCube.SeledCount'] === 0;) {
      if (Date.now() > end) throw new Error('no tap on a tile was taken');
      await tapAt((await probe('tiles'))[0]);
      await page.waitForTimeout(300);
    }

    // A tile picked is said by its face; a whole set in sight is matched and said with what
    // is left. Taps on tiles that cannot be picked from here change nothing and are skipped.
    const tiles = await probe('tiles');
    if (process.env.TRITILE_WEB_VERBOSE) {
      log(JSON.stringify((await state()).fields));
      log(JSON.stringify(tiles.slice(0, 5)));
      await page.screenshot({ path: path.join(os.tmpdir(), 'announce-play.png') });
    }
    const byFace = new Map();
    for (const t of tiles) byFace.set(t.face, (byFace.get(t.face) || []).concat([t]));
    let picked = null, matched = null;
    for (const [face, set] of byFace) {
      if (set.length < 3 || matched) continue;
      for (const t of set) {
        const before = await state();
        await tapAt(t);
        await waitFor('the lock-out', (s) => s.fields['MakeCube.BusyTime'] <= 0, 3);
        const now = await state();
        const left = now.fields['MakeCube.CardAmount'];
        if (process.env.TRITILE_WEB_VERBOSE) log('tapped ' + t.name + ' ' + face + ': selected ' + now.fields['MakeCube.SeledCount'] + ', said ' + await said());
        if (left < before.fields['MakeCube.CardAmount']) {
          matched = { face, left };
          break;
        }
        // A tile behind another takes no tap from this view: this face is left.
        if (!(await probe('tiles')).some((u) => u.name === t.name && u.selected)) break;
        if (!picked) {
          picked = face;
          await waitForSaid(names.get(face).one, 2);
          log('a picked tile is said: "' + names.get(face).one + '"');
        }
      }
    }
    assert.ok(picked, 'no tile in sight could be picked');
    assert.ok(matched, 'no whole set of one face could be matched from the first view');
    const want = 'Three ' + names.get(matched.face).several + ' matched, ' + matched.left + ' tiles left';
    await waitForSaid(want, 2);
    log('the match is said: "' + want + '"');
    assert.deepStrictEqual(problems, []);
    log('passed');
  });
}

main().catch((e) => {
  console.error('announce test: FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
