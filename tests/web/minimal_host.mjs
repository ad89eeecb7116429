import factory from './B_KORDUN.mjs';
const kordun = await factory();
const variable = kordun._malloc(4); // the host's TStatusBlock* variable
kordun._M_BEGIN(variable);
const block = new DataView(kordun.HEAPU8.buffer).getUint32(variable, true);
const int = (offset) => new DataView(kordun.HEAPU8.buffer).getInt32(block + offset, true);
const float = (offset) => new DataView(kordun.HEAPU8.buffer).getFloat32(block + offset, true);
while (int(0) > 0) kordun._M_RAB(0); // the host plays the demon: door closed
console.log(`left ${int(4)} atoms at ${float(12)}, right ${int(8)} atoms at ${float(16)}`);
kordun._M_RAB(0); // the run is over: this call shows the two report windows
