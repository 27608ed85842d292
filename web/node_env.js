// For Node: the process's environment is the game's (Emscripten otherwise starts from its own),
// and each process has a scratch folder of its own as TMPDIR: every process's id reads 42
// here, and tests that run side by side name their scratch folders by it.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  for (var name in process.env) ENV[name] = process.env[name];
  var fs = require('fs'), os = require('os'), path = require('path');
  var scratch = fs.mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), 'tessarine-node-'));
  ENV['TMPDIR'] = scratch;
  process.on('exit', function () { fs.rmSync(scratch, { recursive: true, force: true }); });
}]);
