#include "functions/data_table_commands.h"

#include "functions/arguments.h"

namespace orvel {
namespace {

// The value slot of element k of the table that starts at event first, or null (and
// cRetVal 0 either way, 1 once the slot is used).
Event* TableFor(Engine& engine, int32_t first, int32_t k) {
  EventTableState& t = engine.events;
  if (k < 0) return nullptr;
  const int64_t index = int64_t{first} + k / fld::kDataValues;
  if (index < 0 || index >= t.eventCount) return nullptr;
  Event* e = EventAt(t, index);
  return e && e->get(fld::kind) == DataTableEvent ? e : nullptr;
}

LineStep Store(Engine& engine, int32_t caller, int32_t first, int32_t k, int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  self->set(fld::cRetVal, 0);
  const float value = static_cast<float>(ValueOrHundredths(engine, *self, a3, a4));
  if (Event* table = TableFor(engine, first, k)) {
    table->set(fld::dataValue(k % fld::kDataValues), value);
    self->set(fld::cRetVal, 1);
  }
  return kNextLine;
}

}  // namespace

LineStep DataSet(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Store(engine, caller, a1, a2, a3, a4);
  return kNextLine;
}

LineStep DataSetAt(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (self) Store(engine, caller, a1, VarInt(engine, *self, a2), a3, a4);
  return kNextLine;
}

LineStep DataGet(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* self = EventAt(engine.events, caller);
  if (!self) return kNextLine;
  self->set(fld::cRetVal, 0);
  const int32_t k = IntOrLiteral(engine, *self, a3, a4);
  if (Event* table = TableFor(engine, a2, k)) {
    const float value = table->get(fld::dataValue(k % fld::kDataValues));
    WriteVariable(engine, *self, a1, value);
    // The variable written may be cRetVal itself; the result is set last.
    if (Event* after = EventAt(engine.events, caller)) after->set(fld::cRetVal, 1);
  }
  return kNextLine;
}

}  // namespace orvel
