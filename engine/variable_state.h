// The state of the script variables: the reader and writer tables by number, the slots
// of the plain stored variables, and the global variables g0..g99 that all events share.
#pragma once
#include <array>
#include <cstdint>

#include "engine/event_record.h"

namespace orvel {

struct Engine;

constexpr int32_t kVariableCount = 680;
constexpr int32_t kGlobalVariableCount = 100;
constexpr int32_t kFirstGlobalVariable = 500;

// A reader turns the variable of the given record into a float; a writer stores a
// float into it. A few variables use the running event or engine state instead.
using VariableReader = float (*)(Engine& engine, Event& record);
using VariableWriter = void (*)(Engine& engine, Event& record, float value);

// A number without a variable reads 0 and ignores what is written.
inline float ReadZeroVariable(Engine&, Event&) {
  return 0;
}
inline void IgnoreWrite(Engine&, Event&, float) {}

// Where a plain stored variable lives: a field of the record at a byte offset, or a
// global by index. ReadVariable and WriteVariable load and store these inline, with the
// same conversions as the field and global accessors; a variable whose slot is
// Accessor goes through its reader or writer. The installers set a slot together with
// the accessor it stands for.
enum class VariablePlace : uint8_t { Accessor, Int32Field, Int16Field, FloatField, Global };
struct VariableSlot {
  VariablePlace place = VariablePlace::Accessor;
  uint16_t at = 0;
};

struct VariableState {
  std::array<VariableReader, kVariableCount> variableReaders{};
  std::array<VariableWriter, kVariableCount> variableWriters{};
  std::array<VariableSlot, kVariableCount> readSlots{};
  std::array<VariableSlot, kVariableCount> writeSlots{};
  std::array<int32_t, kGlobalVariableCount> globalVariables{};  // g0..g99

  VariableState() {
    variableReaders.fill(ReadZeroVariable);
    variableWriters.fill(IgnoreWrite);
  }
};

}  // namespace orvel
