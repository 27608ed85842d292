// For Node: the process's own id (Emscripten answers 42 in every process, and tests that run
// side by side name their scratch folders by it).
mergeInto(LibraryManager.library, {
  getpid: function () { return process.pid; },
});
