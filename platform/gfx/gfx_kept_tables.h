// The tables the raster keeps masks and strokes in between frames: their pixels' bytes,
// the bits and slots that find a hash, the drawings met once, and the masks kept by key.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/gfx_internal.h"

// Bytes handed out in chunks that never move, for the pixels of kept masks; emptied
// whole, its chunks kept for the next fill.
class GfxMaskBytes {
 public:
  // `n` bytes at a word-aligned address; null when the memory cannot be had.
  uint8_t* take(size_t n);
  // Bytes handed out since last emptied.
  size_t size() const { return size_; }
  void empty() { chunk_ = 0, used_ = 0, size_ = 0; }
  void release() {
    std::vector<Chunk>().swap(chunks_);
    empty();
  }

 private:
  struct Chunk {
    std::unique_ptr<uint64_t[]> words;
    size_t bytes;
  };
  std::vector<Chunk> chunks_;
  size_t chunk_ = 0, used_ = 0, size_ = 0;
};

// A bit for each hash a table holds (at the hash's top bits, BITS of them, a power of two):
// a hash whose bit is clear is not held, told without reading the table (far apart in
// memory). Bits are made at the first hash added.
template <size_t BITS>
class GfxHeldBits {
 public:
  static_assert((BITS & (BITS - 1)) == 0 && BITS >= 64, "a power of two, in whole words");
  void add(uint64_t hash) {
    if (words_.empty()) words_.assign(BITS / 64, 0);
    words_[bit(hash) / 64] |= uint64_t(1) << (bit(hash) % 64);
  }
  bool may_hold(uint64_t hash) const { return !words_.empty() && (words_[bit(hash) / 64] >> (bit(hash) % 64) & 1); }
  void clear() { std::fill(words_.begin(), words_.end(), 0); }
  void release() { words_ = {}; }

 private:
  static size_t bit(uint64_t hash) { return size_t(hash >> 32) & (BITS - 1); }
  std::vector<uint64_t> words_;
};

// An open-addressed index of a table's entries by hash (linear probing): each slot holds an
// entry's full hash and its index, so that a look-up compares keys only where the hashes
// agree. SLOTS, a power of two, is at least twice the entries filed: every probe meets an
// empty slot. `same(index)` tells whether entry `index` holds the key sought. Slots are made
// at the first entry filed.
template <size_t SLOTS>
class GfxSlotIndex {
 public:
  static_assert((SLOTS & (SLOTS - 1)) == 0, "a power of two");
  static constexpr uint32_t NONE = UINT32_MAX;
  // Fewer slots, at least `n` (before any entry is filed): a thread's share of the entries.
  void limit(size_t n) {
    size_t slots = 64;
    while (slots < n && slots < SLOTS) slots *= 2;
    size_ = slots;
  }
  // The index of the key's entry; NONE where none is.
  template <typename Same>
  uint32_t find(uint64_t hash, Same same) const {
    return slots_.empty() ? NONE : slots_[probe(hash, same)].index;
  }
  // Files entry `index`, of a key not filed, under its hash.
  template <typename Same>
  void add(uint64_t hash, uint32_t index, Same same) {
    if (slots_.empty()) slots_.assign(size_, Slot{0, EMPTY});
    slots_[probe(hash, same)] = {hash, index};
  }
  // Marks the entry of a key filed moved out (its slot stays on others' probes); its index.
  template <typename Same>
  uint32_t take(uint64_t hash, Same same) {
    Slot& s = slots_[probe(hash, same)];
    return std::exchange(s.index, GONE);
  }
  // Asks memory for the first slot of the hash's probe.
  void prefetch(uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[size_t(hash) & (size_ - 1)]);
  }
  void clear() { std::fill(slots_.begin(), slots_.end(), Slot{0, EMPTY}); }
  void release() { slots_ = {}; }

 private:
  struct Slot {
    uint64_t hash;
    uint32_t index;  // into the entries; EMPTY or GONE (moved out)
  };
  static constexpr uint32_t EMPTY = NONE, GONE = UINT32_MAX - 1;
  // The slot of the key, or of the first empty slot on its probe.
  template <typename Same>
  size_t probe(uint64_t hash, Same same) const {
    for (size_t i = size_t(hash) & (size_ - 1);; i = (i + 1) & (size_ - 1)) {
      const Slot& s = slots_[i];
      if (s.index == EMPTY) return i;
      if (s.hash == hash && s.index != GONE && same(s.index)) return i;
    }
  }
  std::vector<Slot> slots_;
  size_t size_ = SLOTS;
};

