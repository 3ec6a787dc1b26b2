// SPDX-License-Identifier: GPL-3.0-or-later
// The record cipher against a reference implementation of the block cipher it
// varies (libcrypto), in the same binary: key schedule and a 64 KiB buffer.
// The variant changes byte orders only, so the work per block is the same.
#include <benchmark/benchmark.h>

// libcrypto 3 marks its low-level cipher calls deprecated; they are used here
// only as a yardstick.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <vector>

#include "storage/record_cipher.h"

namespace {

constexpr size_t BUFFER_SIZE = 64 * 1024;
constexpr char PASSWORD[] = "Luna2006";

void BM_KeySchedule_RecordCipher(benchmark::State& state) {
  RecordCipher cipher;
  for (auto _ : state) {
    cipher.SetPassword(u"Luna2006");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KeySchedule_RecordCipher);

void BM_KeySchedule_OpenSSL(benchmark::State& state) {
  BF_KEY key;
  for (auto _ : state) {
    // The same material: the password and its zero byte.
    BF_set_key(&key, sizeof PASSWORD, reinterpret_cast<const unsigned char*>(PASSWORD));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KeySchedule_OpenSSL);

void BM_Encipher64KiB_RecordCipher(benchmark::State& state) {
  RecordCipher cipher;
  cipher.SetPassword(u"Luna2006");
  std::vector<unsigned char> buffer(BUFFER_SIZE, 0x5A);
  for (auto _ : state) {
    cipher.EncipherBuffer(buffer.data(), buffer.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUFFER_SIZE);
}
BENCHMARK(BM_Encipher64KiB_RecordCipher);

void BM_Decipher64KiB_RecordCipher(benchmark::State& state) {
  RecordCipher cipher;
  cipher.SetPassword(u"Luna2006");
  std::vector<unsigned char> buffer(BUFFER_SIZE, 0x5A);
  for (auto _ : state) {
    cipher.DecipherBuffer(buffer.data(), buffer.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUFFER_SIZE);
}
BENCHMARK(BM_Decipher64KiB_RecordCipher);

void BM_Encipher64KiB_OpenSSL(benchmark::State& state) {
  BF_KEY key;
  BF_set_key(&key, sizeof PASSWORD, reinterpret_cast<const unsigned char*>(PASSWORD));
  std::vector<unsigned char> buffer(BUFFER_SIZE, 0x5A);
  for (auto _ : state) {
    for (size_t at = 0; at < buffer.size(); at += 8) BF_ecb_encrypt(&buffer[at], &buffer[at], &key, BF_ENCRYPT);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUFFER_SIZE);
}
BENCHMARK(BM_Encipher64KiB_OpenSSL);

}  // namespace
