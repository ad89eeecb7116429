/*
 * B_KORDUN.h — the host's header for the B_KORDUN chamber library.
 *
 * The library simulates a box of 1000 atoms split by a partition with a
 * door. A host starts a run with M_BEGIN, then calls M_RAB once per frame
 * with the door half-width it chooses (it plays the demon), and reads the
 * chamber from the status block between calls. A run lasts 1000 calls;
 * every later call shows the result in two modal message windows.
 *
 * Usable from C (C89 and later) and C++. All entry points run on the
 * caller's thread; call them from one thread at a time and read the block
 * only between calls.
 *
 * Calling convention: on 32-bit Windows the entry points are __stdcall
 * unless the library was built with another convention; define
 * KORDUN_CALLING_CONVENTION to KORDUN_CC_REGISTER or KORDUN_CC_CDECL to
 * match such a build. Everywhere else they use the platform's C convention.
 */
#ifndef B_KORDUN_H
#define B_KORDUN_H

#include <stddef.h>
#include <stdint.h>

/* ---- calling convention ------------------------------------------------ */
#define KORDUN_CC_STDCALL 1
#define KORDUN_CC_REGISTER 2 /* Borland register: one argument in EAX */
#define KORDUN_CC_CDECL 3

#ifndef KORDUN_CALLING_CONVENTION
#define KORDUN_CALLING_CONVENTION KORDUN_CC_STDCALL
#endif

#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#if KORDUN_CALLING_CONVENTION == KORDUN_CC_STDCALL
#define KORDUN_CALL __stdcall
#elif KORDUN_CALLING_CONVENTION == KORDUN_CC_REGISTER
#if defined(__GNUC__)
#define KORDUN_CALL __attribute__((regparm(1)))
#else
#error "the register convention needs a compiler that knows regparm(1)"
#endif
#elif KORDUN_CALLING_CONVENTION == KORDUN_CC_CDECL
#define KORDUN_CALL __cdecl
#else
#error "KORDUN_CALLING_CONVENTION must be KORDUN_CC_STDCALL, _REGISTER or _CDECL"
#endif
#else
#define KORDUN_CALL
#endif

/* ---- linkage ----------------------------------------------------------- */
/* The library itself defines KORDUN_BUILDING. On Windows its exports are
 * fixed by a .def file; on other systems by default visibility. */
#if defined(KORDUN_BUILDING)
#if defined(_WIN32)
#define KORDUN_API
#else
#define KORDUN_API __attribute__((visibility("default")))
#endif
#elif defined(_WIN32)
#define KORDUN_API __declspec(dllimport)
#else
#define KORDUN_API
#endif

/* ---- layout checks ----------------------------------------------------- */
#if defined(__cplusplus)
#define KORDUN_STATIC_ASSERT(cond, name) static_assert(cond, #name)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define KORDUN_STATIC_ASSERT(cond, name) _Static_assert(cond, #name)
#else
#define KORDUN_STATIC_ASSERT(cond, name) typedef char kordun_assert_##name[(cond) ? 1 : -1]
#endif

/* ---- the chamber's numbers --------------------------------------------- */
/* Chamber units for positions, calls for time. Hosts use these instead of
 * their own copies, so a host reads the same box the library simulates.
 * Plain int macros, so C89 hosts can size arrays with them. */
#define KORDUN_CHAMBER_WIDTH  200   /* outer walls at X = 0 and X = 200 */
#define KORDUN_CHAMBER_HEIGHT 100   /* outer walls at Y = 0 and Y = 100 */
#define KORDUN_PARTITION_X    100   /* the partition; X == 100 counts as left */
#define KORDUN_DOOR_CENTRE_Y  50    /* the door opens around this Y */
#define KORDUN_WIDEST_DOOR    25    /* the widest half-width; wider doors act as it */
#define KORDUN_ATOM_COUNT     1000  /* atoms in a run, and entries in Atoms */
#define KORDUN_CALLS_PER_RUN  1000  /* M_RAB calls in a run: StepsLeft after M_BEGIN */
#define KORDUN_REPORT_SCALE   1000  /* the report shows |dT| times this */
#define KORDUN_ATOM_SIZE      16    /* bytes of one TAtom */
#define KORDUN_BLOCK_SIZE     16020 /* bytes of the status block */

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/* One atom: position in chamber units (0 <= X <= 200, 0 <= Y <= 100; the
 * partition is at X = 100, X == 100 counts as left) and velocity in units
 * per step. Only the signs of VX and VY ever change during a run. */
