// The conversions between stored values and variable values, shared by the accessors
// of the plain stored variables and by the inline slots: int32 and int16 by value,
// floats as stored; int32 writes truncate, int16 writes keep the low 16 bits of the
// truncated value; globals are int32.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/event_record.h"
#include "engine/variable_state.h"
#include "platform/crt.h"

namespace orvel {

struct Engine;

inline float FieldValue(const Event& e, I32Field f) {
  return static_cast<float>(e.get(f));
}
inline float FieldValue(const Event& e, I16Field f) {
  return static_cast<float>(e.get(f));
}
inline float FieldValue(const Event& e, F32Field f) {
  return e.get(f);
}

inline void StoreFieldValue(Event& e, I32Field f, float v) {
  e.set(f, plat::TruncToInt32(v));
}
inline void StoreFieldValue(Event& e, I16Field f, float v) {
  e.set(f, static_cast<int16_t>(static_cast<uint16_t>(plat::TruncToInt32(v))));
}
inline void StoreFieldValue(Event& e, F32Field f, float v) {
  e.set(f, v);
}

inline float GlobalValue(const VariableState& vars, size_t k) {
  return static_cast<float>(vars.globalVariables[k]);
}
inline void StoreGlobalValue(VariableState& vars, size_t k, float v) {
  vars.globalVariables[k] = plat::TruncToInt32(v);
}

// The accessors of a plain stored field F of the record.
template <auto F>
float ReadField(Engine&, Event& e) {
  return FieldValue(e, F);
}
template <auto F>
void WriteField(Engine&, Event& e, float v) {
  StoreFieldValue(e, F, v);
}

// The slots that stand for those accessors on the inline path.
constexpr VariableSlot SlotOf(I32Field f) {
  return {VariablePlace::Int32Field, f.offset};
}
constexpr VariableSlot SlotOf(I16Field f) {
  return {VariablePlace::Int16Field, f.offset};
}
constexpr VariableSlot SlotOf(F32Field f) {
  return {VariablePlace::FloatField, f.offset};
}
constexpr VariableSlot GlobalSlot(size_t k) {
  return {VariablePlace::Global, static_cast<uint16_t>(k)};
}

}  // namespace orvel
