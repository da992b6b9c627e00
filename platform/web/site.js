// SPDX-License-Identifier: MIT
// The page around one game is a few plain scripts sharing one object, pcPage, each adding its
// part in the order the page loads them (plain scripts, so that a page opened as a file runs them
// too). This first one says which game the page plays and where the site's files are.
'use strict';
(() => {
  const {game, site, keeps} = document.body.dataset;

  // One of the site's scripts, asked for while the page runs.
  const loadScript = (name) => new Promise((resolve, reject) => {
    const tag = document.createElement('script');
    tag.src = `${site}${name}`;
    tag.onload = resolve;
    tag.onerror = reject;
    document.head.appendChild(tag);
  });

  globalThis.pcPage = {
    game,
    site,   // the site's folder, relative to the page
    keeps,  // the file a player may bring to the game's page; empty for a game that keeps none
    // The game's own script, by far the largest file, asked for before the page's other scripts run.
    gameLoaded: loadScript(`${game}.js`),
    element: (id) => document.getElementById(id),
    // Touch is the way in (a phone, a tablet): taps rather than clicks, on-screen keys.
    touchFirst: window.matchMedia('(hover: none) and (pointer: coarse)').matches,
    loadScript,
    delay: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  };
})();
