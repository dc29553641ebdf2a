// Payments per player: prepared (PREPARED) with a fresh id, fulfilled once (FULFILLED), and the list of the
// ones not fulfilled, oldest first.
"use strict";
module.exports = (server) => {
  let payments, serial;
  server.onReset(() => {
    payments = [];  // {payment_id, product_id, player, status}
    serial = 0;
  });
  server.keep(() => ({ payments, serial }), (v) => ({ payments, serial } = v));
  server.dump((id) => payments.filter((p) => p.player === id).map((p) => view(p)));
  const view = (p) => ({ payment_id: p.payment_id, product_id: p.product_id, player_id: p.player, status: p.status });

  server.handle("CPreparePayment", ({ player, request }) => {
    if (!request.product_id) return { errno: 2, errmsg: "no product" };
    const p = { payment_id: "pay-" + ++serial, product_id: request.product_id, player: player.id, status: "PREPARED" };
    payments.push(p);
    return { reply: { payment: view(p) } };
  });
  server.handle("CFulfillPayment", ({ player, request }) => {
    const p = payments.find((q) => q.payment_id === request.payment_id && q.player === player.id);
    if (!p) return { errno: 64, errmsg: "payment not exists" };
    if (p.status === "FULFILLED") return { errno: 65, errmsg: "payment already fulfilled" };
    p.status = "FULFILLED";
    return { reply: { payment: view(p) } };
  });
  server.handle("CListUnfulfilledPayments", ({ player }) => ({
    reply: { payments: payments.filter((p) => p.player === player.id && p.status !== "FULFILLED").map(view) },
  }));

  // Every payment {payment_id, product_id, player_id, status}; with "add", one more for {id, product, paymentId}.
  server.op("payments", (c) => {
    if (c.add) payments.push({ payment_id: c.add.paymentId, product_id: c.add.product, player: c.add.id, status: "PREPARED" });
    return { payments: payments.map(view) };
  });
};
