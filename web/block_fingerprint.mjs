// A fingerprint of a status block, the one `demon run --json` writes
// (final_block_fnv1a): 64-bit FNV-1a over its bytes, as 16 hex digits. Two
// runs with the same fingerprint ended in the same block.

/** FNV-1a (64-bit) of bytes, as 16 lower-case hex digits. */
export function blockFingerprint(bytes) {
  // The 64-bit state in two 32-bit halves: the prime is 2^40 + 0x1b3, so a
  // product is the low half times 0x1b3 (exact in a double), its carry, and
  // the low half shifted into the high one.
  let low = 0x84222325;
  let high = 0xcbf29ce4;
  for (let i = 0; i < bytes.length; ++i) {
    low = (low ^ bytes[i]) >>> 0;
    const product = low * 0x1b3;
    const carry = Math.floor(product / 4294967296);
    high = (Math.imul(high, 0x1b3) + (low << 8) + carry) >>> 0;
    low = product >>> 0;
  }
  return high.toString(16).padStart(8, '0') + low.toString(16).padStart(8, '0');
}
