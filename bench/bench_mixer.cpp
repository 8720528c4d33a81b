// The sound device's mixer: 64 looping buffers at 22.05 to 48 kHz (so every one is
// resampled) with pans and volumes, mixed into one second of 44.1 kHz stereo in blocks
// of 1024 frames as an audio thread asks for them; beside it a plain copy of the same
// output bytes. Printed at the end: the mixer's share of one core while it plays.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/summary.h"
#include "fixture/sound_files.h"
#include "platform/sound_device.h"

namespace {

constexpr size_t kBlock = 1024;
constexpr size_t kSecond = plat::SoundDevice::kOutputRate;

struct SixtyFourBuffers {
  SixtyFourBuffers() {
    for (int i = 0; i < 64; ++i) {
      const uint32_t rate = 22050 + static_cast<uint32_t>(i) * 400;
      const int channels = i % 4 == 0 ? 1 : 2;
      const auto samples = fixture::Tone(static_cast<int>(rate), channels, 200 + 10 * i,
                                         static_cast<int>(rate), 3000);
      const plat::WaveFormat f = plat::Pcm16Format(channels, rate);
      const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
      const plat::SoundBufferId id = device.createBuffer(f, bytes, true);
      plat::FillBuffer(device, id, reinterpret_cast<const uint8_t*>(samples.data()), bytes);
      device.setPan(id, (i - 32) * 300);
      device.setVolume(id, -(i * 40));
      device.play(id, true);
    }
  }
  plat::SoundDevice device;
};

void MixOneSecondOf64Buffers(benchmark::State& state) {
  SixtyFourBuffers b;
  std::vector<int16_t> out(kBlock * 2);
  for (auto _ : state) {
    for (size_t done = 0; done < kSecond; done += kBlock) {
      b.device.mix(out.data(), std::min(kBlock, kSecond - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSecond * 4));
}
BENCHMARK(MixOneSecondOf64Buffers)->Unit(benchmark::kMicrosecond);

// The anchor: copying the same bytes in the same blocks.
void CopyOneSecondOfOutput(benchmark::State& state) {
  std::vector<int16_t> from(kSecond * 2, 1), out(kBlock * 2);
  for (auto _ : state) {
    for (size_t done = 0; done < kSecond; done += kBlock) {
      const size_t n = std::min(kBlock, kSecond - done);
      std::memcpy(out.data(), from.data() + done * 2, n * 4);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSecond * 4));
}
BENCHMARK(CopyOneSecondOfOutput)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::SummaryReporter r;
  bench::RunBenchmarks(&argc, argv, r);
  const double mix = r.cpuSeconds("MixOneSecondOf64Buffers") * 1e6;
  const double copy = r.cpuSeconds("CopyOneSecondOfOutput") * 1e6;
  if (mix > 0 && copy > 0)
    std::printf(
        "\nMixer, 64 buffers: %.0f us of CPU a second of sound = %.2f %% of one core (goal: "
        "under 2 %%); memcpy of the output %.1f us; mixer / memcpy %.0f\n",
        mix, mix / 1e4, copy, bench::Ratio(copy, mix));
  benchmark::Shutdown();
  return 0;
}
