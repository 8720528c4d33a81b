// Literals that stand for real values hold them times 100; percentages read the same
// way. Every such conversion goes through here, computed in double.
#pragma once
namespace orvel {

// An integer literal converts exactly; a float variable is widened as it is.
inline double Hundredths(double literal) {
  return literal * 0.01;
}

}  // namespace orvel
