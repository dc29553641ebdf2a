// Commands of the client itself: the heartbeat's server clock, named client configurations, announcements.
"use strict";
module.exports = (server) => {
  const configs = new Map();  // route -> JSON text
  let announcements = [];
  server.onReset(() => {
    configs.clear();
    announcements = [];
  });
  server.handle("CHeartBeat", () => ({ reply: { timestamp: String(server.now()) } }));
  server.handle("CGetConfig", ({ request }) => {
    if (!configs.has(request.route || "")) return { errno: 2, errmsg: "no config " + request.route };
    return { reply: { config: { json: configs.get(request.route) } } };
  });
  server.handle("CListAnnouncements", () => ({ reply: { announcement: announcements } }));
  server.op("config", (c) => (configs.set(c.route, c.json), {}));
  server.op("announcements", (c) => ((announcements = c.list || []), {}));
};
