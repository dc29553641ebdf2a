// The game test server: speaks the client's envelope (POST, "x-method", RC4 under the secret, gzip both
// ways, "x-errno", "x-errmsg", "x-server-time") over the schema files of src/network/proto and the route
// table routes.json; keeps players with token pairs and what the route modules in game/ keep.
// Usage: node game-server.js --secret S [--cert PEM --key PEM] [--proto DIR] [--res DIR] [--data DIR]
//   [--port N] [--log] [--detached]
// Prints "port <n>" once listening on 127.0.0.1 (port N, else a free one), then answers each JSON line on stdin
// with one JSON line (see "ops" below); exits when stdin closes, unless --detached. --data keeps what the server
// holds in that folder, one JSON file per module, rewritten (temporary file, then rename) before an answer goes
// out that follows a change; a file there that does not read stops the start with one line naming it. --log
// writes one line per request on stderr.
"use strict";
const fs = require("fs");
const http = require("http");
const https = require("https");
const path = require("path");
const readline = require("readline");
const zlib = require("zlib");
const protobuf = require("protobufjs");

// "--name value", or "--name" alone (true) when no value follows.
const args = {};
for (let i = 2; i < process.argv.length; i++) {
  const name = process.argv[i].replace(/^--/, "");
  const value = process.argv[i + 1];
  if (value === undefined || value.startsWith("--")) args[name] = true;
  else (args[name] = value), i++;
}
const secret = Buffer.from(typeof args.secret === "string" ? args.secret : "", "utf8");
// Every body is enciphered under the secret, and RC4 has no key schedule without a key.
if (secret.length === 0) {
  process.stderr.write("game-server: --secret is required: an empty secret enciphers nothing\n");
  process.exit(1);
}
const srcDir = path.resolve(__dirname, "../../src");
const protoDir = args.proto || path.join(srcDir, "network/proto");
const kNamespace = "QuenlowSDK.Network.API.Protocol.";

// Every schema file, imports resolved from src/ as the client's build resolves them.
const root = new protobuf.Root();
root.resolvePath = (origin, target) => (fs.existsSync(target) ? target : path.join(srcDir, target));
root.loadSync(
  fs.readdirSync(protoDir).filter((f) => f.endsWith(".proto")).map((f) => path.join(protoDir, f)),
  { keepCase: true }
);
root.resolveAll();
const routes = JSON.parse(fs.readFileSync(path.join(__dirname, "routes.json"), "utf8"));
const byPathAndMethod = new Map();
for (const [name, row] of Object.entries(routes)) byPathAndMethod.set(row.uri + " " + row.method, name);

function messageType(name) {
  try {
    return root.lookupType(kNamespace + name);
  } catch (e) {
    return null;
  }
}

// RC4 over a whole buffer, a fresh state per call (the client's cipher).
function rc4(key, data) {
  if (key.length === 0) throw new Error("RC4: the key is empty");
  const s = new Uint8Array(256);
  for (let i = 0; i < 256; i++) s[i] = i;
  for (let i = 0, j = 0; i < 256; i++) {
    j = (j + s[i] + key[i % key.length]) & 255;
    [s[i], s[j]] = [s[j], s[i]];
  }
  const out = Buffer.alloc(data.length);
  for (let n = 0, i = 0, j = 0; n < data.length; n++) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    [s[i], s[j]] = [s[j], s[i]];
    out[n] = data[n] ^ s[(s[i] + s[j]) & 255];
  }
  return out;
}

const toObjectOptions = { longs: String, enums: String, bytes: String, defaults: false, arrays: true, objects: true };

// State a test can reset: players by id, token owners, scripts per route, requests seen, the clock.
const state = {};
function reset() {
  state.players = new Map();
  state.tokens = new Map();  // token -> player id
  state.refreshTokens = new Map();
  state.scripts = new Map();  // route -> list of pending faults, first first
  state.requests = [];
  state.held = [];  // answers kept back by a script's "hold"
  state.clock = null;  // fixed server time in ms, or null for the real clock
  state.serial = 0;
  state.faults = { delay: 0, errorRate: 0, random: null, errno: undefined, status: 500, bodyBytes: 0, garbage: false,
                   socketCut: false };
  for (const m of modules) if (m.reset) m.reset(state);
  for (const name of keepers.keys()) dirty.add(name);
}
function now() {
  return state.clock !== null ? state.clock : Date.now();
}