// The hashes of drawings met once, in SEEN slots (a power of two) taken two by two: a table
// keeps a drawing on its second draw, one whose pair two others took since on a later draw,
// and in a still scene (GfxGraphics::still) on its first. (With one slot each, two drawings
// of one slot drawn every frame took it from each other and neither was ever kept.)
template <size_t SEEN>
class GfxSeenSlots {
 public:
  static_assert((SEEN & (SEEN - 1)) == 0, "a power of two");
  // True when a drawing of this hash was met before, or `g` draws a still scene; otherwise
  // it is remembered, in the first slot of its pair, the one there moved to the second. A
  // slot holds 32 bits of the hash (half the memory of the whole): two drawings of one pair
  // are taken for one about once in 2^31.
  bool met_before(size_t hash, const GfxGraphics* g = nullptr) {
    if (g && g->still) return true;
    if (slots_.empty()) slots_.assign(size_, 0);
    uint32_t* pair = &slots_[hash & (size_ - 2)];
    const uint32_t tag = uint32_t(uint64_t(hash) >> 32 ^ uint64_t(hash));
    if (pair[0] == tag || pair[1] == tag) return true;
    pair[1] = pair[0];
    pair[0] = tag;
    return false;
  }
  void clear() { slots_ = {}; }
  // Fewer slots, at least `n` (before any is met): a thread's share of the drawings.
  void limit(size_t n) {
    size_t slots = 64;
    while (slots < n && slots < SEEN) slots *= 2;
    size_ = slots;
  }

 private:
  std::vector<uint32_t> slots_;
  size_t size_ = SEEN;
};

// Masks kept by key. A drawing is kept on its second draw (one drawn once costs no mask),
// or on its first in a still scene (GfxGraphics::still): the SeenHash hashes of drawings
// met once fill SEEN slots, one whose slot another took is kept on a later draw. The masks
// lie in two halves of at most CAPACITY masks and about `max_bytes` of pixels each, the
// pixels in the half's own chunks: when the newer is full, the older is let go and the
// newer becomes the older; a mask found in the older moves to the newer, pixels and all. A
// frame's working set under CAPACITY stays kept whatever else passes (letting all go at
// once made a set beyond it again every frame). `let_go` releases what a key holds. Each
// half is a flat table: its entries in order of arrival, and slots (open addressing, at
// least twice as many) holding each entry's full hash, so that a look-up compares keys
// only where the hashes agree. A mask found is valid until the next find or add. Each
// display's finds are traced: a frame drawn much as the one before finds its masks where
// that one found them, fetched from memory ahead, instead of through the slots (two reads
// far apart in memory).
template <class Key, class Hash, size_t CAPACITY, size_t SEEN, class SeenHash = Hash>
class GfxKeptMasks {
 public:
  static_assert(CAPACITY > 0 && CAPACITY < (size_t(1) << 30), "indexes fit the slots");
  // At most `max_bytes` of pixels in a half, and CAPACITY masks times the thread's share
  // (gfx_thread_share).
  GfxKeptMasks(size_t max_bytes, void (*let_go)(const Key&) = nullptr)
      : let_go_(let_go),
        max_bytes_(gfx_thread_part(max_bytes)),
        capacity_(std::max(gfx_thread_part(CAPACITY), size_t(1))) {
    for (Half& h : half_) h.index.limit(2 * capacity_);
    seen_.limit(gfx_thread_part(SEEN));
  }
  GfxKeptMasks(const GfxKeptMasks&) = delete;
  GfxKeptMasks& operator=(const GfxKeptMasks&) = delete;
  ~GfxKeptMasks() { clear(); }

