/*
 * Maps a Rijndael-style interface onto nettle's AES-128 functions. A set-up call expands the key
 * into the caller's schedule, and the block and run calls then read it without changing it. The
 * schedule is good for one direction, so the set-up has to match the calls that follow.
 */
#include "rijndael.h"

#include <string.h>

namespace {
const int kRounds128 = 10;
}

int rijndaelKeySetupEnc(RijndaelSchedule* schedule, const uint8_t cipherKey[16], int keyBits)
{
    if (keyBits != 128)
        return 0;
    aes128_set_encrypt_key(&schedule->ctx, cipherKey);
    return kRounds128;
}

int rijndaelKeySetupDec(RijndaelSchedule* schedule, const uint8_t cipherKey[16], int keyBits)
{
    if (keyBits != 128)
        return 0;
    aes128_set_decrypt_key(&schedule->ctx, cipherKey);
    return kRounds128;
}

void rijndaelEncrypt(const RijndaelSchedule* schedule, const uint8_t in[16], uint8_t out[16])
{
    // nettle takes the destination before the source, the reverse of this interface.
    aes128_encrypt(&schedule->ctx, AES_BLOCK_SIZE, out, in);
}

void rijndaelDecrypt(const RijndaelSchedule* schedule, const uint8_t in[16], uint8_t out[16])
{
    aes128_decrypt(&schedule->ctx, AES_BLOCK_SIZE, out, in);
}

void rijndaelEncryptBlocks(const RijndaelSchedule* schedule, uint32_t blocks, const uint8_t* in, uint8_t* out)
{
    // nettle takes a size_t length, so 2^32 - 1 blocks (64 GiB) fit in one call.
    aes128_encrypt(&schedule->ctx, size_t(blocks) * AES_BLOCK_SIZE, out, in);
}

void rijndaelDecryptBlocks(const RijndaelSchedule* schedule, uint32_t blocks, const uint8_t* in, uint8_t* out)
{
    aes128_decrypt(&schedule->ctx, size_t(blocks) * AES_BLOCK_SIZE, out, in);
}

void rijndaelWipe(RijndaelSchedule* schedule)
{
    // A plain memset could be dropped by the compiler when the schedule is not read again;
    // explicit_bzero is not.
    explicit_bzero(schedule, sizeof *schedule);
}
