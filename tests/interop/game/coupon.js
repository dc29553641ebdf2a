// Coupons by id, each claimable once per player: the second claim answers COUPON_ALREADY_CLAIMED_ERROR.
"use strict";
module.exports = (server) => {
  let coupons, claims;
  server.onReset(() => {
    coupons = new Map();  // coupon id -> Coupon as JSON
    claims = new Set();  // player id + " " + coupon id
  });
  server.keep(() => ({ coupons, claims }), (v) => ({ coupons, claims } = v));
  server.dump((id) => ({ claimed: [...claims].filter((k) => k.startsWith(id + " ")).map((k) => k.slice(id.length + 1)) }));
  server.handle("CClaimCoupon", ({ player, request }) => {
    const coupon = coupons.get(request.coupon_id || "");
    if (!coupon) return { errno: 96, errmsg: "coupon not exists" };
    const key = player.id + " " + request.coupon_id;
    if (claims.has(key)) return { errno: 97, errmsg: "coupon already claimed" };
    claims.add(key);
    return { reply: { coupon } };
  });
  server.op("coupon", (c) => (coupons.set(c.coupon.coupon_id, c.coupon), {}));
};