function issueTokens(player, lifetimeMs) {
  if (player.token) state.tokens.delete(player.token);
  if (player.refreshToken) state.refreshTokens.delete(player.refreshToken);
  state.serial += 1;
  player.token = "tok-" + player.id + "-" + state.serial;
  player.refreshToken = "ref-" + player.id + "-" + state.serial;
  if (lifetimeMs !== undefined) player.tokenLifetime = lifetimeMs;
  player.tokenExpire = now() + player.tokenLifetime;
  state.tokens.set(player.token, player.id);
  state.refreshTokens.set(player.refreshToken, player.id);
  return { id: player.id, token: player.token, refreshToken: player.refreshToken, tokenExpire: player.tokenExpire };
}
function addPlayer(id, lifetimeMs) {
  const player = { id, tokenLifetime: 3600 * 1000 };
  state.players.set(id, player);
  return issueTokens(player, lifetimeMs);
}

// Route modules: each file of game/ exports function(server) and registers handlers and ops on it.
const handlers = new Map();  // request name -> function(ctx) -> {errno, errmsg, reply}
const plainPaths = [];  // [prefix, function(req, res, record)] for GET and HEAD outside the envelope
const ops = new Map();  // stdin op -> function(command) -> answer object
const modules = [];
const attachers = [];  // function(web) of modules that serve on the web server itself (the socket channels)
// What each module keeps in the data folder: name -> {save() -> value, load(value)}; Maps, Sets and BigInts
// inside the value survive the round trip. Handlers and ops mark their module (and the players) changed.
const keepers = new Map();
const dumpers = [];  // [name, function(player id) -> what the module holds for that player]
const dirty = new Set();
let loading = "players";  // the module whose registrations are being made
const server = {
  secret,
  state,
  now,
  addPlayer,
  issueTokens,
  messageType,
  handle(name, fn) {
    handlers.set(name, changes(loading, fn));
  },
  op(name, fn) {
    ops.set(name, changes(loading, fn));
  },
  keep(save, load) {
    keepers.set(loading, { save, load });
  },
  dump(fn) {
    dumpers.push([loading, fn]);
  },
  onReset(fn) {
    modules.push({ reset: fn });
  },
  attach(fn) {
    attachers.push(fn);
  },
  routes,
  handler: (name) => handlers.get(name),
  authenticate: (token) => authenticate(token),
  rc4: (data) => rc4(secret, data),
  plain(prefix, fn) {
    plainPaths.push([prefix, fn]);
  },
  args,
};
function changes(module, fn) {
  return (...a) => {
    dirty.add(module);
    dirty.add("players");
    return fn(...a);
  };
}
const moduleDir = path.join(__dirname, "game");
if (fs.existsSync(moduleDir))
  for (const f of fs.readdirSync(moduleDir).sort())
    if (f.endsWith(".js")) {
      loading = f.slice(0, -3);
      require(path.join(moduleDir, f))(server);
    }
loading = "players";
server.keep(
  () => ({ players: state.players, tokens: state.tokens, refreshTokens: state.refreshTokens, serial: state.serial }),
  (v) => Object.assign(state, { players: v.players, tokens: v.tokens, refreshTokens: v.refreshTokens, serial: v.serial })
);
server.dump((id) => state.players.get(id) || null);

// The data folder's files: tagged JSON for the values JSON lacks.
const dataDir = args.data ? path.resolve(String(args.data)) : null;
const toText = (value) =>
  JSON.stringify(
    value,
    (k, v) => {
      if (v instanceof Map) return { $map: [...v.entries()] };
      if (v instanceof Set) return { $set: [...v] };
      if (typeof v === "bigint") return { $bigint: v.toString() };
      return v;
    },
    1
  );
