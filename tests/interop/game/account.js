// Logins and bindings: the device-id login under its checksum (lower-hex SHA-1 of device id + secret), the
// refresh login, Facebook and Apple tokens mapped to account ids, and the bindings with their conflicts.
"use strict";
const crypto = require("crypto");

module.exports = (server) => {
  const { state } = server;
  let devices, facebookTokens, appleTokens, facebookOwners, appleOwners, nextId, region;
  server.onReset(() => {
    devices = new Map();  // device id -> player id
    facebookTokens = new Map();  // access token -> {id, name, email}
    appleTokens = new Map();  // identity token -> {id, code}
    facebookOwners = new Map();  // facebook id -> player id
    appleOwners = new Map();  // apple account id -> player id
    nextId = 1000;
    region = null;
  });

  server.keep(
    () => ({ devices, facebookTokens, appleTokens, facebookOwners, appleOwners, nextId, region }),
    (v) => ({ devices, facebookTokens, appleTokens, facebookOwners, appleOwners, nextId, region } = v)
  );
  server.dump((id) => ({ devices: [...devices].filter(([, p]) => p === id).map(([d]) => d) }));

  const newPlayer = () => {
    const id = String(nextId++);
    server.addPlayer(id);
    return state.players.get(id);
  };
  const reply = (player) => {
    const pair = server.issueTokens(player);
    const out = {
      player_id: player.id,
      token: pair.token,
      refresh_token: pair.refreshToken,
      timestamp: String(server.now()),
      expire: String(player.tokenLifetime),
      group_id: player.group || "",
      facebook_id: player.facebook ? player.facebook.id : "",
      facebook_name: player.facebook ? player.facebook.name || "" : "",
      facebook_email: player.facebook ? player.facebook.email || "" : "",
      apple_account_id: player.apple || "",
    };
    if (region) out.region = region;
    return { reply: out };
  };

  server.handle("CLogin", ({ request }) => {
    if (request.refresh_token) {
      const id = state.refreshTokens.get(request.refresh_token);
      if (id === undefined) return { errno: 17, errmsg: "refresh token expired" };
      return reply(state.players.get(id));
    }
    if (request.facebook_token) {
      const fb = facebookTokens.get(request.facebook_token);
      if (!fb) return { errno: 32, errmsg: "facebook auth expired" };
      let player = facebookOwners.has(fb.id) ? state.players.get(facebookOwners.get(fb.id)) : null;
      if (!player) {
        player = newPlayer();
        player.facebook = fb;
        facebookOwners.set(fb.id, player.id);
      }
      return reply(player);
    }
    if (request.apple_identity_token) {
      const apple = appleTokens.get(request.apple_identity_token);
      if (!apple || apple.code !== request.apple_authorization_code) return { errno: 33, errmsg: "apple auth expired" };
      let player = appleOwners.has(apple.id) ? state.players.get(appleOwners.get(apple.id)) : null;
      if (!player) {
        player = newPlayer();
        player.apple = apple.id;
        appleOwners.set(apple.id, player.id);
      }
      return reply(player);
    }
    const deviceId = request.device_id || "";
    const expected = crypto.createHash("sha1").update(deviceId + server.secret.toString("utf8"), "utf8").digest("hex");
    if (!deviceId || request.checksum !== expected) return { errno: 3, errmsg: "checksum mismatch" };
    let player = devices.has(deviceId) ? state.players.get(devices.get(deviceId)) : null;
    if (!player) {
      player = newPlayer();
      devices.set(deviceId, player.id);
    }
    return reply(player);
  });

  server.handle("CBindFacebook", ({ player, request }) => {
    const fb = facebookTokens.get(request.facebook_token);
    if (!fb) return { errno: 32, errmsg: "facebook auth expired" };
    const owner = facebookOwners.get(fb.id);
    if (owner !== undefined && owner !== player.id) return { errno: 19, errmsg: "facebook already binded" };
    player.facebook = fb;
    facebookOwners.set(fb.id, player.id);
    return { reply: { facebook_id: fb.id, facebook_name: fb.name || "", facebook_email: fb.email || "" } };
  });
  server.handle("CUnbindFacebook", ({ player }) => {
    if (player.facebook) facebookOwners.delete(player.facebook.id);
    player.facebook = null;
    return { reply: {} };
  });
  server.handle("CBindApple", ({ player, request }) => {
    const apple = appleTokens.get(request.apple_identity_token);
    if (!apple || apple.code !== request.apple_authorization_code) return { errno: 33, errmsg: "apple auth expired" };
    const owner = appleOwners.get(apple.id);
    if (owner !== undefined && owner !== player.id) return { errno: 20, errmsg: "apple id already binded" };
    player.apple = apple.id;
    appleOwners.set(apple.id, player.id);
    return { reply: { apple_account_id: apple.id } };
  });
  server.handle("CUnbindApple", ({ player }) => {
    if (player.apple) appleOwners.delete(player.apple);
    player.apple = null;
    return { reply: {} };
  });

  // A Facebook access token the server accepts, for the account {facebookId, name, email}.
  server.op("facebookToken", (c) => (facebookTokens.set(c.token, { id: c.facebookId, name: c.name, email: c.email }), {}));
  server.op("appleToken", (c) => (appleTokens.set(c.token, { id: c.appleId, code: c.code }), {}));
  // The region every login reply carries from now on ({} or absent: none).
  server.op("region", (c) => ((region = c.region && Object.keys(c.region).length ? c.region : null), {}));
  server.op("group", (c) => {
    const p = state.players.get(c.id);
    if (!p) return { error: "no player " + c.id };
    p.group = c.group;
    return {};
  });
  // Who a device, a Facebook account or an Apple account logs in as.
  server.op("account", (c) => ({
    device: c.deviceId !== undefined ? devices.get(c.deviceId) || null : undefined,
    facebook: c.facebookId !== undefined ? facebookOwners.get(c.facebookId) || null : undefined,
    apple: c.appleId !== undefined ? appleOwners.get(c.appleId) || null : undefined,
  }));
};
