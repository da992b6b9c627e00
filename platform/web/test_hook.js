// SPDX-License-Identifier: MIT
// Only in test pages: the page hands its view of the run to the browser tests.
'use strict';
globalThis.pcTestHook = (view) => { globalThis.pcTest = view; };
