// SPDX-License-Identifier: MIT
// The time from navigation to a game's first screen drawn, in headless chromium, the start key
// pressed as soon as the page can take it. Run by run_browser_tests.sh --first-screen [RUNS].
'use strict';
const {startServer, launch} = require('./browser.js');

const runs = Number(process.argv[2] || 5);

const firstScreenMs = async (browser, address, game) => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${address}/test/${game}.html`, {waitUntil: 'domcontentloaded'});
  await page.waitForFunction(() => globalThis.pcTest !== undefined);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => pcTest.firstScreenMs() !== null);
  const ms = await page.evaluate(() => pcTest.firstScreenMs());
  await context.close();
  return ms;
};

(async () => {
  const server = await startServer();
  const chromium = await launch();
  try {
    for (const game of ['basehunt', 'tablerun']) {
      const times = [];
      for (let i = 0; i < runs; ++i)
        times.push(await firstScreenMs(chromium.browser, server.address, game));
      times.sort((a, b) => a - b);
      const median = times[Math.floor(times.length / 2)];
      console.log(`${game}: first screen ${median.toFixed(0)} ms after navigation (median of ${runs}; ` +
                  `${times[0].toFixed(0)}-${times[times.length - 1].toFixed(0)} ms)`);
    }
  } finally {
    await chromium.close();
    server.stop();
  }
})();
