// The page players get, as Lighthouse (mobile) judges it on Debian's Chromium: the four scores
// printed against their targets, and the players' page checked for what only the test page
// may carry (the tests' probe).
//   node lighthouse.test.js SITE_DIR [SCORES.txt]
// SCORES.txt gets the score lines too, for ./test to print whatever ctest shows.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { chromiumPath, startServer, chromiumFlags, newProfile } = require('./harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
// Scores from 0 to 100. Performance depends on the machine's speed (WebGL is drawn in software
// here), so it is reported; the others do not, and must reach theirs.
const kTargets = { performance: 95, accessibility: 90, 'best-practices': 95, seo: 95 };
const kTimed = new Set(['performance']);

const scoresPath = process.argv[3];
const scores = [];
function log(text) { console.log('lighthouse test: ' + text); }

async function main() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), 'no page at ' + site + ' (scripts/web.sh builds it)');
  for (const name of fs.readdirSync(site).filter((n) => /\.(js|html)$/.test(n)))
    assert.ok(!fs.readFileSync(path.join(site, name), 'utf8').includes('tritile_probe'),
              'the players\' page carries the tests\' probe (' + name + ')');
  const { server, url } = await startServer(site);
  const { default: lighthouse } = await import('lighthouse');
  const chromeLauncher = await import('chrome-launcher');
  const profile = newProfile('tritile-lighthouse-');
  const flags = chromiumFlags('--headless=new');
  const chrome = await chromeLauncher.launch({ chromePath: chromiumPath, chromeFlags: flags, userDataDir: profile,
                                               logLevel: 'silent' });
  const started = Date.now();
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                           onlyCategories: Object.keys(kTargets) });
    const lhr = result.lhr;
    if (lhr.runtimeError) throw new Error('Lighthouse: ' + lhr.runtimeError.message);
    const failed = [];
    for (const [id, target] of Object.entries(kTargets)) {
      const category = lhr.categories[id];
      const score = Math.round(category.score * 100);
      const short = score < target;
      const line = category.title + ': ' + score + ' (target ' + target + ')' + (short ? ' BELOW' : '');
      log(line);
      scores.push('lighthouse: ' + line);
      if (!short) continue;
      // What cost the points, for whoever looks next.
      for (const ref of category.auditRefs.filter((r) => r.weight > 0)) {
        const audit = lhr.audits[ref.id];
        if (audit.score !== null && audit.score < 1)
          log('  ' + ref.id + ': ' + Math.round(audit.score * 100) + (audit.displayValue ? ' (' + audit.displayValue + ')' : ''));
      }
      if (id === 'performance') {
        const tasks = ((lhr.audits['long-tasks'] || {}).details || {}).items || [];
        for (const t of tasks.slice(0, 5))
          log('  long task: ' + Math.round(t.duration) + ' ms at ' + Math.round(t.startTime) + ' ms (' + t.url + ')');
      }
      if (!kTimed.has(id)) failed.push(category.title);
    }
    log('ran in ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
    if (scoresPath) fs.writeFileSync(scoresPath, scores.join('\n') + '\n');
    assert.deepStrictEqual(failed, [], 'below target');
  } finally {
    await chrome.kill();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('lighthouse test: FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
