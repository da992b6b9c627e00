// SPDX-License-Identifier: MIT
// The screen's size in the window: the largest that fits the room the page's controls leave,
// with the PC's shape kept, measured after layout and again whenever the room or the display's
// pixel ratio changes (a resize, a turned phone, a zoom); whole display pixels per PC pixel
// where that fills the room well, otherwise the largest fit, and always crisp. A button puts
// the game in full screen.
'use strict';
(() => {
  const {element, screen} = pcPage;
  const FillsWell = 0.9;  // a whole-number scale is taken if it gives this share of the largest fit
  const play = element('play');
  const stage = element('stage');
  const controls = element('controls');
  const box = element('screen-box');

  // Display pixels per PC pixel for room of this many display pixels.
  const scaleFor = (width, height) => {
    const largest = Math.min(width / screen.Width, height / screen.Height);
    const whole = Math.floor(largest);
    return whole >= 1 && whole / largest >= FillsWell ? whole : largest;
  };

  // A CSS length from the room's edge, near offset, that puts the screen's edge on a whole display pixel.
  const onWholePixel = (edge, offset, ratio) => Math.round((edge + offset) * ratio) / ratio - edge;

  // The room for the screen: the stage beside the controls; above them, the window's height they
  // leave, since there the stage takes the screen's height and the controls follow it.
  const besideControls = () => getComputedStyle(play).flexDirection === 'row';
  const roomForScreen = () => {
    const stageBox = stage.getBoundingClientRect();
    if (besideControls())
      return stageBox;
    const style = getComputedStyle(play);
    const height = document.documentElement.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) -
                   parseFloat(style.rowGap) - controls.getBoundingClientRect().height;
    return {left: stageBox.left, top: stageBox.top, width: stageBox.width, height};
  };

  const fit = () => {
    const ratio = window.devicePixelRatio || 1;
    const room = roomForScreen();
    if (room.width <= 0 || room.height <= 0)
      return;
    const scale = scaleFor(room.width * ratio, room.height * ratio);
    const width = Math.max(1, Math.floor(screen.Width * scale));
    const height = Math.max(1, Math.floor(screen.Height * scale));
    box.style.width = `${width / ratio}px`;
    box.style.height = `${height / ratio}px`;
    box.style.left = `${onWholePixel(room.left, (room.width - width / ratio) / 2, ratio)}px`;
    box.style.top = `${onWholePixel(room.top, 0, ratio)}px`;
    play.style.setProperty('--screen-height', `${height / ratio}px`);
    screen.resize(width, height, ratio);
  };

  // The room in display pixels changes with the window, the layout and the zoom alike.
  const watch = new ResizeObserver(fit);
  watch.observe(play, {box: 'device-pixel-content-box'});
  watch.observe(stage, {box: 'device-pixel-content-box'});
  watch.observe(controls);
  window.addEventListener('resize', fit);
  fit();

  const fullscreen = element('fullscreen');
  if (document.fullscreenEnabled) {
    fullscreen.hidden = false;
    fullscreen.addEventListener('click', () => {
      if (document.fullscreenElement)
        document.exitFullscreen();
      else
        element('play').requestFullscreen().catch(() => {});
    });
    document.addEventListener('fullscreenchange', () => {
      fullscreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    });
  }
})();
