// SPDX-License-Identifier: MIT
// The screen's size in the window: whole-pixel scaling, in the display's own pixels, where the
// window has room for it; otherwise the largest fit. Room is left below the screen for the
// page's buttons.
'use strict';
(() => {
  const {element, screen} = pcPage;
  const canvas = element('screen');

  const fitScreen = () => {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(window.innerWidth / screen.Width, (window.innerHeight - 96) / screen.Height) * ratio;
    const scale = (room >= 1 ? Math.floor(room) : Math.max(room, 0.25)) / ratio;
    canvas.style.width = `${screen.Width * scale}px`;
    canvas.style.height = `${screen.Height * scale}px`;
  };
  window.addEventListener('resize', fitScreen);
  fitScreen();
})();
