// Profiles with versions, one per player: get, create, and update under the version the client replaces.
"use strict";
module.exports = (server) => {
  let profiles = new Map();  // player id -> {json, version}
  server.onReset(() => profiles.clear());
  server.keep(() => ({ profiles }), (v) => ({ profiles } = v));
  server.dump((id) => (profiles.has(id) ? view(profiles.get(id)) : null));
  const view = (p) => ({ json: p.json, version: String(p.version) });

  server.handle("CGetProfile", ({ player }) => {
    const p = profiles.get(player.id);
    if (!p) return { errno: 49, errmsg: "profile not exists" };
    return { reply: { profile: view(p) } };
  });
  server.handle("CCreateProfile", ({ player, request }) => {
    if (profiles.has(player.id)) return { errno: 48, errmsg: "profile exists", reply: {} };
    const sent = request.profile || {};
    profiles.set(player.id, { json: sent.json || "", version: BigInt(sent.version || 0) });
    return { reply: {} };
  });
  // The upload replaces the version it names; any other is a conflict answered with the stored profile.
  server.handle("CUpdateProfile", ({ player, request }) => {
    const p = profiles.get(player.id);
    if (!p) return { errno: 49, errmsg: "profile not exists" };
    if (BigInt(request.old_version || 0) !== p.version)
      return { errno: 50, errmsg: "profile version conflict", reply: { profile: view(p) } };
    const sent = request.profile || {};
    p.json = sent.json || "";
    p.version = BigInt(sent.version || 0);
    return { reply: { profile: view(p) } };
  });

  server.op("profile", (c) => {
    if (c.json === undefined) {
      const p = profiles.get(c.id);
      return p ? view(p) : {};
    }
    profiles.set(c.id, { json: c.json, version: BigInt(c.version || 0) });
    return {};
  });
};
