/*
 * Turns held directions, script arguments and other events into the velocity or position of the
 * calling event. A command looks that event up, changes nothing if it is missing, and returns
 * kNextLine either way. The steering commands store cXadd and cYadd without moving the event;
 * MoveStep, run after them, adds the velocity to the position, and MoveClampToArea can then
 * correct the result. Polar motion is kept in cMAngle and cMSpeed, which MoveByAngleSpeed turns
 * into a velocity and a step in one call. Values often come as an argument pair, a variable number
 * and a literal.
 */
#include "functions/movement_commands.h"

#include <cmath>
#include <span>
#include <utility>

#include "engine/engine.h"
#include "events/angle_tables.h"
#include "functions/angle_moves.h"
#include "functions/arguments.h"
#include "input/input_system.h"

namespace orvel {
namespace {

// Lies outside the directions 0 to 7 and the indices of the key table, so it must be tested for
// before a table is read.
constexpr int kNoWay = -1;

// The keys of the four ways, in the order InputUp, InputRight, InputDown, InputLeft.
constexpr int32_t InputState::*kWayKeys[] = {&InputState::keyUp, &InputState::keyRight,
                                             &InputState::keyDown, &InputState::keyLeft};

// Where a command reads the held directions from: the virtual inputs, the keys, the
// axes of a joystick record (0 none).
struct Sources {
  bool virtualInputs = false;
  bool keys = false;
  // Doubles as the index into joystickStates, so record 0 cannot be chosen as a source.
  int32_t pad = 0;
};
// The joystick part covers record 1 alone; record 2 is reached through PadOnly.
constexpr Sources kAllSources{true, true, 1};
constexpr Sources kKeysOnly{false, true, 0};
constexpr Sources PadOnly(int32_t pad) {
  return {false, false, pad};
}

// The ways chosen: up before down, left before right, none for a pair that both
// virtual inputs or both keys hold (a joystick cannot point both ways).
struct Ways {
  int vertical = kNoWay;    // InputUp, InputDown
  int horizontal = kNoWay;  // InputLeft, InputRight
};

// Pools the chosen sources and settles the vertical and the horizontal pair independently. A
// source that is switched off reads as not held, so it can neither give a way nor cancel one.
Ways HeldWays(const Engine& engine, Sources from) {
  const InputState& in = engine.input;
  auto flag = [&](int way) {
    return from.virtualInputs && in.virtualInputs[static_cast<size_t>(way)] != 0;
  };
  auto key = [&](int way) { return from.keys && in.*kWayKeys[way] != 0; };
  auto says = [&](int way) {
    return flag(way) || key(way) ||
           (from.pad != 0 && PadPoints(in.joystickStates[static_cast<size_t>(from.pad)], way));
  };
  auto choose = [&](int first, int second) {
    // Opposite ways cancel within one source, before the sources are pooled: with the keys Left
    // and Right both down the result is kNoWay even if the joystick points left. A virtual Up
    // against a key Down does not cancel, and the first of the pair, Up, wins.
    if ((flag(first) && flag(second)) || (key(first) && key(second))) return kNoWay;
    return says(first) ? first : says(second) ? second : kNoWay;
  };
  return {choose(InputUp, InputDown), choose(InputLeft, InputRight)};
}

// The direction of the 8-step table (0 up, clockwise) that the ways point to, or kNoWay.
int DirectionOfWays(Ways w, bool diagonals) {
  // kNoWay equals none of the four ways, so an axis without a way leaves both of its flags false.
  const int up = w.vertical == InputUp, down = w.vertical == InputDown;
  const int left = w.horizontal == InputLeft, right = w.horizontal == InputRight;
  // Without diagonals a vertical way hides the horizontal one: Up with Right gives 0 here, but 1
  // when diagonals are allowed.
  if (!diagonals && (up || down)) return up ? 0 : 4;
  if (up) return left ? 7 : right ? 1 : 0;
  if (down) return left ? 5 : right ? 3 : 4;
  return left ? 6 : right ? 2 : kNoWay;
}

// The digit of the numeric keypad that points the way of each direction; 5 for none.
constexpr int16_t kKeypadDigits[8] = {8, 9, 6, 3, 2, 1, 4, 7};
constexpr int16_t kKeypadCentre = 5;

// Sets the velocity afresh from the ways held now, so once they are released the next call stops
// the event, with no gliding. The speed is variable a2 or a1 hundredths; the position is left to
// MoveStep.
LineStep MoveByWays(Engine& engine, int32_t caller, int32_t a1, int32_t a2, Sources from,
                    bool diagonals, bool keypad) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const double speed = ValueOrHundredths(engine, *e, a2, a1);
  const int k = DirectionOfWays(HeldWays(engine, from), diagonals);
  double vx = 0, vy = 0;
  if (k != kNoWay) {
    const DirectionTable eight = DirectionTableFor(8);
    // The factor 0.0001 undoes the scale of the table: an entry of 10000 at speed 3 gives a
    // velocity of 3.
    vx = eight.x[static_cast<size_t>(k)] * speed * 0.0001;
    vy = eight.y[static_cast<size_t>(k)] * speed * 0.0001;
  }
  e->set(fld::cXadd, static_cast<float>(vx));
  e->set(fld::cYadd, static_cast<float>(vy));
  // Up with Right gives direction 1 and so the value 9. The test for kNoWay must come first, since
  // -1 would read before the table.
  if (keypad) e->set(fld::cNowAnm, k == kNoWay ? kKeypadCentre : kKeypadDigits[k]);
  return kNextLine;
}

// A pad number that IsPad refuses leaves the old velocity in place, whereas a valid pad at rest
// sets it to 0. The test also keeps a number from the script from being used unchecked as an
// index.
LineStep MoveByPad(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t pad,
                   bool diagonals) {
  if (!IsPad(pad)) return kNextLine;
  return MoveByWays(engine, caller, a1, a2, PadOnly(pad), diagonals, false);
}

// Acceleration along x: a per frame toward the held way, up to the maximum m (held
// there, or with the soft limit decaying toward it by the friction f), and the friction
// slowing the event to rest while nothing is held.
struct Acceleration {
  double maximum, step, friction;
  bool softLimit;
};

// Returns the new velocity and stores nothing. Left is the mirror image of Right, with the signs
// turned round.
double Accelerate(double v, int way, const Acceleration& c) {
  const double m = c.maximum, a = c.step, f = c.friction;
  if (way == InputLeft) {
    // The hard limit cuts at once: with a maximum of 3 and a step of 0.5, both -2.75 and -5 become
    // -3.
    if (!c.softLimit) return v - a < -m ? -m : v - a;
    if (-(m + f) < v && v <= -m) return -m;
    return v - a >= -m ? v - a : v + f;
  }
  if (way == InputRight) {
    // The soft limit lets an event that was pushed beyond the maximum slow down gradually: with a
    // maximum of 3 and a friction of 0.25, a velocity of 4 gives 3.75, then 3.5, 3.25 and 3.
    if (!c.softLimit) return v + a > m ? m : v + a;
    // Within one friction step above the maximum the velocity snaps to it; subtracting the
    // friction there would carry it below.
    if (m <= v && v < m + f) return m;
    return v + a <= m ? v + a : v - f;
  }
  // The second test sees the result of the first, so a small negative velocity may be pushed over
  // zero and back; the last line then turns it into 0. With a friction of 0.25, -0.6 becomes
  // -0.35, while 0.4 drops to 0.15 and ends as 0.
  if (v < 0) v += f;
  if (v > 0) v -= f;
  return -f < v && v < f ? 0 : v;
}

// Works on the velocity left by the call before, so cXadd must survive between frames for the
// speed to build up. cYadd is not touched.
LineStep AccelerateX(Engine& engine, int32_t caller, Sources from, int32_t maximumLiteral,
                     int32_t maximumVariable, int32_t step, int32_t frictionVariable,
                     bool softLimit) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const double a = Hundredths(step);
  // Without a friction variable the friction is half the step: a step argument of 50 gives 0.5 per
  // call and a friction of 0.25. A friction variable is taken as it stands, not as hundredths.
  const Acceleration c{ValueOrHundredths(engine, *e, maximumVariable, maximumLiteral), a,
                       frictionVariable != 0 ? ReadVariable(engine, *e, frictionVariable) : a * 0.5,
                       softLimit};
  const double v = Accelerate(e->get(fld::cXadd), HeldWays(engine, from).horizontal, c);
  e->set(fld::cXadd, static_cast<float>(v));
  return kNextLine;
}

