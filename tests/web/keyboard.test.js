// The browser version played without a touch screen or a mouse, in headless Chromium: the
// consent form, the menu, the level browser, a whole level and the final card by keyboard
// alone, with the focus ring and the tile cursor read back through the page's probe; then a
// gamepad (the Gamepad API, a standard pad put in navigator.getGamepads) asks to leave the next
// level and leaves it.
//   node keyboard.test.js SITE_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { withBrowser, driver } = require('./harness');

const site = path.resolve(process.argv[2] || 'build-web/test-site');

function log(text) { console.log('keyboard test: ' + text); }

// A standard-layout pad the page reads through navigator.getGamepads, set from the test.
function fakeGamepad() {
  const pad = {
    id: 'Test Pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.__pad = pad;
  window.__padConnected = false;
  navigator.getGamepads = () => [window.__padConnected ? pad : null, null, null, null];
}

async function main() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), 'no page at ' + site + ' (scripts/web.sh builds it)');
  await withBrowser(site, 'tritile-chromium-', {
    viewport: { width: 540, height: 900 },
  }, async (context, url) => {
    const page = context.pages()[0] || await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    if (process.env.TRITILE_WEB_VERBOSE) page.on('console', (m) => log('console: ' + m.text()));
    await page.addInitScript(fakeGamepad);
    // Keys and the pad only: no touch session.
    const { probe, state, frames, waitFor } = driver(page, null);
    async function key(name) {
      await page.keyboard.press(name);
      await frames(3);
    }
    async function waitForFocus(what, name, seconds = 10) {
      const end = Date.now() + seconds * 1000;
      for (let f; ; await page.waitForTimeout(100)) {
        f = await probe('focus');
        if (f.focused === name) return f;
        if (Date.now() > end) throw new Error('the focus is on "' + f.focused + '", not on ' + what);
      }
    }

    // 1. The consent form: the focus starts on its first button, Tab goes round, Return answers.
    await page.goto(url + '?seed=1');
    await page.waitForSelector('#cover.gone', { state: 'attached', timeout: 60000 });
    await waitForFocus('the consent button', 'ConsentButton', 20);
    await key('Tab');
    assert.notStrictEqual((await probe('focus')).focused, 'ConsentButton', 'Tab did not move the focus');
    assert.ok((await probe('focus')).ring, 'no focus ring after Tab');
    await key('Shift+Tab');
    await waitForFocus('the consent button again', 'ConsentButton', 2);
    await key('Enter');
    await waitFor('the menu', (s) => s.scene === 'Menu', 15);
    log('the consent form answered by Tab, Shift+Tab and Return');

    // 2. The menu's focus starts on Easy; the level browser's on the shape.
    await waitForFocus('Easy', 'Pb_Easy');
    await page.waitForTimeout(1500);  // the menu comes in
    await key('ArrowDown');
    await waitForFocus('Challenge A', 'Pb_ChallengeA', 2);
    await key('ArrowUp');
    await key('Enter');
    await waitFor('the level browser', (s) => s.scene === 'Level', 10);
    await waitForFocus('the shape', 'PreviewHitArea');
    await key('Enter');
    await waitFor('the play scene', (s) => s.scene === 'MainGame', 10);
    await waitFor('the tiles in place', (s) => s.fields['MakeCube.RunPathFlag'] === true, 30);
    await page.waitForTimeout(1500);
    log('the menu and the level browser by the arrows and Return');

    // 3. The level by keys: the cursor walked to three tiles of a face, each picked by Return.
    const level = (await state()).fields['MenuScript.SelLevel'];
    await key('ArrowUp');  // shows the cursor
    assert.ok((await probe('focus')).cursor, 'no tile cursor after an arrow');
    for (let tries = 0; tries < 400; ++tries) {
      const s = await state();
      if (s.scene !== 'MainGame' || s.fields['MakeCube.CardAmount'] <= 0) break;
      if (s.fields['MakeCube.BusyTime'] > 0 || s.fields['MakeCube.RepTime'] > 0) {
        await frames(2);
        continue;
      }
      const byFace = new Map();
      for (const t of (await probe('tiles')).filter((x) => !x.selected))
        byFace.set(t.face, (byFace.get(t.face) || []).concat([t]));
      const selected = (await probe('tiles')).filter((x) => x.selected);
      let set = selected.length ? (byFace.get(selected[0].face) || []).slice(0, 3 - selected.length)
                                : ([...byFace.values()].find((l) => l.length >= 3) || []).slice(0, 3);
      if (!set.length) {
        await page.keyboard.down('d');  // turn the shape
        await frames(20);
        await page.keyboard.up('d');
        await frames(3);
        continue;
      }
      for (const t of set) {
        for (const arrow of await probe('arrows ' + t.name)) await key(arrow);
        if ((await probe('focus')).cursor !== t.name) break;
        await key('Enter');
        await frames(4);
      }
    }
    await waitFor('the final card', (s) => s.fields['MakeCube.CardAmount'] === 0, 30);
    await waitForFocus('Next on the final card', 'PbNext', 15);
    await key('Enter');
    await waitFor('the next level', (s) => s.scene === 'MainGame' && s.fields['MenuScript.SelLevel'] === level + 1, 15);
    log('a level played to its end by keys, and the final card\'s Next by Return');

    // 4. A gamepad plugged in now: B asks to leave, the D-pad moves to Leave, A leaves.
    await waitFor('the tiles in place', (s) => s.fields['MakeCube.RunPathFlag'] === true, 30);
    await page.evaluate(() => {
      window.__padConnected = true;
      // As a browser says once a pad is plugged in (or first pressed): the page may be asleep.
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', { value: window.__pad });
      window.dispatchEvent(e);
    });
    await frames(3);
    const press = async (button) => {
      await page.evaluate((b) => { window.__pad.buttons[b].pressed = true; window.__pad.buttons[b].value = 1; window.__pad.timestamp++; }, button);
      await frames(3);
      await page.evaluate((b) => { window.__pad.buttons[b].pressed = false; window.__pad.buttons[b].value = 0; window.__pad.timestamp++; }, button);
      await frames(3);
    };
    // Starting a level may show an interstitial advertisement: its Close has the focus, and A
    // presses it.
    if ((await probe('focus')).focused === 'AdsCloseButton') {
      await press(0);
      await waitForFocus('the board', '', 5);
      log('the interstitial closed by A on its Close button');
    }
    await press(1);
    await waitForFocus('Stay', 'PbNo', 5);
    await press(14);
    await waitForFocus('Leave', 'PbYes', 2);
    await press(0);
    await waitFor('the menu', (s) => s.scene === 'Menu', 10);
    log('a gamepad asked to leave the level with B, moved to Leave with the D-pad and left with A');

    assert.deepStrictEqual(problems, [], 'errors in the page');
  });
}

main().then(() => log('passed'), (e) => {
  console.error('keyboard test: FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
