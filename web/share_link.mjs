// Runs shared by link: the run's doors and the chosen challenge, compressed
// (deflate, the browser's own CompressionStream) into the URL's fragment, so
// nothing leaves the browser: a fragment is never sent to any server. A
// checksum over what was packed lets a damaged link say so, and start nothing.
//
//   #share=1.<base64url of the deflated packet>.<checksum: 64-bit FNV-1a of the packet, 16 hex digits>
//
// The packet: a version byte, the challenge's index (255: none), the number
// of doors (16 bits, little-endian), the final block's fingerprint (8 bytes,
// all zero for a run not finished), then one byte per door.
import { blockFingerprint } from './block_fingerprint.mjs';
import { challengeIds } from './challenges.mjs';

const Version = 1;
const Key = 'share=';
const NoChallenge = 255;
const HeaderBytes = 12;
/** A run has 1000 calls: a longer record cannot come from the page. */
const MostDoors = 1000;

async function through(stream, bytes) {
  const source = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(source).arrayBuffer());
}

function base64url(bytes) {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('form');
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

/**
 * The fragment (with its '#') for doors (numbers 0..255, one per call made),
 * the challenge's id (or null), and the final block's fingerprint (16 hex
 * digits, or null for a run not finished).
 */
export async function shareFragment({ doors = [], challenge = null, fingerprint = null }) {
  if (doors.length > MostDoors) throw new RangeError(`a run has at most ${MostDoors} doors`);
  const packet = new Uint8Array(HeaderBytes + doors.length);
  packet[0] = Version;
  const index = challengeIds.indexOf(challenge);
  packet[1] = index < 0 ? NoChallenge : index;
  packet[2] = doors.length & 0xff;
  packet[3] = doors.length >> 8;
  if (fingerprint !== null)
    for (let i = 0; i < 8; ++i) packet[4 + i] = parseInt(fingerprint.slice(2 * i, 2 * i + 2), 16);
  doors.forEach((door, i) => { packet[HeaderBytes + i] = Math.min(Math.max(Math.round(door), 0), 255); });
  const packed = await through(new CompressionStream('deflate-raw'), packet);
  return `#${Key}${Version}.${base64url(packed)}.${blockFingerprint(packet)}`;
}

/** Whether a URL's fragment is meant as a shared run (well formed or not). */
export const isShareFragment = (hash) => String(hash ?? '').replace(/^#/, '').startsWith(Key);

/**
 * Reads a fragment made by shareFragment: {doors, challenge, fingerprint},
 * or {error} naming what is wrong: 'form' (not a link this page made),
 * 'version' (made by a newer page), 'damaged' (the packet does not unpack, or
 * its checksum differs). Never throws.
 */
export async function readShareFragment(hash) {
  const body = String(hash ?? '').replace(/^#/, '');
  if (!body.startsWith(Key)) return { error: 'form' };
  const parts = body.slice(Key.length).split('.');
  if (parts.length !== 3 || !/^\d+$/.test(parts[0]) || !/^[0-9a-f]{16}$/.test(parts[2])) return { error: 'damaged' };
  if (Number(parts[0]) !== Version) return { error: 'version' };
  let packet;
  try {
    packet = await through(new DecompressionStream('deflate-raw'), fromBase64url(parts[1]));
  } catch {
    return { error: 'damaged' };
  }
  if (blockFingerprint(packet) !== parts[2] || packet.length < HeaderBytes || packet[0] !== Version)
    return { error: 'damaged' };
  const count = packet[2] | (packet[3] << 8);
  if (count > MostDoors || packet.length !== HeaderBytes + count) return { error: 'damaged' };
  const challenge = packet[1] === NoChallenge ? null : challengeIds[packet[1]] ?? null;
  if (packet[1] !== NoChallenge && challenge === null) return { error: 'damaged' };
  const print = Array.from(packet.subarray(4, 12), (byte) => byte.toString(16).padStart(2, '0')).join('');
  return {
    doors: Array.from(packet.subarray(HeaderBytes)),
    challenge,
    fingerprint: /^0+$/.test(print) ? null : print,
  };
}

/** The door record demon run replays, for a shared run's doors. */
export const sharedRecordText = (doors) =>
  '# demon page, a shared run: the door of every call\n' + doors.map((door) => `${door}\n`).join('');
