/*
 * Checks clip playback through AudioSource and the voices held by AudioSystem, then clip synthesis
 * and the mixer's volume. The fixture gives its source a half-second sine clip, and tests move
 * playback on by running frames of 0.02 s, so the expected states come from frame counts set
 * against clip lengths. AudioMixer is tested alone, without a runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "support/runtime_fixture.h"

using namespace engine;
using testing_support::RuntimeTest;

namespace {

class AudioTest : public RuntimeTest {
 protected:
  AudioTest() {
    source = runtime->create("speaker")->add<AudioSource>();
    source->clip = AudioClip::synthesize(Waveform::Sine, 440, 0.5f);
  }
  AudioSource* source;
};

TEST_F(AudioTest, ClipPlaysItsLengthThenEnds) {
  source->play();
  EXPECT_TRUE(source->isPlaying());
  // 20 frames of 0.02 s make 0.4 s, inside the 0.5 s clip; the six frames further down bring it to
  // 0.52 s, past the end.
  frames(20, 0.02f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
  frames(6, 0.02f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopingClipKeepsPlayingUntilStopped) {
  source->loop = true;
  source->play();
  // 1.2 s is more than two passes of the clip, so a time below 0.5 shows that it wraps instead of
  // adding up.
  frames(60, 0.02f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 0.5f);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsLayerWithoutTakingTheClip) {
  source->playOneShot(AudioClip::synthesize(Waveform::Noise, 0, 0.2f));
  // isPlaying speaks only for the clip started by play(), not for one-shots.
  EXPECT_FALSE(source->isPlaying());
  source->play();
  source->playOneShot(AudioClip::synthesize(Waveform::Noise, 0, 0.2f));
  // Two one-shots and the clip.
  EXPECT_EQ(runtime->service<AudioSystem>().voices().size(), 3u);
  source->play();  // restarts the clip, leaves the one-shots
  EXPECT_EQ(runtime->service<AudioSystem>().voices().size(), 3u);
  // 0.3 s outlasts the 0.2 s one-shots but not the restarted 0.5 s clip.
  frames(15, 0.02f);
  EXPECT_EQ(runtime->service<AudioSystem>().voices().size(), 1u);
}

TEST_F(AudioTest, DeactivatedOrDestroyedSourcesFallSilent) {
  source->play();
  source->object().setActive(false);
  frames(1);
  EXPECT_FALSE(source->isPlaying());
  source->object().setActive(true);
  // Played again so that there is a voice for the destruction to silence.
  source->play();
  runtime->destroy(&source->object());
  frames(1);
  EXPECT_TRUE(runtime->service<AudioSystem>().voices().empty());
}

TEST_F(AudioTest, SynthesisedClipsHaveTheirLengthAndStayInRange) {
  auto clip = AudioClip::synthesize(Waveform::Square, 220, 0.25f, 0.8f, 4);
  // The length is seconds times sample rate, with the cast dropping any fraction.
  EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(0.25f * AudioClip::sampleRate));
  for (float s : clip->samples()) ASSERT_LE(std::fabs(s), 0.8f);
}

TEST(AudioMixer, VolumeIsInDecibels) {
  AudioMixer mixer;
  // 20 * log10(0.1) is -20 dB, which must come back as a gain of 0.1.
  EXPECT_TRUE(mixer.setFloat("Volume", 20 * std::log10(0.1f)));
  EXPECT_NEAR(mixer.gain(), 0.1f, 1e-5f);
  EXPECT_TRUE(mixer.setFloat("Volume", 0));
  EXPECT_FLOAT_EQ(mixer.gain(), 1);
  // A volume never stored reads as 0, whose logarithm is negative infinity: silence.
  EXPECT_TRUE(mixer.setFloat("Volume", 20 * std::log10(0.0f)));
  EXPECT_EQ(mixer.gain(), 0);
  // Starts at a finite value, so the infinity below must have been written by getFloat.
  float v = 1;
  EXPECT_TRUE(mixer.getFloat("Volume", v));
  EXPECT_TRUE(std::isinf(v));
  EXPECT_FALSE(mixer.setFloat("Pitch", 1));
  EXPECT_FALSE(mixer.setFloat("Volume", std::numeric_limits<float>::quiet_NaN()));
}

}  // namespace