  // The mask kept for the key; null where none is. `g`, the graphics drawing it, names
  // the display whose trace is followed (none without it).
  const GfxKeptMask* find(const Key& k, const GfxGraphics* g = nullptr) {
    // The same drawing again (a boundary's steps, a row of like symbols): no hash, no
    // look-up in memory far apart.
    if (last_ && last_->key == k) return &last_->mask;
    Trace* t = trace_of(g);
    if (Entry* p = t ? predicted(*t) : nullptr; p && p->key == k) return &found(t, p, true)->mask;
    const uint64_t hash = Hash{}(k);
    // The older half's first slot on the probe asked of memory while the newer half is probed.
    Half& older = half_[1 - newer_];
    if (older.held.may_hold(hash)) older.index.prefetch(hash);
    if (Entry* e = newer().lookup(k, hash)) return &found(t, e, false)->mask;
    Entry* e = older.lookup(k, hash);
    if (!e) return nullptr;
    Entry moved = *e;
    older.take(k, hash);
    if (full()) {
      // Its pixels lie in the half let go: held aside over the turn.
      aside_.assign(moved.mask.bits, moved.mask.bits ? moved.mask.bits + mask_bytes(moved.mask) : nullptr);
      if (moved.mask.bits) moved.mask.bits = aside_.data();
      turn();
    }
    moved.mask = store(newer(), moved.mask);
    return &found(t, newer().insert(moved, hash, capacity_), false)->mask;
  }
  // True when the key's drawing is to be kept now: it was met before, or `g` draws a still
  // scene; otherwise it is remembered.
  bool met_before(const Key& k, const GfxGraphics* g = nullptr) { return seen_.met_before(SeenHash{}(k), g); }
  // Keeps a copy of the mask's pixels and lets the mask go.
  const GfxKeptMask* add(const Key& k, GfxKeptMask m, const GfxGraphics* g = nullptr) {
    if (full()) turn();
    const GfxKeptMask kept = store(newer(), m);
    raster_release_mask(m);
    return &found(trace_of(g), newer().insert(Entry{kept, true, k}, Hash{}(k), capacity_), false)->mask;
  }
  // Masks kept (both halves).
  size_t size() const { return half_[0].live + half_[1].live; }
  void clear() {
    for (Half& h : half_) drop(h, true);
    seen_.clear();
    last_ = nullptr;
    for (Trace& t : traces_) t = Trace{};
    trace_ = nullptr;
  }

 private:
  struct Entry {
    GfxKeptMask mask;  // first: beside the head of the key a look-up compares
    bool live;         // false once moved to the newer half
    Key key;
  };
  // Links to entries: an entry's half in the top bit, its index below. A link is a hint,
  // checked by the entry's key (the entry may have moved, or its half been let go and
  // filled anew).
  static constexpr uint32_t HALF_BIT = 1u << 31;
  // The entries a display's drawing found (not found again at once), in order, and those
  // its drawing before found: a display draws much as it drew the frame before, so the
  // entry found there at the place followed is likely the one sought now.
  struct Trace {
    const void* display = nullptr;
    uint64_t drawing = 0;  // the graphics' serial
    std::vector<uint32_t> before, now;
    size_t followed = 0;  // the place in `before` predicted next
    uint64_t used = 0;
  };
  static constexpr size_t TRACES = 64, TRACE_MAX = 16384;
  static constexpr size_t RESYNC = 32;  // places either way a drawing found elsewhere is sought
  static constexpr size_t SLOTS = [] {
    size_t n = 1;
    while (n < 2 * CAPACITY) n *= 2;
    return n;
  }();
  struct Half {
    std::vector<Entry> entries;
    GfxSlotIndex<SLOTS> index;    // of the entries
    GfxHeldBits<8 * SLOTS> held;  // of the hashes in the index
    size_t live = 0;
    GfxMaskBytes bytes;  // the pixels of its masks

