// The event record: 1032 bytes, a state, a 1024-byte body whose layout depends on the
// kind, and the kind. The record is also the layout of the event data file and of save
// files, so every field is addressed by its byte offset, little-endian.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

namespace orvel {

constexpr size_t kEventSize = 1032;

// EventState values; every state above 299 is live for the event pass.
enum EventState : int32_t {
  EventSuspended = 100,
  EventCarriedTable = 201,
  EventStopped = 300,
  EventActive = 400,
};
constexpr int32_t kLiveStateAbove = 299;

enum EventKind : int32_t {
  SpriteEvent = 1,
  PathEvent = 3,
  DataTableEvent = 4,
  IncludeEvent = 5,
  FunctionListEvent = 10,
  ZoomLayerEvent = 11,
  MapLayerEvent = 12,
  DepthLayerEvent = 13,
  SortedLayerEvent = 14,
  ParticleEmitterEvent = 15,
  ParticleDisplayEvent = 16,
};
constexpr int32_t kEventKindCount = 17;

// Emitters and displays: their bodies hold particle fields where other kinds hold
// positions and banks.
inline bool IsParticleKind(int32_t kind) {
  return kind == ParticleEmitterEvent || kind == ParticleDisplayEvent;
}

// A field is its offset and its type; Event::get and Event::set take the matching type.
struct I32Field {
  uint16_t offset;
};
struct I16Field {
  uint16_t offset;
};
struct F32Field {
  uint16_t offset;
};

struct Event {
  std::array<uint8_t, kEventSize> bytes{};

