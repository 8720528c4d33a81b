/*
 * Sizes, empties and clears the event table, and sends calls to the kind, motion-type and
 * draw-type handlers by number. The table is one record longer than eventCount, so loops bounded
 * by eventCount never touch the spare at the end. eventFlats is sized and cleared along with
 * eventTable, so an index that fits one fits the other.
 */
#include "events/event_table.h"

#include "engine/engine.h"

namespace orvel {

void AllocateEventTable(EventTableState& t, int32_t count) {
  // A count of 3 gives records 0 to 3 with 3 as the spare, and a count of 0 or below still leaves
  // the spare alone in the table.
  t.eventTable.assign(static_cast<size_t>(count < 0 ? 0 : count) + 1, Event{});
  t.eventFlats.assign(t.eventTable.size(), 0);
  t.eventCount = count < 0 ? 0 : count;
}

void FreeEventTable(EventTableState& t) {
  t.eventTable.clear();
  t.eventFlats.clear();
}

void ResetSpareEvent(EventTableState& t) {
  // back() on an empty vector is undefined, which is the case once the table has been freed.
  if (t.eventTable.empty()) return;
  Event& e = t.eventTable.back();
  // State, kind and cXnpos are not in these lists, so they keep what they held.
  for (I32Field f : {fld::dAngle,       fld::lastAnim,       fld::cAnimSp,       fld::dBlend,
                     fld::frameWidth,   fld::frameHeight,    fld::dBMPID,        fld::framesPerRow,
                     fld::dDrawFn,      fld::waveSign,       fld::layerNext,     fld::dFallSp,
                     fld::dDwType,      fld::dLayer,         fld::centreOffsetX, fld::centreOffsetY,
                     fld::dGapSz,       fld::animTableEvent, fld::cAnmCnt,       fld::dWaveMd,
                     fld::dWaveSz,      fld::dWaveSp,        fld::dWaveWt,       fld::dDrawX1,
                     fld::initRectLeft, fld::dDrawX2,        fld::initRectRight, fld::initZ,
                     fld::cDataCp,      fld::moveType})
    e.set(f, 0);
  for (F32Field f :
       {fld::effectPhase, fld::scrollOffsetX, fld::scrollOffsetY, fld::dSXsiz, fld::dSYsiz,
        fld::dXdwpos, fld::dYdwpos, fld::cZadd, fld::cZnpos, fld::dZoom, fld::cZpos})
    e.set(f, 0.0f);
  e.set(fld::cNowAnm, int16_t{0});
  e.set(fld::cNowFrm, int16_t{0});
}

void CallEventKind(Engine& engine, int32_t kind, int32_t eventIndex) {
  // The slot is called without a test for an empty one, so the whole table must be filled before
  // the first dispatch.
  if (kind >= 0 && kind < kEventKindCount) engine.events.eventKindTable[kind](engine, eventIndex);
}

void CallMotionType(Engine& engine, int32_t moveType, int32_t eventIndex) {
  if (moveType >= 0 && moveType < kMotionTypeCount)
    engine.events.motionTable[moveType](engine, eventIndex);
}

void CallDrawType(Engine& engine, int32_t drawType, int32_t eventIndex) {
  if (drawType >= 0 && drawType < kDrawTypeCount)
    engine.events.drawTypeTable[drawType](engine, eventIndex);
}

}  // namespace orvel