// The position and the velocity of each axis.
constexpr std::pair<F32Field, F32Field> kMotionAxes[] = {
    {fld::cXnpos, fld::cXadd}, {fld::cYnpos, fld::cYadd}, {fld::cZnpos, fld::cZadd}};

// Moves the event at once, without going through its velocity, and leaves z alone.
void AddToPosition(Event& e, double dx, double dy) {
  e.set(fld::cXnpos, static_cast<float>(e.get(fld::cXnpos) + dx));
  e.set(fld::cYnpos, static_cast<float>(e.get(fld::cYnpos) + dy));
}

// The position moved by a distance along a direction of a sine table of `steps` steps
// (its own table, whatever the angle unit), whose cosine lies a quarter further on.
LineStep MovePosByDir(Engine& engine, int32_t caller, std::span<const double> sine, int32_t steps,
                      int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  // The mask works as a remainder because the step count is a power of two, and it also brings
  // negative directions into range: -1 of 256 becomes 255.
  const size_t d = static_cast<size_t>(IntOrLiteral(engine, *e, a2, a1) & (steps - 1));
  const double distance = ValueOrHundredths(engine, *e, a4, a3);
  // The cosine index is not wrapped, so the table must reach a quarter turn past its end: for 256
  // steps the highest index is 255 + 64 = 319. The minus sign makes direction 0 point up, as y
  // grows downward.
  AddToPosition(*e, distance * sine[d], -distance * sine[d + static_cast<size_t>(steps / 4)]);
  return kNextLine;
}