const fromText = (text) =>
  JSON.parse(text, (k, v) => {
    if (v && typeof v === "object" && !Array.isArray(v)) {
      if (Array.isArray(v.$map)) return new Map(v.$map);
      if (Array.isArray(v.$set)) return new Set(v.$set);
      if (typeof v.$bigint === "string") return BigInt(v.$bigint);
    }
    return v;
  });
const written = new Map();  // name -> the text last written
function flush() {
  if (!dataDir) return dirty.clear();
  for (const name of dirty) {
    const text = toText(keepers.get(name).save());
    if (written.get(name) === text) continue;
    const file = path.join(dataDir, name + ".json");
    const temp = file + ".tmp";
    const fd = fs.openSync(temp, "w");
    fs.writeSync(fd, text);
    fs.fsyncSync(fd);
    fs.closeSync(fd);
    fs.renameSync(temp, file);
    written.set(name, text);
  }
  dirty.clear();
}
function loadData() {
  fs.mkdirSync(dataDir, { recursive: true });
  for (const [name, keeper] of keepers) {
    const file = path.join(dataDir, name + ".json");
    if (!fs.existsSync(file)) continue;
    try {
      const text = fs.readFileSync(file, "utf8");
      const value = fromText(text);
      if (!value || typeof value !== "object") throw new Error("not an object");
      keeper.load(value);
      written.set(name, text);
    } catch (e) {
      process.stderr.write("game-server: the data file " + file + " does not read: " + (e.message || e) + "\n");
      process.exit(1);
    }
  }
}

ops.set("reset", () => (reset(), {}));
// Faults for every request from now on: delay (ms before each answer, the resource folder's too), errorRate
// (0..1: that share of envelope requests and socket commands is refused before it is handled) under seed, with
// errno (the envelope's error number, a negative one too) or else status (HTTP status, default 500);
// bodyBytes (every envelope reply's body is that many bytes instead), garbage (every envelope reply's body
// does not read), socketCut (every socket connection is cut in the middle of a frame once it is open).
// {} clears them.
ops.set("faults", (c) => {
  const rate = c.errorRate || 0;
  if (!(rate >= 0 && rate <= 1)) return { error: "errorRate must be from 0 to 1" };
  state.faults = { delay: Math.max(0, c.delay || 0), errorRate: rate, random: mulberry32(c.seed || 1),
                   errno: c.errno, status: c.status || 500, bodyBytes: Math.max(0, c.bodyBytes || 0),
                   garbage: c.garbage === true, socketCut: c.socketCut === true };
  return {};
});
// What the server holds for a player, by module: {core: the player, profile, mail, payments, ...}.
ops.set("dump", (c) => {
  const id = String(c.id);
  if (!state.players.has(id)) return { error: "no player " + id };
  const out = {};
  for (const [name, fn] of dumpers) out[name] = fn(id);
  return out;
});
// A fault for the route's next answers: errno/errmsg, status, delay (ms), hold (no answer until "release"),
// garbage, drop (the connection is cut before the request is handled), dropAfter (handled, then cut before the
// answer), noErrno, gzip, bodyBytes (a body of that many bytes); times (default 1, 0 for every answer from now on).
ops.set("script", (c) => {
  if (!routes[c.route]) return { error: "no route " + c.route };
  if (!state.scripts.has(c.route)) state.scripts.set(c.route, []);
  state.scripts.get(c.route).push(Object.assign({ times: 1 }, c));
  return {};
});
// Sends the answers a script's "hold" kept back, oldest first.
ops.set("release", () => {
  const held = state.held;
  state.held = [];
  for (const finish of held) finish();
  return { released: held.length };
});
ops.set("player", (c) => addPlayer(c.id, c.tokenLifetime));
ops.set("tokenLifetime", (c) => {
  const p = state.players.get(c.id);
  if (!p) return { error: "no player " + c.id };
  p.tokenLifetime = c.ms;
  p.tokenExpire = now() + c.ms;
  return {};
});
ops.set("expireToken", (c) => {
  const p = state.players.get(c.id);
  if (!p) return { error: "no player " + c.id };
  p.tokenExpire = now() - 1;
  return {};
});
ops.set("expireRefreshToken", (c) => {
  const p = state.players.get(c.id);
  if (!p) return { error: "no player " + c.id };
  state.refreshTokens.delete(p.refreshToken);
  return {};
});
ops.set("refresh", (c) => {
  const id = state.refreshTokens.get(c.refreshToken);
  if (id === undefined) return { error: "refresh token unknown" };
  return issueTokens(state.players.get(id));
});
ops.set("clock", (c) => ((state.clock = c.ms === undefined ? null : c.ms), {}));
ops.set("requests", () => ({ requests: state.requests }));
ops.set("clearRequests", () => ((state.requests = []), {}));

