// The effect pixel operations on the screen layouts known at compile time (with their
// four-pixel forms) against the same operations on the layout read at run time, which
// take the per-channel path: random rows of pixels, alphas and factors at both depths.
#include "draw/effect_pixel_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fx = orvel::effect;

// The screen format as start-up reads it for a 5-6-5 or an 8-8-8 screen.
orvel::DrawState Format(bool depth32) {
  orvel::DrawState d;
  d.channels.redMax = depth32 ? 255 : 31;
  d.channels.greenMax = depth32 ? 255 : 63;
  d.channels.blueMax = depth32 ? 255 : 31;
  d.channels.redShift = depth32 ? 16 : 11;
  d.channels.greenShift = depth32 ? 8 : 5;
  d.channels.blueShift = 0;
  return d;
}

// Alphas and factors: whole fractions, powers of two and their complements (around the
// limits of the integer weights), plain random values, and the out-of-range ones.
std::vector<float> Weights(std::mt19937& rng, float top) {
  std::vector<float> w = {0.0f,
                          1.0f,
                          0.5f,
                          0.6f,
                          0.3f,
                          0.1f,
                          0.999f,
                          0.99999994f,
                          -0.25f,
                          1.25f,
                          2.5f,
                          -3.0f,
                          1e9f,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (int n = 1; n <= 40; ++n) {
    w.push_back(std::ldexp(1.0f, -n));
    w.push_back(1.0f - std::ldexp(1.0f, -n));
  }
  for (int q = 2; q <= 257; q += 5)
    for (int p = 1; p < q; p += 3) w.push_back(static_cast<float>(p) / static_cast<float>(q));
  std::uniform_real_distribution<float> uniform(0.0f, top);
  for (int i = 0; i < 200; ++i) w.push_back(uniform(rng));
  return w;
}

template <class Pixel>
struct Rows {
  std::vector<Pixel> source, target;
  int64_t width = 0, height = 1, pitch = 0;  // pitch in pixels, the same for both
};

// Rows of random pixels with every bit in play (the 8-8-8 fourth byte included) and
// about one source pixel in eight transparent; the width leaves a ragged tail.
template <class Pixel>
Rows<Pixel> RandomRows(std::mt19937& rng, int width, int height = 1, int pitch = 0) {
  Rows<Pixel> rows{{}, {}, width, height, std::max(width, pitch)};
  for (int64_t i = 0; i < rows.pitch * height; ++i) {
    const Pixel s = static_cast<Pixel>(rng());
    rows.source.push_back(rng() % 8 == 0 ? 0 : s);
    rows.target.push_back(static_cast<Pixel>(rng()));
  }
  return rows;
}

// The rows through the fast layout and through the one read at run time, pixel for pixel.
template <class Pixel, class Fast, class General>
void ExpectSameRow(const Rows<Pixel>& rows, const Fast& fast, const General& general,
                   const char* what, float weight) {
  std::vector<Pixel> got = rows.target, want = rows.target;
  auto area = [&](std::vector<Pixel>& target) {
    return fx::Area<Pixel>{rows.source.data(), rows.pitch, target.data(),
                           rows.pitch,         rows.width, rows.height};
  };
  fx::BlendArea(area(got), fast);
  fx::BlendArea(area(want), general);
  int wrong = 0;
  for (size_t i = 0; i < got.size() && wrong < 5; ++i) {
    if (got[i] != want[i]) {
      ++wrong;
      ADD_FAILURE() << what << " " << weight << ": s " << std::hex << +rows.source[i] << " d "
                    << +rows.target[i] << " got " << +got[i] << " want " << +want[i];
    }
  }
}

class FastPixelOps : public ::testing::TestWithParam<bool> {
 protected:
  template <class Pixel, class Fixed>
  void Run() {
    std::mt19937 rng(GetParam() ? 32 : 16);
    const orvel::DrawState d = Format(GetParam());
    const fx::Channels general(d);
    ASSERT_TRUE(Fixed::Matches(general));
    for (int round = 0; round < 20; ++round) {
      const Rows<Pixel> rows = RandomRows<Pixel>(rng, 4093);
      ExpectSameRow(rows, fx::AddMix<Fixed>{Fixed{}}, fx::AddMix<fx::Channels>{general}, "add", 0);
    }
    for (float alpha : Weights(rng, 1.0f)) {
      const Rows<Pixel> rows = RandomRows<Pixel>(rng, 515);
      ExpectSameRow(rows, fx::AlphaMix<Fixed>(Fixed{}, alpha),
                    fx::AlphaMix<fx::Channels>(general, alpha), "alpha", alpha);
    }
    for (float factor : Weights(rng, 4.0f)) {
      const Rows<Pixel> rows = RandomRows<Pixel>(rng, 515);
      ExpectSameRow(rows, fx::WeightedAdd<Fixed>(Fixed{}, factor),
                    fx::WeightedAdd<fx::Channels>(general, factor), "weighted", factor);
    }
  }
};

TEST_P(FastPixelOps, MatchTheRunTimeLayoutOnRandomPixels) {
  if (GetParam()) {
    Run<uint32_t, fx::Rgb888>();
  } else {
    Run<uint16_t, fx::Rgb565>();
  }
}

#if defined(__SSE2__)
// The integer weights stand in for exactly the weights they reproduce: whole multiples of
// 2^-S below 2^(30-S), none negative.
TEST(PairWeights, AcceptOnlyWeightsTheyReproduce) {
  struct Case {
    double p, q;
    bool accepted;
  };
  const Case cases[] = {
      {0.4f, 0.6f, true},
      {1.0, 0.0, true},
      {1.0, 2.5, true},
      {1.0, 32767.5, true},
      {1.0, 32768.0, false},
      {1.0 - std::ldexp(1.0, -29), std::ldexp(1.0, -29), true},
      {1.0, std::ldexp(1.0, -30), false},
      {-0.25, 1.25, false},
      {std::nan(""), 0.5, false},
      {1.0, std::numeric_limits<double>::infinity(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fx::PairWeights::For(c.p, c.q).has_value(), c.accepted) << c.p << " " << c.q;
}
#endif

INSTANTIATE_TEST_SUITE_P(Depths, FastPixelOps, ::testing::Values(false, true));

#if defined(__SSE2__)
// An operation through its per-pixel form alone.
template <class Op>
struct PerPixel {
  Op op;
  uint32_t operator()(uint32_t s, uint32_t d) const { return op(s, d); }
};

// Each set of 8-8-8 row kernels against the reference, over widths around their steps of
// four, eight and sixteen pixels; each set only where this CPU runs it.
struct KernelSet {
  const char* name;
  plat::VectorLevel level;
};
class RowKernels : public ::testing::TestWithParam<KernelSet> {};

TEST_P(RowKernels, MatchTheReferenceOnRandomPixels) {
  if (!plat::CpuHas(GetParam().level)) GTEST_SKIP() << "this CPU has no " << GetParam().name;
  const fx::RowKernels* kernels = &fx::KernelsOf(GetParam().level);
  std::mt19937 rng(888);
  const fx::Channels general(Format(true));
  // The screen's half mask, one without the fourth byte, an uneven one, and one whose
  // byte top bits make the kernels decline.
  const uint32_t masks[] = {0x7F7F7F7F, 0x007F7F7F, 0x3F1F7F05, 0x7BEF7BEF};
  for (int width : {1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 33, 64, 4093}) {
    for (int round = 0; round < 4; ++round) {
      // One row, or an area of rows whose pitch leaves pixels between them alone.
      const Rows<uint32_t> rows = round < 2 ? RandomRows<uint32_t>(rng, width)
                                            : RandomRows<uint32_t>(rng, width, 3, width + 5);
      ExpectSameRow(rows, fx::AddMix<fx::Rgb888>{fx::Rgb888{}, kernels},
                    fx::AddMix<fx::Channels>{general}, "add", static_cast<float>(width));
      for (uint32_t mask : masks) {
        const fx::HalfMix half{mask, kernels};
        ExpectSameRow(rows, half, PerPixel<fx::HalfMix>{half}, "half", static_cast<float>(mask));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cpus, RowKernels,
                         ::testing::Values(KernelSet{"Sse2", plat::VectorLevel::Sse2},
                                           KernelSet{"Avx2", plat::VectorLevel::Avx2},
                                           KernelSet{"Avx512", plat::VectorLevel::Avx512}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