// x from variable a1 or a3 hundredths, y from variable a2 or a4 hundredths.
LineStep SetPair(Engine& engine, int32_t caller, F32Field x, F32Field y, int32_t a1, int32_t a2,
                 int32_t a3, int32_t a4) {
  // The two axes choose their source separately, so x may come from a variable while y is a
  // literal.
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  e->set(x, static_cast<float>(ValueOrHundredths(engine, *e, a1, a3)));
  e->set(y, static_cast<float>(ValueOrHundredths(engine, *e, a2, a4)));
  return kNextLine;
}

// The event a variable names when its number is nonzero, else the literal (0 event 0).
Event* EventOrVariable(Engine& engine, Event& caller, int32_t variable, int32_t literal) {
  // The variable is read on behalf of the calling event; the result is null when the number names
  // no event.
  return EventAt(engine.events, IntOrLiteral(engine, caller, variable, literal));
}

}  // namespace

// The commands that differ only in their sources and ways.
#define ORVEL_MOVE_BY_WAYS(name, sources, diagonals, keypad)                                \
  LineStep name(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t, int32_t) { \
    return MoveByWays(engine, caller, a1, a2, sources, diagonals, keypad);                  \
  }
// The joystick variants carry a fixed record number and go straight to MoveByWays, without the
// IsPad test that a number from the script needs.
ORVEL_MOVE_BY_WAYS(Move4ByInput, kAllSources, false, false)
ORVEL_MOVE_BY_WAYS(Move8ByInput, kAllSources, true, false)
ORVEL_MOVE_BY_WAYS(Move8ByInputKeypad, kAllSources, true, true)
ORVEL_MOVE_BY_WAYS(Move4ByKeys, kKeysOnly, false, false)
ORVEL_MOVE_BY_WAYS(Move4ByJoy1, PadOnly(1), false, false)
ORVEL_MOVE_BY_WAYS(Move4ByJoy2, PadOnly(2), false, false)
ORVEL_MOVE_BY_WAYS(Move8ByKeys, kKeysOnly, true, false)
ORVEL_MOVE_BY_WAYS(Move8ByJoy1, PadOnly(1), true, false)
ORVEL_MOVE_BY_WAYS(Move8ByJoy2, PadOnly(2), true, false)
#undef ORVEL_MOVE_BY_WAYS

