// SPDX-License-Identifier: MIT
// The speaker: square waves on the browser's audio clock, and the program's waits measured by it
// while sound runs, so that a tune keeps its rhythm. A browser sounds a page only once a key or a
// tap has unlocked it. The sound button silences tones and bell alike, remembered for the next
// visit; the waits last as long either way.
'use strict';
(() => {
  const {element, delay} = pcPage;
  const Volume = 0.08;
  const BellHz = 880;
  const BellSeconds = 0.15;
  const AudioLeadSeconds = 0.03;  // a wait ends this early, so the next tone is scheduled in time
  const AudioLateSeconds = 0.25;  // a program this far behind the audio clock starts afresh

  let audio = null;
  let audioCursor = 0;  // the audio time the program's waits have reached
  let audioIdle = true;  // the program has waited for a key since
  let sounding = null;
  const tones = [];     // every tone scheduled: frequency, start and stop on the audio clock
  const SoundSetting = 'pcgames-sound';  // in the browser's local storage: "off" while silenced

  // The setting as the player left it, where the browser keeps it (not always: a private window).
  const remembered = () => {
    try {
      return localStorage.getItem(SoundSetting) !== 'off';
    } catch {
      return true;
    }
  };
  let soundOn = remembered();

  const audioRunning = () => audio !== null && audio.state === 'running';

  const unlock = () => {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!audio && AudioContext)
      audio = new AudioContext();
    if (audio)
      audio.resume();
  };

  // The program's time on the audio clock: ahead of it by up to the lead while a tune plays, so
  // notes follow each other exactly, and kept so when the page runs a little late; caught up with
  // it after a key wait or when far behind. A sounding tone keeps it, so the tone lasts exactly
  // as long as the waits made while it sounds.
  const audioNow = () => {
    if (!sounding && (audioIdle || audio.currentTime > audioCursor + AudioLateSeconds))
      audioCursor = Math.max(audioCursor, audio.currentTime);
    audioIdle = false;
    return audioCursor;
  };

  const squareWave = (frequency, start) => {
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    gain.gain.value = Volume;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    return oscillator;
  };

  const toneOff = () => {
    if (!sounding)
      return;
    const stop = audioNow();
    sounding.oscillator.stop(stop);
    sounding.record.stop = stop;
    sounding = null;
  };

  const toneOn = (frequency) => {
    toneOff();
    if (!audioRunning() || !soundOn)
      return;  // no sound yet, or none wanted: the waits still last as long
    const start = audioNow();
    const record = {frequency, start, stop: null};
    tones.push(record);
    sounding = {oscillator: squareWave(frequency, start), record};
  };

  const bell = () => {
    if (audioRunning() && soundOn)
      squareWave(BellHz, audio.currentTime).stop(audio.currentTime + BellSeconds);
  };

  // A wait measured by the audio clock while sound runs; the page's own clock bounds it should
  // the audio clock stall, and it ends early once cut() holds (the page being closed).
  const sleep = async (milliseconds, cut) => {
    if (!audioRunning())
      return delay(milliseconds);
    audioNow();
    audioCursor += milliseconds / 1000;
    const deadline = performance.now() + milliseconds + 100;
    for (;;) {
      const left = audioCursor - AudioLeadSeconds - audio.currentTime;
      if (left <= 0 || performance.now() >= deadline || cut())
        return undefined;
      await delay(Math.min(left * 1000, deadline - performance.now()));
    }
  };

  const button = element('sound');
  const showSetting = () => {
    button.textContent = soundOn ? 'Sound: on' : 'Sound: off';
  };
  button.addEventListener('click', () => {
    soundOn = !soundOn;
    if (!soundOn && sounding)
      sounding.oscillator.disconnect();  // silent at once; the game still ends the tone in its time
    try {
      localStorage.setItem(SoundSetting, soundOn ? 'on' : 'off');
    } catch {
      // kept for this visit only
    }
    showSetting();
  });
  showSetting();

  pcPage.sound = {
    unlock,
    toneOn,
    toneOff,
    bell,
    sleep,
    // The program waits for a key: the tone after it starts from the audio clock's present.
    idle: () => { audioIdle = true; },
    tones: () => tones.map((tone) => ({...tone})),
    state: () => (audio ? audio.state : 'none'),
  };
})();
