/*
 * Keeps the epoch, the link and the tables in step under one mutex: a reader takes epoch() before
 * it reads the mouse, and keep_table() drops the result if the number has risen since.
 */
#include "mouse/mouse_knowledge.h"

namespace qs::mouse {

std::uint64_t MouseKnowledge::epoch() const {
  std::lock_guard lock(mutex_);
  return epoch_;
}

void MouseKnowledge::raise() {
  std::lock_guard lock(mutex_);
  raise_locked();
}

// The caller already holds mutex_, which cannot be locked twice; see_link() therefore calls this
// and not raise().
void MouseKnowledge::raise_locked() {
  ++epoch_;
  tables_ = {};
}

void MouseKnowledge::see_link(std::optional<std::uint64_t> opening) {
  std::lock_guard lock(mutex_);
  if (opening == link_) return;
  link_ = opening;
  raise_locked();
}

void MouseKnowledge::keep_table(std::uint8_t profile, const Bytes& table, std::uint64_t read_under) {
  std::lock_guard lock(mutex_);
  if (profile > kMaxProfile || read_under != epoch_) return;
  tables_[profile] = table;
}

void MouseKnowledge::forget_table(std::uint8_t profile) {
  std::lock_guard lock(mutex_);
  if (profile <= kMaxProfile) tables_[profile].reset();
}

MouseKnowledge::Kept MouseKnowledge::kept() const {
  std::lock_guard lock(mutex_);
  Kept kept{epoch_, std::nullopt};
  std::array<Bytes, kMaxProfile + 1> all;
  for (std::size_t profile = 0; profile < all.size(); ++profile) {
    // One missing profile is enough to return the epoch alone.
    if (!tables_[profile]) return kept;
    all[profile] = *tables_[profile];
  }
  kept.tables = std::move(all);
  return kept;
}

}  // namespace qs::mouse