LineStep Move4ByPad(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  return MoveByPad(engine, caller, a1, a2, a3, false);
}
LineStep Move8ByPad(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  return MoveByPad(engine, caller, a1, a2, a3, true);
}

// The script arguments are, in order, the maximum in hundredths, the variable for the maximum, the
// step in hundredths and the variable for the friction.
#define ORVEL_ACCELERATE_X(name, sources, softLimit)                                              \
  LineStep name(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t a4) { \
    return AccelerateX(engine, caller, sources, a1, a2, a3, a4, softLimit);                       \
  }
// MoveAccelXByInput alone has the soft limit; the variants for keys, joysticks and pads cut at the
// maximum.
ORVEL_ACCELERATE_X(MoveAccelXByInput, kAllSources, true)
ORVEL_ACCELERATE_X(MoveAccelXByKeys, kKeysOnly, false)
ORVEL_ACCELERATE_X(MoveAccelXByJoy1, PadOnly(1), false)
ORVEL_ACCELERATE_X(MoveAccelXByJoy2, PadOnly(2), false)
#undef ORVEL_ACCELERATE_X

LineStep MoveAccelXByPad(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  // The pad number takes the place of the literal maximum, which shifts the meaning of a1 against
  // the other acceleration commands.
  if (!IsPad(a1)) return kNextLine;
  // The maximum is the variable alone: a2 of 0 reads 0.
  return AccelerateX(engine, caller, PadOnly(a1), 0, a2, a3, a4, false);
}

// Run this once a frame after the velocity has been settled; a second call moves the event again
// by the same amount.
LineStep MoveStep(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  for (auto [position, velocity] : kMotionAxes)
    e->set(position, e->get(position) + e->get(velocity));
  return kNextLine;
}

// Carries the event along with its parent: it takes its own step first and then adds the parent's
// velocity, while its own velocity stays as it was.
LineStep MoveStepWithParent(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                            int32_t a4) {
  MoveStep(engine, caller, a1, a2, a3, a4);
  Event* e = EventAt(engine.events, caller);
  // A cParent of 0 would lead back to the caller and add its own velocity a second time.
  if (!e || e->get(fld::cParent) == 0) return kNextLine;
  // cParent is a distance in the event table, not an event number: caller 12 with -3 has event 9
  // as its parent. The sum is widened so that it cannot overflow before EventAt checks it.
  const Event* parent = EventAt(engine.events, int64_t{caller} + e->get(fld::cParent));
  if (!parent) return kNextLine;
  for (auto [position, velocity] : kMotionAxes)
    e->set(position, e->get(position) + parent->get(velocity));
  return kNextLine;
}

// Keeps the whole frame of the event inside a rectangle that is widened by a2 and a3, or narrowed
// if they are negative. With a view from 0 to 640, an area event at x 0 and a2 of -16, a frame 32
// wide is held between x 16 and 592.
LineStep MoveClampToArea(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t) {
  Event* e = EventAt(engine.events, caller);
  const Event* area = EventAt(engine.events, a1);
  if (!e || !area) return kNextLine;
  if (a1 != 0 && area->get(fld::cScrCnt) == 0) return kNextLine;  // not yet run a frame
  const plat::Rect& view = engine.scene.sceneViewRect;
  // The drawn rectangle is used for an area event other than 0 whose dDwType is set; otherwise the
  // scene view serves. Both are shifted by the position of the area event, event 0 included.
  const bool own = a1 != 0 && area->get(fld::dDwType) != 0;
  const double ax = area->get(fld::cXnpos), ay = area->get(fld::cYnpos);
  const double left = (own ? area->get(fld::dDrawX1) : view.left) - static_cast<double>(a2) + ax;
  const double top = (own ? area->get(fld::dDrawY1) : view.top) - static_cast<double>(a3) + ay;
  const double right = (own ? area->get(fld::dDrawX2) : view.right) + static_cast<double>(a2) + ax;
  const double bottom =
      (own ? area->get(fld::dDrawY2) : view.bottom) + static_cast<double>(a3) + ay;
  const double w = e->get(fld::frameWidth), h = e->get(fld::frameHeight);
  // Clearing the velocity of the axis that hit an edge keeps the next MoveStep from pushing the
  // event out again; the other axis goes on, so the event slides along the edge.
  if (e->get(fld::cXnpos) < left) {
    e->set(fld::cXnpos, static_cast<float>(left));
    e->set(fld::cXadd, 0.0f);
  }
  if (e->get(fld::cYnpos) < top) {
    e->set(fld::cYnpos, static_cast<float>(top));
    e->set(fld::cYadd, 0.0f);
  }
  // The right and bottom edges are tested last, on the corrected position, so they win when the
  // frame is larger than the area.
  if (e->get(fld::cXnpos) + w > right) {
    e->set(fld::cXadd, 0.0f);
    e->set(fld::cXnpos, static_cast<float>(right - w));
  }
  if (e->get(fld::cYnpos) + h > bottom) {
    e->set(fld::cYadd, 0.0f);
    e->set(fld::cYnpos, static_cast<float>(bottom - h));
  }
  return kNextLine;
}

