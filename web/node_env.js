// For Node: the process's environment is the game's (Emscripten otherwise starts from its own).
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  for (var name in process.env) ENV[name] = process.env[name];
}]);
