// SPDX-License-Identifier: MIT
// The site installable and kept for visits with no network, where its pages are served over the
// web: the page's web app manifest, and the site's service worker. A page opened as a file can
// have neither (a browser fetches no manifest from a file). A plain script of its own, so that the
// site's index loads it too.
'use strict';
(() => {
  if (!/^https?:$/.test(window.location.protocol))
    return;
  const {manifest} = document.body.dataset;
  if (manifest) {
    const link = document.createElement('link');
    link.rel = 'manifest';
    link.href = manifest;
    document.head.appendChild(link);
  }
  if (!('serviceWorker' in navigator))
    return;
  const worker = new URL('service-worker.js', document.currentScript.src);
  window.addEventListener('load', () => {
    navigator.serviceWorker.register(worker).catch(() => {});  // the pages play on, online only
  });
})();