    auto same(const Key& k) const {
      return [this, &k](uint32_t i) { return entries[i].key == k; };
    }
    Entry* lookup(const Key& k, uint64_t hash) {
      if (!held.may_hold(hash)) return nullptr;
      const uint32_t i = index.find(hash, same(k));
      return i == index.NONE ? nullptr : &entries[i];
    }
    // Marks the key's entry moved out.
    void take(const Key& k, uint64_t hash) {
      entries[index.take(hash, same(k))].live = false;
      --live;
    }
    // Under `capacity` entries, half the slots at most.
    Entry* insert(const Entry& e, uint64_t hash, size_t capacity) {
      held.add(hash);
      // A half turns at `capacity` entries: room for them at once (growing by doubling would
      // leave a third of the room unused).
      if (entries.capacity() < capacity) entries.reserve(capacity);
      index.add(hash, uint32_t(entries.size()), same(e.key));
      entries.push_back(e);
      ++live;
      return &entries.back();
    }
  };
  Half& newer() { return half_[newer_]; }
  Entry* at(uint32_t link) {
    std::vector<Entry>& entries = half_[link >> 31].entries;
    const size_t i = link & ~HALF_BIT;
    return i < entries.size() ? &entries[i] : nullptr;
  }
  // The trace of the display `g` draws on, begun anew for a new drawing (the one before
  // kept); null without a graphics.
  Trace* trace_of(const GfxGraphics* g) {
    if (!g) return nullptr;
    if (!(trace_ && trace_->display == g->image)) {
      Trace* least = &traces_[0];
      trace_ = nullptr;
      for (Trace& t : traces_) {
        if (t.display == g->image) trace_ = &t;
        if (t.used < least->used) least = &t;
      }
      if (!trace_) *(trace_ = least) = Trace{}, trace_->display = g->image;
    }
    Trace& t = *trace_;
    t.used = ++trace_clock_;
    if (t.drawing != g->serial) {
      t.drawing = g->serial;
      t.before.swap(t.now);
      t.now.clear();
      t.followed = 0;
    }
    return &t;
  }
  // The live entry of the newer half the drawing before found at the place followed.
  Entry* predicted(const Trace& t) {
    if (t.followed >= t.before.size()) return nullptr;
    const uint32_t link = t.before[t.followed];
    Entry* e = (link >> 31) == uint32_t(newer_) ? at(link) : nullptr;
    return e && e->live ? e : nullptr;
  }
  // `e`, of the newer half, found as predicted or otherwise: the trace followed on from
  // where the drawing before found it, when it did within a few places of the one
  // followed (drawings left out or added since); otherwise `e` took the place of the one
  // predicted (a symbol on a new pixel phase). The entries likely sought next, and the
  // pixels of the next, are fetched from memory while the caller draws.
  Entry* found(Trace* t, Entry* e, bool as_predicted) {
    last_ = e;
    if (!t) return e;
    const uint32_t link = uint32_t(e - newer().entries.data()) | (newer_ ? HALF_BIT : 0);
    if (t->now.size() < TRACE_MAX) t->now.push_back(link);
    const std::vector<uint32_t>& before = t->before;
    size_t next = t->followed + 1;
    if (!as_predicted) {
      // Its nearest place ahead in the drawing before, else its nearest behind.
      const size_t lo = t->followed > RESYNC ? t->followed - RESYNC : 0;
      const size_t hi = std::min(before.size(), t->followed + RESYNC);
      size_t place = SIZE_MAX;
      for (size_t i = t->followed; i < hi && place == SIZE_MAX; ++i)
        if (before[i] == link) place = i;
      for (size_t i = std::min(t->followed, hi); i > lo && place == SIZE_MAX; --i)
        if (before[i - 1] == link) place = i - 1;
      if (place != SIZE_MAX) next = place + 1;
    }
    t->followed = next;
    // The next entry was fetched at the find before: its pixels now (their first 2 KB).
    for (size_t i = next; i < before.size() && i < next + 2; ++i)
      if (const Entry* n = at(before[i])) {
        fetch(n, std::min(sizeof(Entry), size_t(256)));
        if (i == next && n->mask.bits) fetch(n->mask.bits, std::min(mask_bytes(n->mask), size_t(2048)));
      }
    return e;
  }
  // Asks memory for the cache lines of `bytes` bytes from `p`.
  static void fetch(const void* p, size_t bytes) {
    for (size_t line = 0; line < bytes; line += 64) __builtin_prefetch(static_cast<const char*>(p) + line);
  }
  bool full() { return newer().entries.size() >= capacity_ || newer().bytes.size() >= max_bytes_; }
  static size_t mask_bytes(const GfxKeptMask& m) { return size_t(m.stride) * size_t(m.height); }
  // The mask with its pixels copied into the half's bytes (rows of whole words, as
  // pixman's); without pixels where none could be had.
  static GfxKeptMask store(Half& h, const GfxKeptMask& m) {
    GfxKeptMask s = m;
    s.pixels = nullptr, s.bits = nullptr;
    if (!m.bits) return s;
    s.stride = (m.width + 3) & ~3;
    uint8_t* to = h.bytes.take(mask_bytes(s));
    if (!to) return s;
    for (int32_t row = 0; row < m.height; ++row) {
      uint8_t* r = to + size_t(row) * size_t(s.stride);
      std::memcpy(r, m.bits + size_t(row) * size_t(m.stride), size_t(m.width));
      std::memset(r + m.width, 0, size_t(s.stride - m.width));
    }
    s.bits = to;
    return s;
  }
  void turn() {
    last_ = nullptr;  // found again in the older half, it moves to the newer
    drop(half_[1 - newer_], false);
    newer_ = 1 - newer_;
  }
  void drop(Half& h, bool free) {
    for (Entry& e : h.entries)
      if (e.live && let_go_) let_go_(e.key);
    h.live = 0;
    if (free) {
      h.entries = {};
      h.index.release();
      h.held.release();
      h.bytes.release();
      aside_ = {};
    } else {
      h.bytes.empty();
      h.entries.clear();
      h.index.clear();
      h.held.clear();
    }
  }
  void (*let_go_)(const Key&);
  size_t max_bytes_;
  size_t capacity_;
  Half half_[2];
  int32_t newer_ = 0;
  GfxSeenSlots<SEEN> seen_;
  std::vector<uint8_t> aside_;
  Entry* last_ = nullptr;  // found or added last, in the newer half
  Trace traces_[TRACES];
  Trace* trace_ = nullptr;  // the one followed last
  uint64_t trace_clock_ = 0;
};
