// AES-128 (FIPS-197) block primitives over nettle, in the shape of the
// classic Rijndael key-schedule interface: set up a schedule once, then run
// the block function on single 16-byte blocks, or the run function on many
// blocks at once (electronic codebook: each block on its own, so a run gives
// the same bytes as one call per block, only without the per-call cost).
// nettle picks the processor's AES instructions where they exist. The caller
// owns every schedule.
#pragma once

#include <nettle/aes.h>

#include <cstdint>

// Expanded round keys for one direction of AES-128.
struct RijndaelSchedule {
    struct aes128_ctx ctx;
};

// Expands a 128-bit key for enciphering. keyBits must be 128; returns the
// number of rounds (10), or 0 (schedule untouched) for any other key length.
int rijndaelKeySetupEnc(RijndaelSchedule* schedule, const uint8_t cipherKey[16], int keyBits);

// The same for deciphering.
int rijndaelKeySetupDec(RijndaelSchedule* schedule, const uint8_t cipherKey[16], int keyBits);

// One block through the cipher. in and out may be the same 16 bytes.
void rijndaelEncrypt(const RijndaelSchedule* schedule, const uint8_t in[16], uint8_t out[16]);
void rijndaelDecrypt(const RijndaelSchedule* schedule, const uint8_t in[16], uint8_t out[16]);

// blocks consecutive 16-byte blocks through the cipher in one call. in and
// out are either the same bytes or do not overlap; 0 blocks touch nothing.
void rijndaelEncryptBlocks(const RijndaelSchedule* schedule, uint32_t blocks, const uint8_t* in, uint8_t* out);
void rijndaelDecryptBlocks(const RijndaelSchedule* schedule, uint32_t blocks, const uint8_t* in, uint8_t* out);

// Overwrites the round keys so that no key material stays in memory.
void rijndaelWipe(RijndaelSchedule* schedule);