  int32_t get(I32Field f) const { return plat::LoadLeI32(bytes.data() + f.offset); }
  int16_t get(I16Field f) const {
    return static_cast<int16_t>(plat::LoadLe16(bytes.data() + f.offset));
  }
  float get(F32Field f) const {
    return std::bit_cast<float>(plat::LoadLe32(bytes.data() + f.offset));
  }
  void set(I32Field f, int32_t v) {
    plat::StoreLe32(bytes.data() + f.offset, static_cast<uint32_t>(v));
  }
  void set(I16Field f, int16_t v) {
    plat::StoreLe16(bytes.data() + f.offset, static_cast<uint16_t>(v));
  }
  void set(F32Field f, float v) {
    plat::StoreLe32(bytes.data() + f.offset, std::bit_cast<uint32_t>(v));
  }
};
static_assert(sizeof(Event) == kEventSize);

// The fields by name. Sprites and layers (kinds 1, 11-14) use the whole table; the
// script variables of any event read and write these same offsets.
namespace fld {
inline constexpr I32Field state{0x000};
inline constexpr I32Field kind{0x404};

inline constexpr I32Field cInitX{0x004};
inline constexpr I32Field cInitY{0x008};
inline constexpr I32Field initZ{0x00c};
inline constexpr I32Field cHitRan{0x010};
inline constexpr I32Field cParent{0x014};
inline constexpr I32Field cMAngle{0x018};
inline constexpr F32Field cMSpeed{0x01c};
inline constexpr I32Field layerNext{0x020};
inline constexpr I32Field dLayer{0x024};
inline constexpr I32Field cHitDir{0x028};
inline constexpr I32Field cActEvt{0x02c};
inline constexpr I32Field waveSign{0x030};
inline constexpr F32Field effectPhase{0x034};
inline constexpr F32Field scrollOffsetX{0x038};
inline constexpr F32Field scrollOffsetY{0x03c};
inline constexpr I32Field cDataCp{0x040};
inline constexpr I32Field lastAnim{0x044};
inline constexpr F32Field cXpos{0x048};
inline constexpr F32Field cYpos{0x04c};
inline constexpr F32Field cZpos{0x050};
inline constexpr F32Field cXnpos{0x054};
inline constexpr F32Field cYnpos{0x058};
inline constexpr F32Field cZnpos{0x05c};
inline constexpr F32Field dSXsiz{0x060};
inline constexpr F32Field dSYsiz{0x064};
inline constexpr I32Field initRectLeft{0x068};
inline constexpr I32Field cAnimY{0x06c};
inline constexpr I32Field initRectRight{0x070};
inline constexpr I32Field initRectBottom{0x074};
inline constexpr I32Field animTableEvent{0x078};
inline constexpr I16Field cNowAnm{0x07c};
inline constexpr I16Field initAnim{0x07e};
inline constexpr I16Field cNowFrm{0x080};
inline constexpr I16Field initFrame{0x082};
inline constexpr I32Field cAnimSp{0x084};
inline constexpr I32Field dAngle{0x088};
inline constexpr I32Field dDwType{0x08c};
inline constexpr I32Field dFallSp{0x090};
inline constexpr I32Field cPthEvt{0x094};
inline constexpr F32Field cPtNSpd{0x098};
inline constexpr I16Field cPtNPoi{0x09c};
inline constexpr I16Field cPtWait{0x09e};
inline constexpr I16Field pathOffsetX{0x0a0};
inline constexpr I16Field pathOffsetY{0x0a2};
inline constexpr I32Field dWaveWt{0x0a4};  // also dTilXSp
inline constexpr I32Field dWaveSz{0x0a8};  // also dTilYSp
inline constexpr I32Field dWaveSp{0x0ac};  // also dDwSize, cTexRev
inline constexpr I32Field dWaveMd{0x0b0};  // also dLineIv
inline constexpr I32Field dGapSz{0x0b4};
inline constexpr I32Field dBlend{0x0b8};
inline constexpr F32Field dZoom{0x0bc};
inline constexpr I32Field dDrawFn{0x0c0};
inline constexpr I32Field dBMPID{0x0c4};
inline constexpr I32Field framesPerRow{0x0c8};
inline constexpr I32Field frameWidth{0x0cc};
inline constexpr I32Field frameHeight{0x0d0};
inline constexpr I32Field moveType{0x0d4};
inline constexpr F32Field cXadd{0x0d8};
inline constexpr F32Field cYadd{0x0dc};
inline constexpr F32Field cZadd{0x0e0};
inline constexpr I32Field functionListEvent{0x11c};
inline constexpr I32Field programCounter{0x120};
inline constexpr I32Field cRetVal{0x124};
inline constexpr I32Field parentFrame{0x128};
inline constexpr I32Field cAnmCnt{0x12c};
inline constexpr I32Field cHitEvt{0x130};
inline constexpr I32Field cHitX1{0x134};
inline constexpr I32Field cHitY1{0x138};
inline constexpr I32Field cHitX2{0x13c};
inline constexpr I32Field cHitY2{0x140};
inline constexpr I32Field cScrCnt{0x144};
inline constexpr I32Field cNowFlg{0x148};
inline constexpr uint16_t label = 0x3d0;  // char[12]
constexpr int kLabelSize = 12;
inline constexpr I32Field centreOffsetX{0x3dc};
inline constexpr I32Field centreOffsetY{0x3e0};
inline constexpr I32Field dDrawX1{0x3e4};
inline constexpr I32Field dDrawY1{0x3e8};
inline constexpr I32Field dDrawX2{0x3ec};
inline constexpr I32Field dDrawY2{0x3f0};
inline constexpr F32Field cXlsadd{0x3f4};
inline constexpr F32Field cYlsadd{0x3f8};
inline constexpr F32Field dXdwpos{0x3fc};
inline constexpr F32Field dYdwpos{0x400};

// The numbered banks.
constexpr int kFloatBankSize = 12, kBBankSize = 64, kIBankSize = 64, kLBankSize = 32;
constexpr F32Field f(int k) {
  return {static_cast<uint16_t>(0x0ec + 4 * k)};
}
constexpr I32Field b(int k) {
  return {static_cast<uint16_t>(0x14c + 4 * k)};
}
constexpr I32Field i(int k) {
  return {static_cast<uint16_t>(0x24c + 4 * k)};
}
constexpr I32Field l(int k) {
  return {static_cast<uint16_t>(0x34c + 4 * k)};
}

// PathEvent (kind 3).
inline constexpr F32Field pathDefaultSpeed{0x008};
inline constexpr F32Field pathAcceleration{0x014};
inline constexpr F32Field pathDeceleration{0x018};
constexpr int kPathPointCount = 120;
// PathPoint p: int16 command, argument, x, y.
constexpr I16Field pathCommand(int p) {
  return {static_cast<uint16_t>(0x044 + 8 * p)};
}
constexpr I16Field pathArgument(int p) {
  return {static_cast<uint16_t>(0x046 + 8 * p)};
}
constexpr I16Field pathX(int p) {
  return {static_cast<uint16_t>(0x048 + 8 * p)};
}
constexpr I16Field pathY(int p) {
  return {static_cast<uint16_t>(0x04a + 8 * p)};
}

// FunctionListEvent (kind 10): 50 lines of 20 bytes, an event-function number and four
// arguments.
constexpr int kFunctionLines = 50;
constexpr I32Field lineFunction(int n) {
  return {static_cast<uint16_t>(0x004 + 20 * n)};
}
constexpr I32Field lineArgument(int n, int a) {
  return {static_cast<uint16_t>(0x004 + 20 * n + 4 * a)};  // a = 1..4
}

// IncludeEvent (kind 5): records first .. first + count - 1 of the named file replace
// the include event and those after it at load.
inline constexpr I32Field includeFirst{0x004};
inline constexpr I32Field includeCount{0x008};
inline constexpr uint16_t includeFileName = 0x384;  // char[128], zero-terminated
constexpr size_t kIncludeFileNameSize = 128;

// ParticleEmitterEvent and ParticleDisplayEvent (kinds 15, 16): the slot at 0x004 is
// the run-time reference to the particle array and holds nothing meaningful.
inline constexpr I32Field particleCount{0x008};
inline constexpr I32Field trailLength{0x00c};
// The clip rectangle of the particles as authored, and the one in force, copied from it
// when the emitter is prepared: k = 0 left, 1 top, 2 right, 3 bottom.
constexpr I32Field clipRect(int k) {
  return {static_cast<uint16_t>(0x144 + 4 * k)};
}
constexpr I32Field activeClipRect(int k) {
  return {static_cast<uint16_t>(0x158 + 4 * k)};
}

// DataTableEvent (kind 4): 256 floats.
constexpr int kDataValues = 256;
constexpr F32Field dataValue(int k) {
  return {static_cast<uint16_t>(0x004 + 4 * k)};
}

// Animation table: the body of the event named by animTableEvent; entry k is the last
// frame of animation k.
constexpr int kAnimationEntries = 252;
constexpr I32Field animationEntry(int k) {
  return {static_cast<uint16_t>(0x014 + 4 * k)};
}
}  // namespace fld

// The centre of an event: its centre offset added to a position of it (cXnpos and
// cYnpos by default; cXpos and cYpos for where it was, dXdwpos and dYdwpos for where it
// was drawn), computed in double.
struct EventCentre {
  double x, y;
};
inline EventCentre CentreAt(const Event& e, F32Field x, F32Field y) {
  return {e.get(fld::centreOffsetX) + static_cast<double>(e.get(x)),
          e.get(fld::centreOffsetY) + static_cast<double>(e.get(y))};
}
inline EventCentre CentreOf(const Event& e) {
  return CentreAt(e, fld::cXnpos, fld::cYnpos);
}

static_assert(fld::pathY(fld::kPathPointCount - 1).offset + 2 <= fld::kind.offset);
static_assert(fld::lineArgument(fld::kFunctionLines - 1, 4).offset + 4 <= fld::kind.offset);
static_assert(fld::dataValue(fld::kDataValues - 1).offset + 4 <= fld::kind.offset);
static_assert(fld::animationEntry(fld::kAnimationEntries - 1).offset + 4 <= fld::kind.offset);

}  // namespace orvel