typedef struct TAtom {
  float X;
  float Y;
  float VX;
  float VY;
} TAtom;

/* The status block, 16,020 bytes, little-endian, shared with the host.
 * The library allocates it in M_BEGIN and never frees it; a block handed out
 * by an earlier M_BEGIN keeps its last contents and stays readable. */
/* The four counts and temperatures are those of the last movement: after
 * M_BEGIN they still hold the figures of the previous run's last movement in
 * this process (all zero in a fresh process) until the first M_RAB moves the
 * atoms; only StepsLeft (1000) and Atoms (the new layout) are the new run's.
 * A host that wants the layout's counts counts the atoms (X <= 100 is left). */
typedef struct TStatusBlock {
  int32_t StepsLeft;              /* 1000 right after M_BEGIN, 0 once the run is over */
  int32_t LeftAtoms;              /* atoms at X <= 100 after the last movement */
  int32_t RightAtoms;             /* atoms at X > 100 after the last movement */
  float LeftTemperature;          /* left chamber's mean of |VX| + |VY|, units per step */
  float RightTemperature;         /* right chamber's mean of |VX| + |VY| (0 if empty) */
  TAtom Atoms[KORDUN_ATOM_COUNT]; /* every atom, in the library's order */
} TStatusBlock;

#pragma pack(pop)

KORDUN_STATIC_ASSERT(sizeof(TAtom) == KORDUN_ATOM_SIZE, atom_size);
KORDUN_STATIC_ASSERT(offsetof(TAtom, X) == 0, atom_x);
KORDUN_STATIC_ASSERT(offsetof(TAtom, Y) == 4, atom_y);
KORDUN_STATIC_ASSERT(offsetof(TAtom, VX) == 8, atom_vx);
KORDUN_STATIC_ASSERT(offsetof(TAtom, VY) == 12, atom_vy);
KORDUN_STATIC_ASSERT(sizeof(TStatusBlock) == KORDUN_BLOCK_SIZE, block_size);
KORDUN_STATIC_ASSERT(offsetof(TStatusBlock, StepsLeft) == 0, block_steps_left);
KORDUN_STATIC_ASSERT(offsetof(TStatusBlock, LeftAtoms) == 4, block_left_atoms);
KORDUN_STATIC_ASSERT(offsetof(TStatusBlock, RightAtoms) == 8, block_right_atoms);
KORDUN_STATIC_ASSERT(offsetof(TStatusBlock, LeftTemperature) == 12, block_left_temperature);
KORDUN_STATIC_ASSERT(offsetof(TStatusBlock, RightTemperature) == 16, block_right_temperature);
KORDUN_STATIC_ASSERT(offsetof(TStatusBlock, Atoms) == 20, block_atoms);

/* Export 2. Starts a run: allocates a new block, lays the atoms out from the
 * fixed seed (every run starts from the same layout), writes the block's
 * address into *Block and into STRUK, and fills the block: StepsLeft 1000,
 * Atoms the layout, and the counts and temperatures of the last movement
 * (zero in a fresh process; see TStatusBlock). A null Block is
 * allowed and only skips that write. If the block cannot be allocated, *Block
 * and STRUK become null and the run starts without a block. */
KORDUN_API void KORDUN_CALL M_BEGIN(TStatusBlock** Block);

/* Export 1. While the run lasts: one step with a door of half-width Door
 * (0 closes it, 25 and above open it fully: y from 25 to 75), then the block
 * is refreshed. After the run (StepsLeft 0): shows the result in two modal
 * message windows, returns once they are closed, and changes nothing. */
KORDUN_API void KORDUN_CALL M_RAB(uint8_t Door);

/* Export 3 (data). The current block's address; null before the first
 * M_BEGIN. Read it between calls. */
extern KORDUN_API TStatusBlock* STRUK;

/* Pointer types for hosts that load the library at run time. */
typedef void(KORDUN_CALL* KordunBeginProc)(TStatusBlock** Block);
typedef void(KORDUN_CALL* KordunStepProc)(uint8_t Door);

#ifdef __cplusplus
}
#endif

#endif /* B_KORDUN_H */