// A small seeded generator, so a run of random faults can be replayed.
function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
// Whether the next request is refused by the random faults.
function randomFault() {
  const f = state.faults;
  return f.errorRate > 0 && f.random() < f.errorRate;
}
server.randomFault = randomFault;
server.flush = () => flush();

function takeScript(name) {
  const list = state.scripts.get(name);
  if (!list || list.length === 0) return null;
  const s = list[0];
  if (s.times > 0 && --s.times === 0) list.shift();
  return s;
}

// Who sent it: the player of a live token; 16 for none, an unknown or an expired one.
function authenticate(token) {
  const id = token === undefined ? undefined : state.tokens.get(token);
  if (id === undefined) return { errno: 16, errmsg: "not login" };
  const player = state.players.get(id);
  if (now() >= player.tokenExpire) return { errno: 16, errmsg: "token expired" };
  return { player };
}

function answer(req, res, raw) {
  const method = req.headers["x-method"] || "";
  const name = byPathAndMethod.get(req.url + " " + method);
  const record = { name: name || null, path: req.url, httpMethod: req.method, method, headers: [], bodyBytes: raw.length };
  for (let i = 0; i < req.rawHeaders.length; i += 2) record.headers.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
  state.requests.push(record);
  if (args.log) res.on("finish", () => logLine(record, res.statusCode));
  if (req.method === "GET" || req.method === "HEAD") {
    const plain = plainPaths.find(([prefix]) => req.url.startsWith(prefix));
    if (plain) {
      if (state.faults.delay) {
        record.delayMs = state.faults.delay;
        return setTimeout(() => plain[1](req, res, record), state.faults.delay);
      }
      return plain[1](req, res, record);
    }
  }
  if (!name || req.method !== "POST") {
    res.writeHead(404);
    res.end();
    return;
  }
  const row = routes[name];
  let script = takeScript(name) || {};
  if (!script.errno && !script.status && !script.drop && randomFault()) {
    record.randomFault = true;
    script = state.faults.errno !== undefined ? { errno: state.faults.errno, errmsg: "random fault", skip: true }
                                              : { status: state.faults.status };
  }
  const finish = () => {
    if (script.drop) {
      req.socket.destroy();
      return;
    }
    if (script.status && script.status !== 200 && script.status !== 304) {
      res.writeHead(script.status);
      res.end();
      return;
    }
    let outcome = { errno: 0, errmsg: "", reply: {} };
    try {
      let body = raw.length ? rc4(secret, raw) : raw;
      record.gzip = req.headers["x-gzip"] === "1";
      if (record.gzip) body = zlib.gunzipSync(body);
      record.plainBytes = body.length;
      const reqType = messageType(name);
      if (!reqType) throw new Error("no message type " + name);
      record.request = reqType.toObject(reqType.decode(body), toObjectOptions);
      const auth = row.ignoreAuth ? {} : authenticate(req.headers["x-token"]);
      if (auth.errno) outcome = { errno: auth.errno, errmsg: auth.errmsg, reply: {} };
      else if (script.skip) outcome = { errno: 0, errmsg: "", reply: {} };
      else if (handlers.has(name)) outcome = Object.assign(outcome, handlers.get(name)({ name, request: record.request, player: auth.player, record }));
    } catch (e) {
      outcome = { errno: 2, errmsg: String(e.message || e), reply: {} };
    }
    if (script.errno !== undefined) outcome.errno = script.errno;
    if (script.errmsg !== undefined) outcome.errmsg = script.errmsg;
    record.errno = outcome.errno;
    record.player = (outcome.errno === 0 && (outcome.reply || {}).player_id) || (req.headers["x-token"] && state.tokens.get(req.headers["x-token"])) || null;
    flush();
    if (script.dropAfter) {
      req.socket.destroy();
      return;
    }
    const replyType = messageType("S" + name.slice(1));
    let body = replyType ? Buffer.from(replyType.encode(replyType.fromObject(outcome.reply || {})).finish()) : Buffer.alloc(0);
    if (script.garbage || state.faults.garbage) body = Buffer.from([0x0a, 0xff, 0xff, 0xff, 0xff, 0x0f, 0x67, 0x61, 0x72, 0x62]);
    const bodyBytes = script.bodyBytes || state.faults.bodyBytes;
    if (bodyBytes) body = Buffer.alloc(bodyBytes, 0x20);
    if (script.body !== undefined) body = Buffer.from(script.body, "base64");
    const headers = { "content-type": "application/octet-stream", "x-server-time": String(now()) };
    if (!script.noErrno) headers["x-errno"] = String(outcome.errno);
    if (outcome.errmsg) headers["x-errmsg"] = outcome.errmsg;
    if (script.gzip || (!bodyBytes && req.headers["x-accept-gzip"] === "1" && body.length > 1024)) {
      body = zlib.gzipSync(body);
      headers["x-gzip"] = "1";
    }
    record.replyBytes = body.length;
    res.writeHead(script.status || 200, headers);
    res.end(body.length ? rc4(secret, body) : body);
  };
  if (script.hold) {
    record.held = true;  // answered at the next "release"
    state.held.push(finish);
    return;
  }
  const delay = (script.delay || 0) + state.faults.delay;
  if (delay) {
    record.delayMs = delay;  // the request list says which answers were held back
    setTimeout(finish, delay);
  } else finish();
}

