// Personas per player: the upload replaces the stored one (echoed back), the fetch answers it; and the
// player-properties record a test sets.
"use strict";
module.exports = (server) => {
  let personas, properties;
  server.onReset(() => {
    personas = new Map();  // player id -> Personas as JSON
    properties = new Map();  // player id -> PlayerProperties as JSON
  });
  server.keep(() => ({ personas, properties }), (v) => ({ personas, properties } = v));
  server.dump((id) => ({ personas: personas.get(id) || null, properties: properties.get(id) || null }));
  server.handle("CGetPersonas", ({ player }) => {
    const p = personas.get(player.id);
    return { reply: p ? { personas: p } : {} };
  });
  server.handle("CUpdatePersonas", ({ player, request }) => {
    personas.set(player.id, request.personas || {});
    return { reply: { personas: personas.get(player.id) } };
  });
  server.handle("CGetPlayerProperties", ({ player }) => {
    const p = properties.get(player.id);
    return { reply: p ? { player_properties: p } : {} };
  });
  server.op("personas", (c) => {
    if (c.personas !== undefined) personas.set(c.id, c.personas);
    return { personas: personas.get(c.id) || null };
  });
  server.op("playerProperties", (c) => (properties.set(c.id, c.properties), {}));
};
