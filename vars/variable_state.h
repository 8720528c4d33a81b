// The state of the script variables: the reader and writer tables by number and the
// global variables g0..g99 that all events share.
#pragma once
#include <array>
#include <cstdint>

#include "events/event_record.h"

namespace orvel {

struct Engine;

constexpr int32_t kVariableCount = 680;
constexpr int32_t kGlobalVariableCount = 100;
constexpr int32_t kFirstGlobalVariable = 500;

// A reader turns the variable of the given record into a float; a writer stores a
// float into it. A few variables use the running event or engine state instead.
using VariableReader = float (*)(Engine& engine, Event& record);
using VariableWriter = void (*)(Engine& engine, Event& record, float value);

struct VariableState {
  std::array<VariableReader, kVariableCount> variableReaders{};
  std::array<VariableWriter, kVariableCount> variableWriters{};
  std::array<int32_t, kGlobalVariableCount> globalVariables{};  // g0..g99

  VariableState();
};

}  // namespace orvel
