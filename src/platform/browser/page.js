// The program page: starts km3 (km3.js) on a data disk, from the page's own data
// (a site's program page), from ?data=URL, or from a file chosen or dropped; draws
// its screen on the canvas at the largest whole scale that fits; hands it the keys
// typed while the canvas has the focus; keeps its settings file in local storage
// for each catalogue; collects the printouts. window.km3 serves tests and scripts.
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const stage = document.getElementById("stage");
  const statusLine = document.getElementById("status");
  const downloadButton = document.getElementById("download");
  const printButton = document.getElementById("print");
  const againButton = document.getElementById("again");
  const PrinterFile = "/printer/lpt.prn";

  let run = null;          // the program now running and what the page knows of it
  let disk = null;         // { files: [{ name, bytes }], archive: name } or null for none
  let audio = null;        // the page's sound, made at the first beep after a key
  let keyTyped = false;
  const keyTimes = [];     // for scripts/bench: from a key event to the canvas painted, ms

  function say(text) { statusLine.textContent = text; }

  // ---- The canvas ----

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth * ratio;
    const height = stage.clientHeight * ratio;
    const scale = Math.max(1, Math.floor(Math.min(width / canvas.width, height / canvas.height)));
    canvas.style.width = (canvas.width * scale) / ratio + "px";
    canvas.style.height = (canvas.height * scale) / ratio + "px";
  }
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen?.().catch(() => {});
    canvas.focus();
  }
  document.getElementById("full-screen").addEventListener("click", toggleFullScreen);

  // ---- The settings file, one for each catalogue ----

  function settingsKey(bytes) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < bytes.length; i++) hash = Math.imul(hash ^ bytes[i], 0x01000193) >>> 0;
    return "km3-settings-" + hash.toString(16).padStart(8, "0") + "-" + bytes.length;
  }

  function toBase64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
    return btoa(text);
  }

  function fromBase64(text) {
    const chars = atob(text);
    const bytes = new Uint8Array(chars.length);
    for (let i = 0; i < chars.length; i++) bytes[i] = chars.charCodeAt(i);
    return bytes;
  }

  function settingsName(archive) { return archive.replace(/\.[^.]*$/, "") + ".USR"; }

  function saveSettings(state) {
    if (!state.key) return;
    const name = "/disk/" + settingsName(state.archive);
    try {
      // The program gives its files the modes of a PC's, which the page's file system
      // may read as none at all.
      state.module.FS.chmod(name, 0o644);
      const bytes = state.module.FS.readFile(name);
      localStorage.setItem(state.key, toBase64(bytes));
    } catch (error) {
      // No settings file was written (the program stopped before its Exit item).
    }
  }

  // ---- Printouts ----

  function printoutText(state) {
    if (!state) return "";
    const module = state.module;
    const path = module._malloc(64);
    module.stringToUTF8(PrinterFile, path, 64);
    const text = module.UTF8ToString(module._km3_printout(path));
    module._free(path);
    return text;
  }

  function notePrintouts(state) {
    let size = 0;
    try { size = state.module.FS.stat(PrinterFile).size; } catch (error) { size = 0; }
    downloadButton.disabled = printButton.disabled = size === 0;
    downloadButton.textContent = size === 0 ? "Printouts" : "Printouts (" + size + " bytes)";
  }

  downloadButton.addEventListener("click", () => {
    const blob = new Blob([printoutText(run)], { type: "text/plain;charset=utf-8" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "km3-printout.txt";
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    canvas.focus();
  });

  printButton.addEventListener("click", () => {
    const sheets = document.getElementById("printout");
    sheets.replaceChildren();
    for (const page of printoutText(run).replace(/\f$/, "").split("\f")) {
      const pre = document.createElement("pre");
      pre.textContent = page;
      sheets.append(pre);
    }
    window.print();
    canvas.focus();
  });

  // ---- The speaker ----

  // The sound starts at the first beep after a key (browsers let a page sound only
  // once its user has done something in it); making it at the key itself would cost
  // that key tens of milliseconds.
  function beep(hertz) {
    if (!audio && keyTyped && window.AudioContext) {
      try { audio = new AudioContext(); } catch (error) { audio = null; }
    }
    if (!audio) return;
    if (audio.state === "suspended") audio.resume().catch(() => {});
    const tone = audio.createOscillator();
    const loudness = audio.createGain();
    tone.type = "square";
    tone.frequency.value = hertz;
    loudness.gain.value = 0.08;
    tone.connect(loudness).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.1);
  }

  // ---- Keys ----

  canvas.addEventListener("keydown", (event) => {
    keyTyped = true;
    const state = run;
    if (!state || state.ended) return;
    const module = state.module;
    module.stringToUTF8(event.key, state.keyText, 64);
    module.stringToUTF8(event.code, state.keyText + 64, 64);
    const mods = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState?.("AltGraph") ? 8 : 0);
    if (module._km3_key_down(state.keyText, state.keyText + 64, mods)) event.preventDefault();
    if (module._km3_keys_pending()) {
      state.waiting = false;
      resume(state);
      // From the event's own time, so that the browser's share counts too.
      keyTimes.push(performance.now() - event.timeStamp);
    }
  });
  stage.addEventListener("mousedown", () => setTimeout(() => canvas.focus(), 0));

  // ---- The program ----

  function resume(state) {
    clearTimeout(state.timer);
    state.timer = 0;
    const wakeUp = state.wakeUp;
    state.wakeUp = null;
    if (wakeUp) wakeUp();
  }

  function settle(state) {
    if (!state.waiting && !state.ended) return;
    const waiters = state.idleWaiters;
    state.idleWaiters = [];
    waiters.forEach((resolve) => resolve());
  }

  // What the program calls (library.js), for one run; a run left behind is ignored.
  function pageFor(state) {
    const live = () => state === run;
    return {
      show(heap, rgba, width, height, x, y, w, h) {
        if (!live()) return;
        if (canvas.width !== width || canvas.height !== height) {
          canvas.width = width;
          canvas.height = height;
          fit();
        }
        const image = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, width * height * 4), width, height);
        context.putImageData(image, 0, 0, x, y, w, h);
      },
      wait(ms, wakeUp) {
        state.wakeUp = wakeUp;
        if (ms >= 0 && live()) state.timer = setTimeout(() => resume(state), ms);
      },
      waiting() {
        state.waiting = true;
        if (!state.firstWait) state.firstWait = performance.now();
        notePrintouts(state);
        settle(state);
      },
      beep(hertz) { if (live()) beep(hertz); },
      title(text) { if (live()) document.title = "km3 - " + text; },
      copy(text) {
        if (!live()) return;
        state.copied = text;
        navigator.clipboard?.writeText(text).catch(() => {});
      },
      fullScreen() { if (live()) toggleFullScreen(); },
      finished() {
        state.ended = true;
        state.waiting = false;
        saveSettings(state);
        notePrintouts(state);
        againButton.hidden = false;
        say("The program has ended.");
        settle(state);
      },
    };
  }

  function optionsOfPage() {
    const options = [];
    const memory = params.get("memory");
    const date = params.get("date");
    if (memory) options.push("--memory=" + memory);
    if (params.get("mono") === "1") options.push("--mono");
    if (date) options.push("--date=" + date);
    return options;
  }

  // A page from file:// may not read the files beside it: the program's WebAssembly
  // then comes as a script.
  let wasmBinary = null;
  async function programBytes() {
    if (location.protocol !== "file:") return {};
    if (!wasmBinary) {
      if (!window.km3Wasm) {
        await new Promise((loaded, failed) => {
          const script = document.createElement("script");
          script.src = "km3-wasm.js";
          script.onload = loaded;
          script.onerror = () => failed(new Error("cannot load km3-wasm.js"));
          document.head.append(script);
        });
      }
      wasmBinary = fromBase64(window.km3Wasm);
      delete window.km3Wasm;
    }
    return { wasmBinary };
  }

  async function start(chosen) {
    disk = chosen;
    againButton.hidden = true;
    const state = { module: null, ended: false, waiting: false, idleWaiters: run ? run.idleWaiters : [],
      wakeUp: null, timer: 0, key: "", archive: "", copied: "", firstWait: 0, snapshots: 0 };
    if (run) resume(run);   // let the run left behind see that it is no longer shown
    run = state;
    const module = await createKm3({ page: pageFor(state), thisProgram: "km3", ...await programBytes(),
      print: (line) => console.log(line), printErr: (line) => console.warn(line) });
    state.module = module;
    state.keyText = module._malloc(128);
    // The program starts in the data disk's folder and is named as the user would
    // type it there, so that its screens and messages read as on a PC.
    module.FS.mkdir("/disk");
    module.FS.mkdir("/printer");
    module.FS.chdir("/disk");
    const args = [];
    if (disk) {
      state.archive = disk.archive;
      for (const file of disk.files) module.FS.writeFile("/disk/" + file.name, file.bytes);
      const archive = disk.files.find((file) => file.name === disk.archive);
      state.key = settingsKey(archive.bytes);
      const kept = localStorage.getItem(state.key);
      if (kept) module.FS.writeFile("/disk/" + settingsName(disk.archive), fromBase64(kept));
      args.push("--data=" + disk.archive);
      say("");
    } else {
      args.push("--data=KM3.DAT");
    }
    args.push("--printer=FILE:" + PrinterFile, ...optionsOfPage());
    notePrintouts(state);
    canvas.focus();
    module.callMain(args);
  }

  // The archive of a set of files: KM3.DAT if there, else the first *.DAT.
  function diskOf(files) {
    const named = files.filter((file) => /^[^/]+$/.test(file.name));
    const archive = named.find((file) => file.name.toUpperCase() === "KM3.DAT") ||
      named.find((file) => /\.dat$/i.test(file.name));
    return archive ? { files: named, archive: archive.name } : null;
  }

  async function openFiles(list) {
    const files = [];
    for (const file of list) files.push({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
    const chosen = diskOf(files);
    if (!chosen) {
      say("No data disk among the files: a data disk's archive ends in .DAT (KM3.DAT).");
      return;
    }
    start(chosen);
  }

  document.getElementById("open").addEventListener("change", (event) => {
    if (event.target.files.length > 0) openFiles([...event.target.files]);
    event.target.value = "";
  });
  stage.addEventListener("dragover", (event) => {
    event.preventDefault();
    stage.classList.add("dropping");
  });
  stage.addEventListener("dragleave", () => stage.classList.remove("dropping"));
  stage.addEventListener("drop", (event) => {
    event.preventDefault();
    stage.classList.remove("dropping");
    if (event.dataTransfer.files.length > 0) openFiles([...event.dataTransfer.files]);
  });
  againButton.addEventListener("click", () => start(disk));

  // ---- For tests and scripts ----

  function idle() {
    return new Promise((resolve) => {
      const state = run;
      if (state && (state.ended || (state.waiting && !(state.module && state.module._km3_keys_pending())))) resolve();
      else (state ? state.idleWaiters : []).push(resolve);
    });
  }

  window.km3 = {
    idle,
    snapshot() { return run && run.module ? run.module.UTF8ToString(run.module._km3_snapshot()) : ""; },
    picture() {
      const module = run.module;
      const at = module._km3_picture();
      const width = module.HEAP32[at >> 2];
      const height = module.HEAP32[(at >> 2) + 1];
      const still = document.createElement("canvas");
      still.width = width;
      still.height = height;
      const pixels = new Uint8ClampedArray(module.HEAPU8.slice(at + 8, at + 8 + width * height * 4).buffer);
      still.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
      return still.toDataURL("image/png");
    },
    printout() { return printoutText(run); },
    ended() { return !!(run && run.ended); },
    copied() { return run ? run.copied : ""; },
    timings() { return { firstWait: run ? run.firstWait : 0, keys: keyTimes.slice() }; },
  };

  // ---- Where the data disk comes from ----

  async function begin() {
    fit();
    if (window.km3Disk) {
      const bytes = fromBase64(window.km3Disk.data);
      start({ files: [{ name: window.km3Disk.name, bytes }], archive: window.km3Disk.name });
      return;
    }
    const url = params.get("data");
    if (!url) {
      start(null);
      return;
    }
    try {
      const response = await fetch(url);
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      const bytes = new Uint8Array(await response.arrayBuffer());
      let name = decodeURIComponent(new URL(url, location.href).pathname.split("/").pop() || "");
      if (!/\.dat$/i.test(name) || name.includes("/")) name = "KM3.DAT";
      start({ files: [{ name, bytes }], archive: name });
    } catch (error) {
      say("Cannot load the data disk " + url + ": " + error.message);
      start(null);
    }
  }
  begin();
})();
