// The conversions between event fields and variable values, shared by the reader and
// writer tables: int32 and int16 by value, floats as stored; int32 writes truncate,
// int16 writes keep the low 16 bits of the truncated value.
#pragma once
#include <cstdint>

#include "events/event_record.h"
#include "platform/crt.h"

namespace orvel {

struct Engine;

inline float FieldValue(const Event& e, I32Field f) { return static_cast<float>(e.get(f)); }
inline float FieldValue(const Event& e, I16Field f) { return static_cast<float>(e.get(f)); }
inline float FieldValue(const Event& e, F32Field f) { return e.get(f); }

inline void StoreFieldValue(Event& e, I32Field f, float v) { e.set(f, plat::TruncToInt32(v)); }
inline void StoreFieldValue(Event& e, I16Field f, float v) {
  e.set(f, static_cast<int16_t>(static_cast<uint16_t>(plat::TruncToInt32(v))));
}
inline void StoreFieldValue(Event& e, F32Field f, float v) { e.set(f, v); }

template <auto F>
float ReadField(Engine&, Event& e) {
  return FieldValue(e, F);
}
template <auto F>
void WriteField(Engine&, Event& e, float v) {
  StoreFieldValue(e, F, v);
}

}  // namespace orvel
