// The page's side of the game, run before the program starts: the lasting storage of the
// player's data, sound that may start with the first touch, and addresses opened in new tabs.
// (Part of the program's own script: emscripten runs it first.)

if (typeof window !== 'undefined' && !(typeof ENVIRONMENT_IS_PTHREAD !== 'undefined' && ENVIRONMENT_IS_PTHREAD)) {
  // The player's data folder lives in the page's memory and is kept in the browser's
  // IndexedDB: loaded before main runs, written back after each commit of the settings.
  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir('/persistent');
    FS.mount(IDBFS, {}, '/persistent');
    addRunDependency('persistent-storage');
    FS.syncfs(true, function (error) {
      if (error) console.warn('brumvale: saved progress could not be read (' + error + '); starting afresh');
      removeRunDependency('persistent-storage');
    });
  });

  var storageWriting = false;
  var storageWriteAgain = false;
  Module.storageWrites = 0;  // writes finished, for the page's tests
  Module.flushPersistentStorage = function () {
    if (storageWriting) {
      storageWriteAgain = true;
      return;
    }
    storageWriting = true;
    FS.syncfs(false, function (error) {
      storageWriting = false;
      if (error) console.warn('brumvale: progress could not be saved (' + error + ')');
      Module.storageWrites++;
      if (storageWriteAgain) {
        storageWriteAgain = false;
        Module.flushPersistentStorage();
      }
    });
  };

  // Browsers let a page open a tab only while a touch or click is being handled. The game
  // asks between frames, so a refused tab opens at the person's next touch or click.
  var waitingAddress = null;
  Module.openInNewTab = function (address) {
    var tab = window.open(address, '_blank');
    if (tab) {
      tab.opener = null;
    } else {
      waitingAddress = address;
    }
  };

  // Sound: the audio context is created suspended and may only be resumed while a touch,
  // click or key is being handled. A touch counts only when it ends.
  var onPersonActed = function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (waitingAddress) {
      var address = waitingAddress;
      waitingAddress = null;
      Module.openInNewTab(address);
    }
  };
  ['touchend', 'pointerup', 'mouseup', 'keydown'].forEach(function (name) {
    window.addEventListener(name, onPersonActed, true);
  });
}