// One line per request: time, HTTP method, path, request name, status, errno, player.
function logLine(record, status) {
  const parts = [new Date().toISOString(), record.httpMethod, record.path, record.name || "-", "status " + status];
  if (record.errno !== undefined) parts.push("errno " + record.errno);
  if (record.player) parts.push("player " + record.player);
  if (record.randomFault) parts.push("random fault");
  process.stderr.write(parts.join(" ") + "\n");
}
server.logLine = (text) => args.log && process.stderr.write(new Date().toISOString() + " " + text + "\n");

reset();
if (dataDir) loadData();
dirty.clear();
const onRequest = (req, res) => {
  const chunks = [];
  req.on("data", (c) => chunks.push(c));
  req.on("end", () => answer(req, res, Buffer.concat(chunks)));
};
const web = args.cert
  ? https.createServer({ cert: fs.readFileSync(args.cert), key: fs.readFileSync(args.key) }, onRequest)
  : http.createServer(onRequest);
for (const fn of attachers) fn(web);
web.on("error", (e) => {
  process.stderr.write("game-server: cannot listen: " + (e.message || e) + "\n");
  process.exit(1);
});
web.listen(args.port ? Number(args.port) : 0, "127.0.0.1", () => process.stdout.write("port " + web.address().port + "\n"));

// One JSON line in, one JSON line out, in order.
readline.createInterface({ input: process.stdin }).on("line", (line) => {
  if (!line.trim()) return;
  let out;
  try {
    const c = JSON.parse(line);
    const fn = ops.get(c.op);
    dirty.add("players");
    out = fn ? fn(c) : { error: "unknown op " + c.op };
    flush();
  } catch (e) {
    out = { error: String(e.message || e) };
  }
  process.stdout.write(JSON.stringify(out === undefined ? {} : out) + "\n");
});
if (!args.detached) process.stdin.on("end", () => process.exit(0));
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => process.exit(0));