// Aims from centre to centre but does not move the event. The speed is not shortened near the
// target, so an event closer than one step will pass it.
LineStep MoveToward(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const Event* target = EventOrVariable(engine, *e, a3, a1);
  if (!target) return kNextLine;
  const double speed = ValueOrHundredths(engine, *e, a4, a2);
  const EventCentre from = CentreOf(*e), to = CentreOf(*target);
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  // Scales the difference to the length of the speed: dx 30 and dy 40 give a distance of 50, and
  // speed 2 becomes 1.2 and 1.6. Coinciding centres have no direction, and the test for 0 avoids
  // dividing by it.
  e->set(fld::cXadd, d == 0 ? 0.0f : static_cast<float>(speed * dx / d));
  e->set(fld::cYadd, d == 0 ? 0.0f : static_cast<float>(speed * dy / d));
  return kNextLine;
}

// Puts the position, not the centre, of the event on the mouse and leaves its velocity alone.
LineStep MoveToMouse(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  e->set(fld::cXnpos, static_cast<float>(engine.app.mouseX));
  e->set(fld::cYnpos, static_cast<float>(engine.app.mouseY));
  return kNextLine;
}

// Includes the step, so a MoveStep in the same frame would move the event twice.
LineStep MoveByAngleSpeed(Engine& engine, int32_t caller, int32_t, int32_t, int32_t, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const int32_t angle = e->get(fld::cMAngle) & engine.sceneFile.angleMask;
  // The masked angle is stored back, so a script that keeps turning the event does not let the
  // value grow: with a mask of 255, 260 becomes 4.
  e->set(fld::cMAngle, angle);
  const double speed = e->get(fld::cMSpeed);
  e->set(fld::cXadd, static_cast<float>(speed * SinOfAngle(engine, angle)));
  e->set(fld::cYadd, static_cast<float>(speed * NegCosOfAngle(engine, angle)));
  e->set(fld::cXnpos, e->get(fld::cXnpos) + e->get(fld::cXadd));
  e->set(fld::cYnpos, e->get(fld::cYnpos) + e->get(fld::cYadd));
  return kNextLine;
}

LineStep MovePosByDir256(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  return MovePosByDir(engine, caller, engine.angles.sineTable256, 256, a1, a2, a3, a4);
}
LineStep MovePosByDir4096(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                          int32_t a4) {
  // Sixteen of these steps make one step of MovePosByDir256: 1024 here and 64 there both point
  // right.
  return MovePosByDir(engine, caller, engine.angles.sineTable4096, 4096, a1, a2, a3, a4);
}

// Places the next event at a distance from the caller, in the direction that variables a1 and a2
// add up to. The caller itself is not moved.
LineStep MovePosBySumDir(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  // The event after the caller; the last event of the scene places the spare one.
  Event* next = EventAt(engine.events, int64_t{caller} + 1);
  if (!e || !next) return kNextLine;
  // Added in 64 bits so that two large values cannot overflow before the mask: 200 + 100 with a
  // mask of 255 gives 44.
  const int64_t sum = int64_t{VarInt(engine, *e, a1)} + VarInt(engine, *e, a2);
  const int32_t d = static_cast<int32_t>(sum & engine.sceneFile.angleMask);
  const double distance = ValueOrHundredths(engine, *e, a4, a3);
  next->set(fld::cXnpos,
            static_cast<float>(e->get(fld::cXnpos) + distance * SinOfAngle(engine, d)));
  next->set(fld::cYnpos,
            static_cast<float>(e->get(fld::cYnpos) + distance * NegCosOfAngle(engine, d)));
  // Hands the summed direction on, so the same command run by the next event starts from it and a
  // row of events bends like a chain.
  WriteValue(engine, *next, a1, d);
  return kNextLine;
}

