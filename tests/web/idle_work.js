// SPDX-License-Identifier: MIT
// The main thread's work while nothing on a page moves, in headless chromium: a blank page's, each
// game's at a prompt, and after a run has ended (two stretches: the first holds the browser's
// one-off collection of the ended run's memory, no script of the page's), as chromium's own task
// time over a stretch of seconds. Run by run_browser_tests.sh --idle-work [SECONDS].
'use strict';
const {startServer, launch, openGame, sleep} = require('./browser.js');

const seconds = Number(process.argv[2] || 10);

// Chromium's main-thread task time, in ms, over the stretch, the page left alone once the site's
// service worker has kept the site (a first visit's one-off work). One DevTools session a page:
// each one open adds its own work.
const sessions = new Map();
const workWhileIdle = async (page) => {
  await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
  if (!sessions.has(page)) {
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    sessions.set(page, cdp);
  }
  const cdp = sessions.get(page);
  const taskMs = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value * 1000;
  await sleep(2000);  // the last frames drawn, and what a change of screen leaves to do
  const before = await taskMs();
  await sleep(seconds * 1000);
  return (await taskMs()) - before;
};

(async () => {
  const server = await startServer();
  const chromium = await launch();
  const results = [];
  try {
    const context = await chromium.browser.createBrowserContext();
    const blank = await context.newPage();
    await blank.goto('about:blank');
    results.push(['a blank page', await workWhileIdle(blank)]);
    await context.close();

    const basehunt = await openGame(chromium.browser, server.address, 'basehunt');
    await basehunt.waitFor((rows) => rows[3].includes('(2/8/10/16)?'), 'the base question');
    await basehunt.settled();
    results.push(['basehunt at its base question', await workWhileIdle(basehunt.page)]);
    await basehunt.close();

    const tablerun = await openGame(chromium.browser, server.address, 'tablerun');
    await tablerun.waitForText('PRESS G WHEN READY TO GO');
    await tablerun.settled();
    results.push(['tablerun at its ready prompt', await workWhileIdle(tablerun.page)]);
    const waits = await tablerun.page.evaluate(() => pcTest.keyWaits());
    await tablerun.type('g');
    await tablerun.settled(waits);
    results.push(['tablerun at a task', await workWhileIdle(tablerun.page)]);
    await tablerun.press('Escape');
    await tablerun.page.keyboard.down('Control');
    await tablerun.press('c');
    await tablerun.page.keyboard.up('Control');
    await tablerun.ended();
    results.push(['tablerun after its end, the first stretch', await workWhileIdle(tablerun.page)]);
    results.push(['tablerun after its end, the next stretch', await workWhileIdle(tablerun.page)]);
    await tablerun.close();
  } finally {
    await chromium.close();
    server.stop();
  }
  for (const [what, ms] of results)
    console.log(`${what}: ${ms.toFixed(1)} ms of main-thread work in ${seconds} s`);
})();
