// The support conversation per player: a sent message is appended, followed by the scripted reply when one
// is set ("complainReply"); the list is the whole conversation, oldest first.
"use strict";
module.exports = (server) => {
  let conversations, replies;
  server.onReset(() => {
    conversations = new Map();  // player id -> [UserComplainMessage as JSON]
    replies = new Map();  // player id -> reply text
  });
  server.keep(() => ({ conversations, replies }), (v) => ({ conversations, replies } = v));
  server.dump((id) => conversations.get(id) || []);
  const of = (id) => {
    if (!conversations.has(id)) conversations.set(id, []);
    return conversations.get(id);
  };
  server.handle("CSendUserComplainMessage", ({ player, request }) => {
    if (!request.message || !request.message.message) return { errno: 2, errmsg: "empty message" };
    of(player.id).push(request.message);
    if (replies.has(player.id))
      of(player.id).push({ message: replies.get(player.id), message_type: "REPLY", created_at: String(server.now()) });
    return { reply: {} };
  });
  server.handle("CListUserComplainMessage", ({ player }) => ({ reply: { messages: of(player.id) } }));
  server.handle("CCheckUserComplainMessage", ({ player }) => ({
    reply: { result: of(player.id).some((m) => m.message_type === "REPLY") },
  }));
  // The reply that follows each message the player sends; "messages" replaces the conversation.
  server.op("complain", (c) => {
    if (c.reply !== undefined) replies.set(c.id, c.reply);
    if (c.messages !== undefined) conversations.set(c.id, c.messages);
    return { messages: of(c.id) };
  });
};