// Adds a push of s in direction d to the polar motion. Speed 3 upward and a push of 4 to the right
// give x 4 and y -3, hence speed 5 and, with 256 steps, angle 37. Only cMAngle and cMSpeed change;
// MoveByAngleSpeed does the moving.
LineStep MoveAddPolar(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const SceneFileState& unit = engine.sceneFile;
  const int32_t d = IntOrLiteral(engine, *e, a2, a1) & unit.angleMask;
  const int32_t angle = e->get(fld::cMAngle) & unit.angleMask;
  const double s = ValueOrHundredths(engine, *e, a4, a3), speed = e->get(fld::cMSpeed);
  const double x = speed * SinOfAngle(engine, angle) + s * SinOfAngle(engine, d);
  const double y = speed * NegCosOfAngle(engine, angle) + s * NegCosOfAngle(engine, d);
  // Truncated, not rounded, toward zero.
  int32_t result = plat::TruncToInt32(std::atan2(x, -y) / unit.radiansPerStep);
  // atan2 gives the left half of the circle as negative: a quarter turn to the left is -64 and
  // becomes 192 of 256.
  if (result < 0) result += unit.angleSteps;
  e->set(fld::cMAngle, result);
  e->set(fld::cMSpeed, static_cast<float>(std::sqrt(x * x + y * y)));
  return kNextLine;
}

// Damps the old velocity by variable a4 and adds a thrust of a3 hundredths. A constant thrust of
// 0.2 with a factor of 0.9 levels off at 0.2 / (1 - 0.9) = 2.
LineStep MoveThrust(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                    int32_t a4) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  // The direction is in 256ths of a turn whatever the angle unit of the scene; adding 64 to it
  // below gives the cosine.
  const int32_t d = IntOrLiteral(engine, *e, a2, a1) & 255;
  const double thrust = Hundredths(a3), factor = ReadVariable(engine, *e, a4);
  const auto& sine = engine.angles.sineTable256;
  e->set(fld::cXadd,
         static_cast<float>(factor * e->get(fld::cXadd) + thrust * sine[static_cast<size_t>(d)]));
  e->set(fld::cYadd, static_cast<float>(factor * e->get(fld::cYadd) -
                                        thrust * sine[static_cast<size_t>(d + 64)]));
  // Must follow both velocity writes, since it works from the stored velocity.
  PolarFromVelocity(engine, *e);
  return kNextLine;
}

LineStep MoveSetPosition(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  return SetPair(engine, caller, fld::cXnpos, fld::cYnpos, a1, a2, a3, a4);
}

// Replaces the velocity outright; the event moves at the next step.
LineStep MoveSetVelocity(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3,
                         int32_t a4) {
  return SetPair(engine, caller, fld::cXadd, fld::cYadd, a1, a2, a3, a4);
}

LineStep MoveRideOn(Engine& engine, int32_t caller, int32_t a1, int32_t a2, int32_t a3, int32_t) {
  Event* e = EventAt(engine.events, caller);
  if (!e) return kNextLine;
  const Event* platform = EventOrVariable(engine, *e, a2, a1);
  // a3 chooses the axes: 0 both, 1 x alone, 2 y alone. With other values the event stays where it
  // is.
  if (!platform || a3 < 0 || a3 > 2) return kNextLine;
  // The platform's movement of the frame before, as the event pass stored it.
  const double dx = a3 == 2 ? 0 : platform->get(fld::cXlsadd);
  const double dy = a3 == 1 ? 0 : platform->get(fld::cYlsadd);
  // The ride goes into the position and not into the velocity, so the event's own motion is
  // unaffected and the ride ends when the command is no longer called.
  AddToPosition(*e, dx, dy);
  return kNextLine;
}

}  // namespace orvel
