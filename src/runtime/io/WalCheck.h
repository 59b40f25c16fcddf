#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

// Looks at a SQLite write-ahead log the way SQLite will read it, to tell a log that lost committed
// saves from one that only holds a torn, never committed tail. SQLite drops every frame from the
// first bad one on without a word, so damage there would silently roll the store back.
//
// `pageSize` is the database's page size (0: take the log header's). Returns "" when SQLite will
// read every committed frame, else what is wrong ("its header is damaged", ...).
std::string WalDamage(const uint8_t* log, size_t size, uint32_t pageSize);

// The same for the file at `path` (a missing or empty file is fine); reads at most `limit` bytes.
std::string WalFileDamage(const std::string& path, uint32_t pageSize, size_t limit = 64u << 20);

} // namespace rt
