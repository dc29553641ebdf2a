// Commands of the client itself: the heartbeat's server clock, named client configurations (among them the
// lowest supported app version, "minSupportAppVer"), announcements.
"use strict";
// The app-version fixture: the lowest supported version code and, when given, whether updating is compulsory,
// written as the live server does ("force" a text holding an object).
const appVersionJson = (google, force) =>
  JSON.stringify(force === undefined ? { google } : { google, force: JSON.stringify({ google: force }) });
module.exports = (server) => {
  let configs = new Map();  // route -> JSON text
  let announcements = [];
  server.keep(() => ({ configs, announcements }), (v) => ({ configs, announcements } = v));
  const reset = () => {
    configs.clear();
    // The desktop build's version code is 1: by default it is the newest.
    configs.set("minSupportAppVer", appVersionJson(1));
    announcements = [];
  };
  reset();
  server.onReset(reset);
  server.handle("CHeartBeat", () => ({ reply: { timestamp: String(server.now()) } }));
  server.handle("CGetConfig", ({ request }) => {
    if (!configs.has(request.route || "")) return { errno: 2, errmsg: "no config " + request.route };
    return { reply: { config: { json: configs.get(request.route) } } };
  });
  server.handle("CListAnnouncements", () => ({ reply: { announcement: announcements } }));
  server.op("config", (c) => (configs.set(c.route, c.json), {}));
  // {"google": <code>, "force": <bool, optional>}
  server.op("appVersion", (c) => (configs.set("minSupportAppVer", appVersionJson(c.google, c.force)), {}));
  server.op("announcements", (c) => ((announcements = c.list || []), {}));
};
